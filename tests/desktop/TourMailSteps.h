// The mailbox on the desktop tour, from the hall's mail button and back: the list of the test web service's
// mails, the award mail's detail with its grid, its coach's tip while held and its receipt, the phone credit
// typed into both boxes and received, and the plain notice; with the steps the mail test shares.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/mail/MailInfoLayer.h"
#include "game/lobby/mail/MailInfoLayerAward.h"
#include "game/lobby/mail/MailLayer.h"
#include "game/session/UserMail.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/UpgradeLayer.h"
#include "tests/desktop/TourSteps.h"

namespace ddztest {

// The test web service's mails (its serve-mode list): two award mails, a notice and a phone credit.
constexpr int kAwardMailId = 1, kNoticeMailId = 3, kPhoneMailId = 4;
constexpr const char* kPhoneNumber = "13912345678";

// The hall's mail button clicked; the list once its rows show, or null.
inline MailLayer* openMailList(DesktopDriver& driver, MainScene* hall) {
    driver.click(hall->MenuItem(MainScene::kTagMail));
    MailLayer* screen = nullptr;
    driver.stepUntil(
        [&] {
            screen = topOf<MailLayer>(hall);
            return screen && screen->getTable() && screen->getMailCount() > 0 &&
                   !screen->IsLoadingIconVisible();
        },
        600);
    if (!screen || !screen->getTable() || !settle(driver, 30)) return nullptr;
    return screen;
}

// The row that shows the mail, or null.
inline MyTableViewCell* mailRow(MailLayer* screen, int mailId) {
    for (MyTableViewCell* cell : screen->getTable()->usedCells()) {
        UserMailInfo* mail = UserMail::instance()->getMailInfo(static_cast<int>(cell->getIdx()));
        if (mail && mail->ID == mailId) return cell;
    }
    return nullptr;
}

// The mail's row clicked; its dialog once the detail is bound and the entrance has settled, or null.
inline MailInfoLayer* openMail(DesktopDriver& driver, MailLayer* screen, int mailId) {
    MyTableViewCell* row = mailRow(screen, mailId);
    if (!row) return nullptr;
    driver.click(row->convertToWorldSpace(eng::Point(300, screen->getCellSize().height / 2)));
    MailInfoLayer* detail = nullptr;
    driver.stepUntil([&] { return (detail = topOf<MailInfoLayer>(screen)) && detail->getMailInfo(); }, 400);
    if (!detail || !detail->getMailInfo() || !settle(driver, 30)) return nullptr;
    return detail;
}

// A box clicked into, the text typed and the return key pressed.
inline void typeInto(DesktopDriver& driver, eng::EditBox* box, const std::string& text) {
    driver.click(box);
    driver.frame();
    driver.typeText(text);
    driver.pressKey(SDLK_RETURN);
    driver.frame();
}

// A new level or worth title the receipt's wealth brings is told over everything: closed as a player closes
// it. True when nothing stays.
template <typename T>
inline bool closeTold(DesktopDriver& driver) {
    T* told = driver.find<T>();
    if (!told) return true;
    eng::MenuItem* button = nullptr;
    if (!driver.stepUntil(
            [&] { return DesktopDriver::pressable(button = DesktopDriver::findIn<eng::MenuItem>(told)); },
            100))
        return false;
    driver.click(button);
    return driver.stepUntil([&] { return !driver.find<T>(); }, 100);
}

// The receive button clicked; true once the mail is received, its dialog has gone and whatever the new
// wealth tells is closed.
inline bool receive(DesktopDriver& driver, MailLayer* screen, MailInfoLayer* detail) {
    const int index = detail->getIndex();
    driver.click(detail->getReceiveButton());
    return driver.stepUntil(
               [&] {
                   UserMailInfo* mail = UserMail::instance()->getMailInfo(index);
                   return mail && mail->Status == MailInfoLayer::kStatusReceived &&
                          !topOf<MailInfoLayer>(screen);
               },
               600) &&
           settle(driver, 20) && closeTold<UpgradeLayer>(driver) && closeTold<UpPriceTitleLayer>(driver) &&
           settle(driver, 20);
}

inline void mailTour(DesktopDriver& driver, DesktopHost& host, Album& album) {
    MainScene* hall = driver.hall();
    ASSERT_NE(hall, nullptr);
    MailLayer* screen = openMailList(driver, hall);
    ASSERT_NE(screen, nullptr) << "the mail button showed no mail list";
    album.shot("mail_list", "mail list");

    MailInfoLayer* detail = openMail(driver, screen, kAwardMailId);
    ASSERT_NE(detail, nullptr) << "the award mail showed no detail";
    ASSERT_NE(detail->getAward(), nullptr);
    album.shot("mail_award", "mail with an award");
    ASSERT_NE(detail->getAward()->getCoachButton(), nullptr);
    holdOn(host, detail->getAward()->getCoachButton(), [&] {
        driver.frames(2);
        EXPECT_NE(detail->getAward()->getChildByTag(MailInfoLayer_Award::kTagCoachTip), nullptr);
        album.shot("mail_coach_tip", "mail's coach held");
    });
    driver.frames(2);
    ASSERT_TRUE(receive(driver, screen, detail)) << "the award was not received";

    detail = openMail(driver, screen, kPhoneMailId);
    ASSERT_NE(detail, nullptr) << "the phone credit showed no detail";
    ASSERT_NE(detail->getPhoneBox(), nullptr);
    typeInto(driver, detail->getPhoneBox(), kPhoneNumber);
    typeInto(driver, detail->getConfirmBox(), kPhoneNumber);
    ASSERT_TRUE(settle(driver, 20));
    ASSERT_TRUE(DesktopDriver::pressable(detail->getReceiveButton())) << "two equal numbers left it shut";
    album.shot("mail_phone_credit", "phone credit mail");
    ASSERT_TRUE(receive(driver, screen, detail)) << "the phone credit was not received";

    detail = openMail(driver, screen, kNoticeMailId);
    ASSERT_NE(detail, nullptr) << "the notice showed no detail";
    album.shot("mail_notice", "mail notice");
    driver.click(detail->getSureButton());
    ASSERT_TRUE(driver.stepUntil([&] { return !topOf<MailInfoLayer>(screen); }, 200));
    ASSERT_TRUE(settle(driver, 20));

    ASSERT_TRUE(backCloses(driver, hall)) << "the back key left the mail list open";
    ASSERT_TRUE(settle(driver, 20));
}

}  // namespace ddztest
