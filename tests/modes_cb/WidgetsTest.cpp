// Tests of the Versus table's widgets on a host table: the result dialog's three rows and the player bar's
// counters.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "game/modes/cb/dialogs/CDlgGameResultEx.h"
#include "game/modes/cb/dialogs/CLayerPlayerInfoEx.h"
#include "game/ui/widgets/CSprNumber.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/modes_cb/WidgetsFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using namespace GameCB;

using cbwidgets::VersusWidgets;

// A hand at chairs 0..2: the own chair 0 as the banker won 40 (+5 extra) and 30 stamina; chair 1 changed
// nothing; chair 2 lost.
tagGAME_WIN_RESULT hand() {
    // Zeroed first, so what is not set below, such as H[1], counts as 0 in the sums.
    tagGAME_WIN_RESULT r{};
    r.BankerChair = 0;
    r.Score[0] = 40;
    r.H[0] = 5;
    r.HPChange[0] = 30;
    r.Score[1] = 0;
    r.HPChange[1] = 0;
    r.Score[2] = -20;
    r.H[2] = 0;
    r.HPChange[2] = -15;
    return r;
}

// The fixture seats left, me and right at chairs 2, 0 and 1, so row i must take its figures from
// that seat's chair and not from index i. The score shown is Score plus H: 40 + 5 gives "+45" for
// the own row and -20 + 0 gives "-20" for the left one. A zero carries no sign.
TEST_F(VersusWidgets, ResultRowsSignEachSeatsFiguresByItsChair) {
    CDlgGameResultEx* dlg = open(hand());
    ASSERT_NE(dlg, nullptr);
    struct Row {
        const char *name, *hp, *score;
    } const rows[] = {{"left", "-15", "-20"}, {"me", "+30", "+45"}, {"right", "0", "0"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagName0 + i)), rows[i].name);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagHPChange0 + i)), rows[i].hp);
        EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagScore0 + i)), rows[i].score);
        // Only the own row is yellow.
        EXPECT_EQ(yellow(dlg->getChildByTag(CDlgGameResultEx::kTagHPChange0 + i)), i == 1);
    }
    // The 12 is the GameCount that SetUp gives the own seat.
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagGames)), "12");
    for (MyMenuItemSprite* b : {dlg->GetLeaveButton(), dlg->GetHealButton(), dlg->GetContinueButton()})
        EXPECT_TRUE(b->isVisible() && b->isEnabled());
}

TEST_F(VersusWidgets, TheBankersBadgeStandsBesideItsRowOnly) {
    // The banker's chair moves round the rows; a result again moves the badge and leaves one.
    struct Case {
        // The row is the index in seats whose chair is the banker's: chair 0 is row 1, chair 2 row
        // 0, chair 1 row 2.
        int banker, row;
    } const cases[] = {{0, 1}, {2, 0}, {1, 2}};
    tagGAME_WIN_RESULT r = hand();
    r.BankerChair = 0;
    CDlgGameResultEx* dlg = open(r);
    ASSERT_NE(dlg, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banker);
        r.BankerChair = c.banker;
        // The same dialog is filled again each time, so a badge left from the previous result
        // would still be among its children.
        dlg->SetGameResult(seats, &r);
        int badges = 0;
        // Counted by picture, since a lookup by tag returns a single node and could not show a
        // second badge.
        for (eng::Node* child : dlg->getChildren()) badges += shows(child, "g_game_banker_1.png") ? 1 : 0;
        EXPECT_EQ(badges, 1);
        eng::Node* badge = dlg->getChildByTag(CDlgGameResultEx::kTagBanker);
        ASSERT_NE(badge, nullptr);
        eng::Node* name = dlg->getChildByTag(CDlgGameResultEx::kTagName0 + c.row);
        EXPECT_FLOAT_EQ(badge->getPositionY(), name->getPositionY());
        EXPECT_FLOAT_EQ(badge->getPositionX(), name->getPositionX() + CDlgGameResultEx::kBankerGap);
    }
    // No banker among the chairs: no badge.
    r.BankerChair = -1;
    // The last case left a badge at row 2, so this also proves that an existing one is taken away.
    dlg->SetGameResult(seats, &r);
    EXPECT_EQ(dlg->getChildByTag(CDlgGameResultEx::kTagBanker), nullptr);
}

TEST_F(VersusWidgets, TheTablesViewOfTheChairsWinsOverTheRecords) {
    // On a table whose own chair is 1, the own row is chair 1 whatever the record says.
    table->GetData()->m_MyChair = 1;
    tagGAME_WIN_RESULT r = hand();
    // Chair 1 is all zeros in hand(); figures of its own make it recognisable. By the seat records
    // the middle row would be chair 0 and show "+30" and "+45", so "+6" and "+8" can only come
    // from the table's own chair.
    r.Score[1] = 8;
    r.HPChange[1] = 6;
    CDlgGameResultEx* dlg = open(r);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagHPChange0 + 1)), "+6");
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagScore0 + 1)), "+8");
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagHPChange0 + 0)), "-15");  // chair 2 on the left
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagHPChange0 + 2)), "+30");  // chair 0 on the right
}

TEST_F(VersusWidgets, ScoreAndExtraStopAtIntsEnd) {
    tagGAME_WIN_RESULT r = hand();
    // Score plus H would leave the range of int at both ends: INT_MAX + 10 for chair 0 in the
    // middle row, INT_MIN - 1 for chair 2 in the left one. The total has to stop at the limit
    // instead of wrapping to the other sign.
    r.Score[0] = INT_MAX;
    r.H[0] = 10;
    r.Score[2] = INT_MIN;
    r.H[2] = -1;
    CDlgGameResultEx* dlg = open(r);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagScore0 + 1)), "+2147483647");
    EXPECT_EQ(text(dlg->getChildByTag(CDlgGameResultEx::kTagScore0 + 0)), "-2147483648");
}

TEST_F(VersusWidgets, ButtonsFollowTheShowFlag) {
    CDlgGameResultEx* dlg = open(hand());
    ASSERT_NE(dlg, nullptr);
    dlg->BTN_ShowButtons(false, nullptr);
    // The "or" inside EXPECT_FALSE requires both to be off: the button is neither drawn nor
    // enabled.
    EXPECT_FALSE(dlg->GetLeaveButton()->isVisible() || dlg->GetLeaveButton()->isEnabled());
    EXPECT_FALSE(dlg->GetHealButton()->isVisible() || dlg->GetHealButton()->isEnabled());
    EXPECT_FALSE(dlg->GetContinueButton()->isVisible());
    dlg->BTN_ShowButtons(true, nullptr);
    for (MyMenuItemSprite* b : {dlg->GetLeaveButton(), dlg->GetHealButton(), dlg->GetContinueButton()})
        EXPECT_TRUE(b->isVisible());
}

TEST_F(VersusWidgets, GoldenResultOfThreeSeats) {
    // The name has to be in the record before open() reads the seats. Its four bytes are two GBK
    // characters, the form in which the server sends names.
    std::strcpy(seats[0].NickName, "\xD7\xF3\xB1\xDF");  // 左边 in GBK
    // The returned dialog is not needed here; open() itself reports a failed creation.
    open(hand());
    steps(60);
    ddztest::expectGoldenFrame("modes_cb", "result_dialog");
}

TEST_F(VersusWidgets, CountersShowTheNextThresholdOnlyWhenOneLiesAhead) {
    CLayerPlayerInfoEx* b = bar();
    ASSERT_NE(b, nullptr);
    // Both counters read "0" before any update has come.
    EXPECT_EQ(b->GetNumber(CLayerPlayerInfoEx::kTagBout)->GetText(), "0");
    EXPECT_EQ(b->GetNumber(CLayerPlayerInfoEx::kTagWinBout)->GetText(), "0");
    struct Case {
        int value, next;
        // A next of 0 still counts as a threshold and gives "3+0", while a negative one, be it -1
        // or -5, leaves the bare value. The last case follows "3+10" on the same label, so the
        // threshold must also disappear again.
        const char* shown;
    } const cases[] = {{3, -1, "3"}, {3, 0, "3+0"}, {3, 10, "3+10"}, {0, -5, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        b->UpdateBout(c.value, c.next);
        EXPECT_EQ(b->GetNumber(CLayerPlayerInfoEx::kTagBout)->GetText(), c.shown);
        b->UpdateWinBout(c.value, c.next);
        EXPECT_EQ(b->GetNumber(CLayerPlayerInfoEx::kTagWinBout)->GetText(), c.shown);
    }
}

TEST_F(VersusWidgets, GoldenPlayerBarWithBothCounters) {
    CLayerPlayerInfoEx* b = bar();
    ASSERT_NE(b, nullptr);
    // One counter with a threshold and one without, so that the picture holds both forms, "12+20"
    // and "3".
    b->UpdateBout(12, 20);
    b->UpdateWinBout(3, -1);
    steps(2);
    ddztest::expectGoldenFrame("modes_cb", "player_bar");
}

}  // namespace
