// The desktop game headless from the start screen to the end of one offline hand, every decision of the
// player's seat a mouse click, with photographs of the start screen, the table mid-hand and the result.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/MenuItem.h"
#include "game/modes/offline/dialogs/CDlgGameResultEx.h"
#include "game/modes/offline/core/CGameDataEx.h"
#include "game/modes/offline/table/CGameSceneEx.h"
#include "game/rules/CGameData.h"
#include "game/rules/KorCards.h"
#include "game/table/CCardManager.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

using GameOffline::CDlgGameResultEx;
using GameOffline::CGameSceneEx;

std::string labelText(eng::Node* parent, int tag) {
    auto* label = parent ? dynamic_cast<eng::LabelTTF*>(parent->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : "<none>";
}

// Cards a seat holds, by view (every seat's are known once the hand has ended).
int cardsHeld(CGameSceneEx* t, int view) {
    return KorGetCardsCount(t->GetData()->m_Hands[view], 20);
}

// One process, one host (the application object is made once per process, as on a phone). Frames are stepped
// at 20 per second of game time so that the computer players' one-second clocks pass in few frames.
// The goldens guard against change; each was looked at when it was made.
TEST(DesktopHand, StartScreenToTheResultOfOneOfflineHandByMouse) {
    const ddztest::ScratchDir dir("ddz_desktop_hand");
    DesktopHost host;
    ASSERT_TRUE(host.start(DesktopOptions::offlineHeadless(dir.path())));
    // The host seeds from the clock; the deal and the computer players draw from this seed instead.
    srand48(20261227);
    DesktopDriver driver(host, 0.05f);

    // The start screen says there is no network and offers offline play.
    driver.frames(30);
    ASSERT_NE(driver.mustDialog(), nullptr);
    ddztest::expectGoldenFrame("desktop", "start_no_network");
    ASSERT_TRUE(driver.goOffline(200));
    CGameSceneEx* t = driver.table<CGameSceneEx>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(driver.mustDialog(), nullptr);
    EXPECT_EQ(labelText(t, CGameSceneEx::kTagRankLabel), "历史最高排位分: 0分");

    // Mid-hand: the third time the turn comes to the player in the play, before it plays.
    int ownTurns = 0;
    bool wasOwn = false;
    bool photographed = false;
    auto* dialog =
        dynamic_cast<CDlgGameResultEx*>(driver.playHand(DesktopDriver::Seat::Hints, 4000, [&](int) {
            eng::MenuItem* play = t->GetButton(CGameScene::kTagThrow);
            eng::MenuItem* noBigger = t->GetButton(CGameScene::kTagNoBigger);
            const bool own = t->GetData()->m_Turn == 1 &&
                             ((play && play->isVisible()) || (noBigger && noBigger->isVisible()));
            if (own && !wasOwn && ++ownTurns == 3) {
                ddztest::expectGoldenFrame("desktop", "offline_mid_hand");
                photographed = true;
            }
            wasOwn = own;
        }));
    ASSERT_NE(dialog, nullptr) << "the hand did not end";
    EXPECT_TRUE(photographed);

    // The result: one of the three played out, the record counts the hand and keeps the best rank score.
    EXPECT_TRUE(cardsHeld(t, 0) == 0 || cardsHeld(t, 1) == 0 || cardsHeld(t, 2) == 0);
    EXPECT_LT(cardsHeld(t, 1), 17) << "the player's clicks played no card";
    // The hand took each kind of decision, every one a click: a bid, plays picked by the hint, passes.
    EXPECT_EQ(driver.presses(CGameScene::kTagBid0 + 3), 1);
    EXPECT_GE(driver.presses(CGameScene::kTagTip), 1);
    EXPECT_GE(driver.presses(CGameScene::kTagThrow), 1);
    EXPECT_GE(driver.presses(CGameScene::kTagPass) + driver.presses(CGameScene::kTagNoBigger), 1);
    const GameOffline::tagPLAYER_INFO& record = t->GetDataEx()->m_Records[1];
    EXPECT_EQ(record.Played, 1);
    EXPECT_GE(record.MaxRankScore, record.RankScore);
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("OfflineMaxRankScore", -1),
              record.MaxRankScore);
    const int change = record.RankScore - 100;
    EXPECT_EQ(labelText(dialog, CDlgGameResultEx::kTagChange),
              (change >= 0 ? "+" : "") + std::to_string(change));
    EXPECT_EQ(labelText(t, CGameSceneEx::kTagRankLabel),
              "历史最高排位分: " + std::to_string(record.MaxRankScore) + "分");
    driver.frames(20);  // the banner's entrance has settled
    ddztest::expectGoldenFrame("desktop", "offline_result");

    // Leaving asks first; the question stands over the result, dimming its rows and buttons, and its cancel
    // keeps the table.
    driver.click(dialog->GetLeaveButton());
    driver.frames(2);
    InfoDialog* question = driver.mustDialog();
    ASSERT_NE(question, nullptr) << "leaving asked nothing";
    ddztest::expectGoldenFrame("desktop", "offline_leave_question");
    driver.click(question->MenuItem(InfoDialog::kTagCancel));
    driver.frames(2);
    EXPECT_EQ(driver.mustDialog(), nullptr);
    EXPECT_EQ(t->GetResultDialog(), dialog);

    // Continue, by mouse: the next hand is dealt at once.
    ASSERT_TRUE(driver.continueHand());
    driver.frames(2);
    EXPECT_TRUE(t->GetStatus() & CGameScene::kRunning);
    EXPECT_EQ(t->GetResultDialog(), nullptr);
}

}  // namespace
