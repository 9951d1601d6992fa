// Tests of the Challenge's result dialog and the treasure-box tip on a table.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "game/modes/tz/dialogs/CDlgGameResultEx.h"
#include "game/modes/tz/dialogs/CSprBoxTip.h"
#include "game/table/CProcess.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/ui/Toast.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/modes_tz/DialogHostFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using GameTZ::CDlgGameResultEx;
using GameTZ::CSprBoxTip;

// Drives the challenge's result dialog on a test table and checks what it shows, what it asks of
// the table and how it takes the answer about a reward box. The builders here fill zeroed records,
// the fixture stacks the dialog and hands them to it, and the tests then touch its buttons and
// read back the calls that the table recorded. A box moves from none or ready to opened or failed,
// and that state decides what continue and the box button do. The last tests build the box tip on
// its own and check its size, its boxes and how it follows the win count.
GameTZ::tagGAME_WIN_RESULT result(bool box, bool clear) {
    GameTZ::tagGAME_WIN_RESULT r;
    std::memset(&r, 0, sizeof r);
    r.First = 4;
    r.Win = 1;
    r.HPChange = 3;
    r.Points = 40;
    r.Bonus = 5;
    r.BoxFlag = box ? 1 : 0;
    r.ClearFlag = clear ? 1 : 0;
    return r;
}

// The memset comes first so that fields not named here are zero. With the default coachId of 0 the
// box holds gold and experience but no coach; a test that wants a coach passes an id, as box(3)
// does.
GameTZ::tagREWARD_BOX box(int coachId = 0) {
    GameTZ::tagREWARD_BOX b;
    std::memset(&b, 0, sizeof b);
    b.BoxID = 77;
    b.Gold = 250;
    b.Exp = 30;
    b.Coach.CoachID = coachId;
    b.Coach.AvatarID = 101;
    return b;
}

// Adds to the shared host the steps that the dialog tests repeat: stacking and filling a dialog,
// closing it, and splitting a touch into press and release so that a test can look at the dialog
// while the finger is down.
class ResultDialog : public tzdialogs::DialogHostFixture {
protected:
    // As the table stacks it at the end of a hand, then fills it.
    CDlgGameResultEx* open(const GameTZ::tagGAME_WIN_RESULT& r, const GameTZ::tagPLAYER_INFO& p,
                           const GameTZ::tagLEVEL_INFO& l, const GameTZ::tagREWARD_BOX& b = box()) {
        CDlgGameResultEx* dlg = CDlgGameResultEx::create();
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and a null goes back for the caller to test.
        EXPECT_NE(dlg, nullptr);
        if (!dlg) return nullptr;
        dlg->setTag(CGameScene::kTagResult);
        // The dialog joins the table before it gets its figures, so SetGameResult works on a
        // dialog that is already stacked.
        table->AddTopLayer(dlg, CTopLayer::kEntrancePop, nullptr, true);
        dlg->LockLayer(true);
        GameTZ::tagCLEAR_REWARD clear;
        std::memset(&clear, 0, sizeof clear);
        clear.First.Gold = 900;
        // The clear record is a local that dies when this function returns. The look test still
        // expects its 900 gold afterwards, so the dialog has to keep its own copy and not the
        // pointer.
        dlg->SetGameResult(&r, &b, &clear, &p, &l);
        return dlg;
    }
    // Builds a hand from the two numbers of the box rule, the wins so far and the wins per box.
    // The ready flag is passed separately, so a test can show a win count that has reached a box
    // without the box being ready.
    CDlgGameResultEx* openWins(int wins, int perBox, bool ready) {
        GameTZ::tagPLAYER_INFO p = player();
        GameTZ::tagLEVEL_INFO l = level();
        p.TotalWins = wins;
        l.BoxWins = perBox;
        return open(result(ready, false), p, l);
    }
    // The second that passes after the call gives the layers time to go, so that the next dialog
    // of a loop opens on a cleared table. Find returning null after such a close depends on it.
    void close() {
        table->CloseAllLayer(true);
        advance(1);
    }
    static std::string boxLabel(CDlgGameResultEx* dlg) {
        auto* n = dynamic_cast<CSprNumber*>(dlg->getChildByTag(CDlgGameResultEx::kTagBoxWins));
        return n ? n->GetText() : "<none>";
    }
    // Asks for both visible and enabled, so a false result does not tell which of them is missing.
    // Tests that care check isVisible as well.
    static bool shown(eng::MenuItem* item) { return item && item->isVisible() && item->isEnabled(); }
    // Touches the centre of the item, converted to world space so that its position and scale are
    // taken into account. The step of 0 runs the director without letting time pass. ASSERT_NE
    // leaves just this helper, not the test that called it.
    void press(MyMenuItemSprite* item) {
        ASSERT_NE(item, nullptr);
        const eng::Point at = item->convertToWorldSpace(
            eng::Point(item->getContentSize().width / 2, item->getContentSize().height / 2));
        director->injectTouchBegan(0, at);
        director->step(0);
    }
    // Works out the point again instead of reusing the one from press, as the item may have
    // changed its scale in between. It must follow a press, since it sends the end of touch 0
    // without a beginning.
    void release(MyMenuItemSprite* item) {
        const eng::Point at = item->convertToWorldSpace(
            eng::Point(item->getContentSize().width / 2, item->getContentSize().height / 2));
        director->injectTouchEnded(0, at);
        director->step(0);
    }
};

// The second figure is the wins rounded up to a multiple of the wins per box: 7 with 5 per box
// gives 10, while exactly 5 stays at 5. No wins still aim at the first box, hence "0+5", and 0 per
// box gives a target of 0 rather than a division by zero. The picture and scale grow with the
// wins, and 1000 wins look the same as 40.
TEST_F(ResultDialog, TheBoxRuleAsTheDialogShowsIt) {
    struct Case {
        int wins, perBox;
        const char* frame;
        float scale;
        const char* label;
    } cases[] = {
        {0, 5, "g_tz_game_comb_win_box0e.png", 0.9f, "0+5"},
        {4, 5, "g_tz_game_comb_win_box0e.png", 0.9f, "4+5"},
        {5, 5, "g_tz_game_comb_win_box0e.png", 1.08f, "5+5"},
        {7, 5, "g_tz_game_comb_win_box0e.png", 1.08f, "7+10"},
        {9, 5, "g_tz_game_comb_win_box0e.png", 1.08f, "9+10"},
        {10, 5, "g_tz_game_comb_win_box1e.png", 0.9f, "10+10"},
        {40, 5, "g_tz_game_comb_win_box3e.png", 1.08f, "40+40"},
        {1000, 5, "g_tz_game_comb_win_box3e.png", 1.08f, "1000+1000"},
        {7, 0, "g_tz_game_comb_win_box0e.png", 0.9f, "7+0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wins << "/" << c.perBox);
        // The flag stays false even where the wins hit a multiple, such as 10 of 5, which shows
        // that the state and the glow come from the result and not from the win count.
        CDlgGameResultEx* dlg = openWins(c.wins, c.perBox, false);
        ASSERT_NE(dlg, nullptr);
        MyMenuItemSprite* button = dlg->GetBoxButton();
        EXPECT_TRUE(shows(button->getNormalImage(), c.frame));
        EXPECT_NEAR(button->getScale(), c.scale, 1e-5);
        EXPECT_EQ(boxLabel(dlg), c.label);
        EXPECT_EQ(dlg->GetBoxState(), CDlgGameResultEx::kBoxNone);
        EXPECT_EQ(dlg->getChildByTag(CDlgGameResultEx::kTagBoxLight), nullptr);
        close();
    }
}

// The sum is points plus bonus with its sign written out: 40 and 5 give "+45", 10 and -30 give
// "-20". A zero has no sign. INT_MAX plus 10 must stop at 2147483647 instead of wrapping to a
// negative number.
TEST_F(ResultDialog, FiguresAndButtonsOfTheHand) {
    struct Case {
        int hpChange, points, bonus;
        bool cleared;
        const char *hp, *sum;
    } cases[] = {
        {3, 40, 5, false, "+3", "+45"},
        {-2, 10, -30, false, "-2", "-20"},
        {0, 0, 1, true, "0", "+1"},
        {1, INT_MAX, 10, false, "+1", "+2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        GameTZ::tagGAME_WIN_RESULT r = result(false, c.cleared);
        r.HPChange = c.hpChange;
        r.Points = c.points;
        r.Bonus = c.bonus;
        CDlgGameResultEx* dlg = open(r, player(), level());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagHPChange)), c.hp);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagPoints)), c.sum);
        auto* first = dynamic_cast<eng::LabelBMFont*>(dlg->getChildByTag(CDlgGameResultEx::kTagFirst));
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getString(), "4");
        // A cleared level leads only to its reward.
        EXPECT_EQ(shown(dlg->GetLookButton()), c.cleared);
        for (eng::MenuItem* b : {dlg->GetLeaveButton(), dlg->GetHealButton(), dlg->GetContinueButton()}) {
            EXPECT_EQ(shown(b), !c.cleared);
            // Checked apart from shown(), which would also be false for a button that is merely
            // disabled. On a cleared level these three must be gone from view.
            EXPECT_EQ(b->isVisible(), !c.cleared);
        }
        EXPECT_FALSE(dlg->getChildByTag(CDlgGameResultEx::kTagCombWin)->isVisible());
        close();
    }
    // The last dialog was closed in the loop, so the lookup must not return a layer that has
    // already left the table.
    EXPECT_EQ(CDlgGameResultEx::Find(table), nullptr);
}

// Follows each way out of the dialog to the table. Look closes the dialog itself and hands over
// the clear reward, while continue and leave are counted by the table. With no box ready, continue
// goes straight on and requests no box.
TEST_F(ResultDialog, LookAndContinueAndLeave) {
    CDlgGameResultEx* dlg = open(result(false, true), player(), level());
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(CDlgGameResultEx::Find(table), dlg);
    tapNode(dlg->GetLookButton());
    EXPECT_TRUE(dlg->isClosing());
    ASSERT_EQ(table->looks.size(), 1u);
    EXPECT_EQ(table->looks[0].First.Gold, 900);
    close();

    dlg = open(result(false, false), player(), level());
    ASSERT_NE(dlg, nullptr);
    tapNode(dlg->GetContinueButton());
    EXPECT_EQ(table->continues, 1);
    EXPECT_TRUE(table->boxes.empty());
    close();
    dlg = open(result(false, false), player(), level());
    tapNode(dlg->GetLeaveButton());
    EXPECT_EQ(table->leaves, 1);
}

// Traces the whole path of a ready box: the request, the granted answer, the credit, the flight of
// the reward and the next hand. The starting 1000 gold and 70 experience become 1250 and 100
// through the box's 250 and 30.
TEST_F(ResultDialog, AReadyBoxOpensBeforeTheNextHand) {
    setWealth(0, 1000);
    Global::instance()->UserInfo->Exp = 70;
    CDlgGameResultEx* dlg = openWins(10, 5, true);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetBoxState(), CDlgGameResultEx::kBoxReady);
    EXPECT_EQ(boxLabel(dlg), "10+10");
    ASSERT_NE(dlg->getChildByTag(CDlgGameResultEx::kTagBoxLight), nullptr);

    // Continue and the box's release both open it; the press shows no tip.
    tapNode(dlg->GetContinueButton());
    press(dlg->GetBoxButton());
    EXPECT_EQ(dlg->GetBoxTip(), nullptr);
    release(dlg->GetBoxButton());
    // The state stays ready until the answer arrives, so both touches send the request for box 77
    // and neither asks for the next hand.
    EXPECT_EQ(table->boxes, (std::vector<int>{77, 77}));
    EXPECT_EQ(table->continues, 0);

    // Taken after the touches and just before the answer, so the one extra child can be nothing
    // but the flight.
    const size_t before = table->getChildrenCount();
    dlg->RES_GetBoxReward(true);
    EXPECT_EQ(dlg->GetBoxState(), CDlgGameResultEx::kBoxOpened);
    // Once opened, the box of the tenth win is spent. The target is worked out as for 11 wins,
    // which rounds up to 15, while the first figure still shows the real 10.
    EXPECT_EQ(boxLabel(dlg), "10+15");
    EXPECT_NEAR(dlg->GetBoxButton()->getScale(), 1.8f * 0.5f, 1e-5);  // the step of 11 wins
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 1250);
    EXPECT_EQ(Global::instance()->UserInfo->Exp, 100);
    EXPECT_EQ(sound.effects, (std::vector<std::string>{"get_gold"}));
    // The reward flies over the dialog, then goes; so does the glow.
    ASSERT_EQ(table->getChildrenCount(), before + 1);
    eng::Node* flight = table->getChildren().back();
    EXPECT_GT(flight->getZOrder(), dlg->getZOrder());
    EXPECT_EQ(dlg->getChildByTag(CDlgGameResultEx::kTagBoxLight), nullptr);
    advance(2);
    EXPECT_EQ(table->getChildrenCount(), before);

    // A second answer changes nothing; continue now asks for the next hand.
    dlg->RES_GetBoxReward(true);
    // The credit is tied to the change from ready to opened. Without that guard a repeated answer
    // would raise the gold to 1500.
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 1250);
    tapNode(dlg->GetContinueButton());
    EXPECT_EQ(table->continues, 1);
    EXPECT_EQ(table->boxes.size(), 2u);
}

TEST_F(ResultDialog, ACoachInTheBoxFliesWithTheReward) {
    GameTZ::tagPLAYER_INFO p = player();
    p.TotalWins = 5;
    CDlgGameResultEx* dlg = open(result(true, false), p, level(), box(3));
    ASSERT_NE(dlg, nullptr);
    const size_t before = table->getChildrenCount();
    dlg->RES_GetBoxReward(true);
    ASSERT_EQ(table->getChildrenCount(), before + 1);
    bool coach = false;
    // The flight was added last, so it is the table's last child, and the coach is looked for
    // among its own children by id.
    for (eng::Node* child : table->getChildren().back()->getChildren())
        if (auto* c = dynamic_cast<CMenuCoach*>(child)) coach = c->GetCoachInfo().CoachID == 3;
    EXPECT_TRUE(coach);
}

// A refusal credits nothing and keeps the target at 10, unlike an opening, which moves it to 15.
// From then on the box button shows its tip while held and sends no request, and continue is no
// longer held back by the box.
TEST_F(ResultDialog, ARefusedOpeningLeavesTheTipToTheBox) {
    CDlgGameResultEx* dlg = openWins(10, 5, true);
    ASSERT_NE(dlg, nullptr);
    dlg->RES_GetBoxReward(false);
    EXPECT_EQ(dlg->GetBoxState(), CDlgGameResultEx::kBoxFailed);
    // The toast is found by its tag on the dialog, not on the table. Its text tells the player
    // that the coach slots are full and that the reward waits in the mailbox.
    auto* toast = dynamic_cast<Toast*>(dlg->getChildByTag(1003));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "领取失败，可使用教练栏已满，请去邮箱领取奖励");
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 0);
    EXPECT_EQ(boxLabel(dlg), "10+10");

    press(dlg->GetBoxButton());
    CSprBoxTip* tip = dlg->GetBoxTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->GetBar()->GetProcessValue(), 10);
    release(dlg->GetBoxButton());
    EXPECT_FALSE(tip->isVisible());
    EXPECT_TRUE(table->boxes.empty());
    // The tip stands whole on the screen.
    const eng::Rect view = VisibleRect::getVisibleRect();
    // The position is the middle of the tip, so half the width is taken off to get its left edge.
    // A tip centred on a button near the edge of the screen would fail here unless it is shifted
    // inwards.
    const float left = tip->getPositionX() - tip->getContentSize().width / 2;
    EXPECT_GE(left, view.origin.x);
    EXPECT_LE(left + tip->getContentSize().width, view.origin.x + view.size.width);

    tapNode(dlg->GetContinueButton());
    EXPECT_EQ(table->continues, 1);
    EXPECT_TRUE(table->boxes.empty());
}

TEST_F(ResultDialog, GoldenWinWithABox) {
    CDlgGameResultEx* dlg = openWins(10, 5, true);
    ASSERT_NE(dlg, nullptr);
    // The dialog enters with a pop, so time has to pass before the frame is compared; otherwise
    // the picture would catch it in mid-motion.
    advance(1.5f);
    ddztest::expectGoldenFrame("modes_tz", "challenge_result_box");
}

class BoxTip : public tzdialogs::DialogHostFixture {};

// In these rows the length is the largest of 35, the bouts and twice the wins per box, so 30 and
// 40 give 60. The width is 20 for each unit plus 304: 60 gives 1504. The box count is the larger
// of 35 and the bouts, divided by the wins per box, so that same row has one box, and 0 per box
// gives none.
TEST_F(BoxTip, TheBarIsLongEnoughForTwoBoxesAndTheLevelsBouts) {
    struct Case {
        int perBox, bouts;
        int length, width, boxes;
    } cases[] = {
        {15, 20, 35, 1004, 2},  // boxes at 15 and 30
        {5, 20, 35, 1004, 7},  {30, 40, 60, 1504, 1},
        {0, 20, 35, 1004, 0},  {1, 1000, 1000, 20304, 200},  // at most 200 boxes are drawn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.perBox << "/" << c.bouts);
        CSprBoxTip* tip = CSprBoxTip::create(c.perBox, c.bouts);
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->GetBarLength(), c.length);
        EXPECT_EQ(tip->getContentSize(), eng::Size(c.width, CSprBoxTip::kHeight));
        EXPECT_EQ(tip->GetBoxCount(), c.boxes);
        // With the maximum equal to the length, one unit of the bar is one win, and UpdateCurBout
        // can pass the wins through unscaled.
        EXPECT_EQ(tip->GetBar()->GetMaxValue(), c.length);
    }

    CSprBoxTip* tip = CSprBoxTip::create(15, 20);
    table->addChild(tip);
    // Box tags count from 1, so with two boxes the third tag must be free.
    EXPECT_EQ(tip->getChildByTag(CSprBoxTip::kTagBox0 + 3), nullptr);
    auto* first = dynamic_cast<eng::MenuItemSprite*>(tip->getChildByTag(CSprBoxTip::kTagBox0 + 1));
    auto* second = dynamic_cast<eng::MenuItemSprite*>(tip->getChildByTag(CSprBoxTip::kTagBox0 + 2));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_LT(first->getPositionX(), second->getPositionX());
    EXPECT_TRUE(shows(second->getDisabledImage(), "g_tz_game_comb_win_box1d.png"));
    // Boxes stand at 15 and 30 wins, and reaching the number exactly is enough, as 30 shows. The
    // last step falls back to 14 to show that an update works out the boxes afresh and can switch
    // one off again.
    struct Step {
        int wins;
        bool first, second;
    } steps_[] = {{0, false, false}, {20, true, false}, {30, true, true}, {14, false, false}};
    for (const Step& s : steps_) {
        SCOPED_TRACE(s.wins);
        tip->UpdateCurBout(s.wins);
        EXPECT_EQ(first->isEnabled(), s.first);
        EXPECT_EQ(second->isEnabled(), s.second);
        // The number under a box is dimmed along with it; the blue channel alone is enough to tell
        // the two colours apart.
        EXPECT_EQ(tip->getChildByTag(CSprBoxTip::kTagNumber0 + 1)->getColor().b, s.first ? 255 : 150);
        EXPECT_EQ(tip->GetBar()->GetProcessValue(), s.wins);
    }
    EXPECT_EQ(dynamic_cast<CSprNumber*>(tip->getChildByTag(CSprBoxTip::kTagNumber0 + 2))->GetText(), "30");
}

}  // namespace
