// Tests of the Versus table's rules: the counters' thresholds, continuing and the low-stamina path,
// leaving, the award and window-end countdowns' events, the award's amounts and the potion offers.
#include <gtest/gtest.h>

#include "game/modes/cb/core/VersusRules.h"

namespace {

using namespace GameCB;

// The rules are plain functions of numbers and rows, so these tests call them directly, without a
// room, a table or a server. Reward rows come from the helper here, which zeroes what it is not
// given and sets level 1; the threshold and potion tests filter such rows by kind. The cases sit
// mostly on the limits, where a wrong comparison would show.
tagREWARD_ITEM row(int kind, int param, int subKind = 0) {
    tagREWARD_ITEM r{};
    r.Kind = kind;
    r.Level = 1;
    r.Param = param;
    r.SubKind = subKind;
    return r;
}

TEST(VersusRules, NextThresholdAndTheCounterText) {
    const std::vector<tagREWARD_ITEM> rows = {row(cb::kRewardBout, 5), row(cb::kRewardCombo, 3),
                                              row(cb::kRewardBout, 10)};
    EXPECT_EQ(NextThreshold(rows, cb::kRewardBout, 0), 5);
    // The next threshold must lie above the count, so a count of 5 looks on to 10, and past the
    // last one the result is -1. The combo row with 3 is skipped for bouts. CounterText adds the
    // threshold only while there is one: "4+5", but plain "12".
    EXPECT_EQ(NextThreshold(rows, cb::kRewardBout, 5), 10);
    EXPECT_EQ(NextThreshold(rows, cb::kRewardBout, 10), -1);
    EXPECT_EQ(NextThreshold(rows, cb::kRewardCombo, 2), 3);
    EXPECT_EQ(CounterText(4, NextThreshold(rows, cb::kRewardBout, 4)), "4+5");
    EXPECT_EQ(CounterText(12, NextThreshold(rows, cb::kRewardBout, 12)), "12");
}

TEST(VersusRoom, ContinueThresholdAndTheLowStaminaPath) {
    // Having exactly the needed stamina is enough to go on.
    EXPECT_TRUE(CanContinue(100, 100));
    EXPECT_FALSE(CanContinue(99, 100));
    EXPECT_TRUE(LowStaminaTriesRelief(1000, 1000));
    EXPECT_FALSE(LowStaminaTriesRelief(2000, 1000));
    EXPECT_EQ(LowStaminaAction(true, true), LowStaminaStep::kNothing);
    EXPECT_EQ(LowStaminaAction(true, false), LowStaminaStep::kNeedDialog);
    EXPECT_EQ(LowStaminaAction(false, true), LowStaminaStep::kNeedDialog);
    EXPECT_EQ(NeedDialogText(100), "亲, 体力不足100, 请补充体力后再继续比赛");
}

TEST(VersusRoom, LeavingTheTable) {
    // The order of the checks matters: an open buy dialog is closed first, even during a hand, and
    // a hand in play refuses next, whatever the stamina. Only then does stamina count, where 0
    // leaves at once and a single point already asks.
    EXPECT_EQ(LeaveAction(true, cb::kPlayerInHand, 100), LeaveStep::kCloseBuyDialog);
    EXPECT_EQ(LeaveAction(false, cb::kPlayerSeated | cb::kPlayerInHand, 100), LeaveStep::kRefuseInHand);
    EXPECT_EQ(LeaveAction(false, cb::kPlayerSeated, 0), LeaveStep::kLeaveNow);
    EXPECT_EQ(LeaveAction(false, cb::kPlayerSeated | cb::kPlayerWaiting, 1), LeaveStep::kConfirm);
    EXPECT_EQ(LeaveConfirmText(70), "您当前有70体力，现退出可回兑70金币！\r\n您确定退出房间吗？");
    EXPECT_EQ(RoomClosedText(70), "房间已关闭。\r\n退出房间可回兑70金币！");
}

TEST(VersusRules, AwardCountdownEvents) {
    // Events belong to single seconds, 300, 60 and -5, and their neighbours give none. A caller
    // therefore has to pass each second, as a skipped one loses its event.
    const struct {
        int seconds;
        AwardEvent event;
    } cases[] = {{301, AwardEvent::kNone},   {300, AwardEvent::kTip}, {61, AwardEvent::kNone},
                 {60, AwardEvent::kTip},     {0, AwardEvent::kNone},  {-4, AwardEvent::kNone},
                 {-5, AwardEvent::kRefresh}, {-6, AwardEvent::kNone}};
    for (const auto& c : cases) EXPECT_EQ(AwardSecondEvent(c.seconds), c.event) << c.seconds;
}

TEST(VersusRules, WindowEndTips) {
    // Ends are hours and minutes written as one number, and 2630 means 02:30 on the next day. At
    // 02:20 that leaves ten minutes, while at 23:00 it leaves three and a half hours and no tip.
    const struct {
        const char* what;
        int end;
        int secondOfDay;
        int minutes;
    } cases[] = {
        {"ten minutes before 22:30", 2230, 22 * 3600 + 20 * 60, 10},
        {"five minutes before", 2230, 22 * 3600 + 25 * 60, 5},
        {"one minute before", 2230, 22 * 3600 + 29 * 60, 1},
        {"eleven minutes before", 2230, 22 * 3600 + 19 * 60, 0},
        {"at the end", 2230, 22 * 3600 + 30 * 60, 0},
        {"past midnight, ten minutes before 02:30", 2630, 2 * 3600 + 20 * 60, 10},
        {"past midnight, one minute before", 2630, 2 * 3600 + 29 * 60, 1},
        {"past midnight, in the evening before", 2630, 23 * 3600, 0},
        {"always open", -1, 22 * 3600 + 20 * 60, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(WindowEndTipMinutes(c.end, c.secondOfDay), c.minutes) << c.what;
    int d = 0;
    EXPECT_FALSE(SecondsToWindowEnd(-1, 0, d));
    ASSERT_TRUE(SecondsToWindowEnd(2630, 23 * 3600, d));
    EXPECT_EQ(d, 3 * 3600 + 30 * 60);
}

TEST(VersusRules, AwardAmountsAndPotionOffers) {
    tagCALC_REWARD award{};
    // Only amounts above zero are written, each followed by a space, so an empty award gives an
    // empty text.
    award.Exp = 25;
    award.Medal = 2;
    EXPECT_EQ(AwardAmountsText(award), "25经验 2勋章 ");
    award = tagCALC_REWARD{};
    EXPECT_EQ(AwardAmountsText(award), "");

    // In a potion row Param is the price and SubKind the stamina. The rank row between them is
    // left out, so the second offer comes from the third row.
    std::vector<tagREWARD_ITEM> rows = {row(cb::kRewardPotion, 20, 30), row(cb::kRewardRank, 1),
                                        row(cb::kRewardPotion, 50, 90)};
    const std::vector<tagDRUG_INFO> offers = PotionOffers(rows);
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].Stamina, 30);
    EXPECT_EQ(offers[0].Price, 20);
    EXPECT_EQ(offers[1].Stamina, 90);
    // Three rows beyond the limit show that the surplus is dropped.
    rows.assign(kMaxPotionRows + 3, row(cb::kRewardPotion, 1, 1));
    EXPECT_EQ(PotionOffers(rows).size(), static_cast<std::size_t>(kMaxPotionRows));
}

}  // namespace
