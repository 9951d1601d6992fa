// The mailbox of the desktop game headless against the test web service and the lobby server in their serve
// modes, as a player at the mouse meets it: the hall's mail button, the list, the award mail's detail and its
// receipt, the phone credit typed into both boxes and received, the notice, and the back key to the hall.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/UserDefault.h"
#include "game/session/Global.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/MyScrollView.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/TourMailSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";

using ddztest::settle;

bool rowShows(MailLayer* screen, int mailId, const char* frame) {
    MyTableViewCell* row = ddztest::mailRow(screen, mailId);
    auto* icon = row ? dynamic_cast<eng::Sprite*>(row->getChildByTag(MailLayer::kTagIcon)) : nullptr;
    eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    return icon && f && icon->isFrameDisplayed(f);
}

class MailDesktop : public ::testing::Test {
protected:
    void golden(const std::string& name) { ddztest::expectGoldenFrame("desktop", name); }
};

// One process, one host (the application is made once per process). The goldens guard against change; each
// was looked at when it was made.
TEST_F(MailDesktop, TheHallsMailButtonTheListEachKindOfMailAndItsReceipt) {
    const ddztest::ScratchDir dir("ddz_desktop_mail");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;

        // The first opening after the login finds a new tick: the list is fetched, in the service's order.
        MailLayer* screen = ddztest::openMailList(driver, hall);
        ASSERT_NE(screen, nullptr) << "the mail button showed no mail list";
        ASSERT_EQ(screen->getMailCount(), 4);
        EXPECT_TRUE(rowShows(screen, ddztest::kAwardMailId, "mail_award_noread.png"));
        EXPECT_TRUE(rowShows(screen, ddztest::kPhoneMailId, "mail_telefee.png"));
        golden("mail_list");

        // The award mail: its rewards and coach in the grid, then received.
        MailInfoLayer* detail = ddztest::openMail(driver, screen, ddztest::kAwardMailId);
        ASSERT_NE(detail, nullptr) << "the award mail showed no detail";
        ASSERT_NE(detail->getAward(), nullptr);
        EXPECT_EQ(detail->getAward()->getItemCount(), 6);
        EXPECT_TRUE(DesktopDriver::pressable(detail->getReceiveButton()));
        golden("mail_detail");
        ASSERT_TRUE(ddztest::receive(driver, screen, detail)) << "the award was not received";
        EXPECT_TRUE(rowShows(screen, ddztest::kAwardMailId, "mail_award_receive.png"));

        // The phone credit: the desktop knows no number, so both boxes start empty and the button shut.
        detail = ddztest::openMail(driver, screen, ddztest::kPhoneMailId);
        ASSERT_NE(detail, nullptr) << "the phone credit showed no detail";
        ASSERT_NE(detail->getPhoneBox(), nullptr);
        EXPECT_EQ(detail->getPhoneBox()->getText(), "");
        EXPECT_FALSE(DesktopDriver::pressable(detail->getReceiveButton()));
        ddztest::typeInto(driver, detail->getPhoneBox(), ddztest::kPhoneNumber);
        EXPECT_FALSE(DesktopDriver::pressable(detail->getReceiveButton()));
        ddztest::typeInto(driver, detail->getConfirmBox(), ddztest::kPhoneNumber);
        ASSERT_TRUE(DesktopDriver::pressable(detail->getReceiveButton())) << "two equal numbers left it shut";
        ASSERT_TRUE(ddztest::receive(driver, screen, detail)) << "the phone credit was not received";
        EXPECT_TRUE(rowShows(screen, ddztest::kPhoneMailId, "mail_telefee_receive.png"));
        EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Line1Number"), ddztest::kPhoneNumber);

        // The notice: its text scrolls, its top first; OK closes it.
        detail = ddztest::openMail(driver, screen, ddztest::kNoticeMailId);
        ASSERT_NE(detail, nullptr) << "the notice showed no detail";
        ASSERT_NE(detail->getTextView(), nullptr);
        driver.click(detail->getSureButton());
        ASSERT_TRUE(driver.stepUntil([&] { return !ddztest::topOf<MailInfoLayer>(screen); }, 200));
        EXPECT_TRUE(rowShows(screen, ddztest::kNoticeMailId, "mail_read.png"));
        ASSERT_TRUE(settle(driver, 20));  // its exit has run

        // The read award mail has its own detail too; the back key closes it.
        detail = ddztest::openMail(driver, screen, 2);
        ASSERT_NE(detail, nullptr) << "the read award mail showed no detail";
        EXPECT_EQ(detail->getMailInfo()->ID, 2);
        ASSERT_TRUE(ddztest::backCloses(driver, screen)) << "the back key left the detail open";

        // The back key closes the list; a second opening finds the tick unchanged and shows the held list,
        // read before received now.
        ASSERT_TRUE(ddztest::backCloses(driver, hall)) << "the back key left the mail list open";
        ASSERT_TRUE(settle(driver, 20));
        screen = ddztest::openMailList(driver, hall);
        ASSERT_NE(screen, nullptr) << "the second opening showed no list";
        std::vector<int> statuses;
        for (int i = 0; i < screen->getMailCount(); ++i)
            statuses.push_back(UserMail::instance()->getMailInfo(i)->Status);
        EXPECT_EQ(statuses, (std::vector<int>{1, 1, 2, 2}));
        ASSERT_TRUE(ddztest::backCloses(driver, hall));
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
