// The Versus table's window-free rules.
#include "game/modes/cb/core/VersusRules.h"

#include <cstdio>

namespace GameCB {

namespace {
constexpr int kSecondsPerDay = 86400;
}

// The first match in stored order wins, so the rows must rise by Param for the answer to be the
// nearest threshold. With 3, 5 and 10, a value of 5 gives 10, because an equal threshold counts as
// reached.
int NextThreshold(const std::vector<tagREWARD_ITEM>& levelRows, int kind, int value) {
    for (const tagREWARD_ITEM& row : levelRows)
        if (row.Kind == kind && row.Param > value) return row.Param;
    return -1;
}

std::string CounterText(int value, int next) {
    char text[32];
    if (next < 0)
        std::snprintf(text, sizeof text, "%d", value);
    else
        std::snprintf(text, sizeof text, "%d+%d", value, next);
    return text;
}

bool LowStaminaTriesRelief(int deposit, int lowestDeposit) {
    return deposit == lowestDeposit;
}

LowStaminaStep LowStaminaAction(bool triesRelief, bool reliefAsked) {
    // Nothing is done only when relief applies and has already been asked for; the other three
    // combinations lead to the dialog.
    return triesRelief && reliefAsked ? LowStaminaStep::kNothing : LowStaminaStep::kNeedDialog;
}

std::string NeedDialogText(int need) {
    char text[96];
    std::snprintf(text, sizeof text, "亲, 体力不足%d, 请补充体力后再继续比赛", need);
    return text;
}

// The order matters: an open buy dialog is closed first, even during a hand, and the hand is
// checked before the stamina, so a player at 0 stamina still cannot leave in the middle of it.
LeaveStep LeaveAction(bool buyDialogOpen, int status, int hp) {
    if (buyDialogOpen) return LeaveStep::kCloseBuyDialog;
    if (status & cb::kPlayerInHand) return LeaveStep::kRefuseInHand;
    if (hp < 1) return LeaveStep::kLeaveNow;
    return LeaveStep::kConfirm;
}

std::string LeaveConfirmText(int hp) {
    char text[160];
    std::snprintf(text, sizeof text, "您当前有%d体力，现退出可回兑%d金币！\r\n您确定退出房间吗？", hp, hp);
    return text;
}

std::string RoomClosedText(int hp) {
    char text[96];
    std::snprintf(text, sizeof text, "房间已关闭。\r\n退出房间可回兑%d金币！", hp);
    return text;
}

AwardEvent AwardSecondEvent(int seconds) {
    if (seconds == 300 || seconds == 60) return AwardEvent::kTip;
    if (seconds == kAwardRefreshSecond) return AwardEvent::kRefresh;
    return AwardEvent::kNone;
}

bool SecondsToWindowEnd(int windowEnd, int secondOfDay, int& seconds) {
    if (windowEnd < 0) return false;
    // HHMM stays far below what overflows: hours up to 21474 still fit in int seconds.
    const long long end = static_cast<long long>(windowEnd / 100) * 3600 + (windowEnd % 100) * 60;
    long long d = end - secondOfDay;
    // An end past midnight is written with hours of 24 or more. For 2430 the end is second 88200:
    // at 23:00 (82800) 5400 remain, while at 00:20 (1200) the difference of 87000 is over a day
    // and becomes 600.
    if (d > kSecondsPerDay) d -= kSecondsPerDay;
    seconds = static_cast<int>(d);
    return true;
}

int WindowEndTipMinutes(int windowEnd, int secondOfDay) {
    int d = 0;
    if (!SecondsToWindowEnd(windowEnd, secondOfDay, d)) return 0;
    // Exact matches again, giving 10, 5 or 1 minutes. A window already over has a negative
    // difference and gives 0.
    return d == 600 || d == 300 || d == 60 ? d / 60 : 0;
}

std::string AwardAmountsText(const tagCALC_REWARD& award) {
    const struct {
        int amount;
        const char* name;
    } pieces[] = {{award.Exp, "经验"}, {award.Gold, "金币"}, {award.Medal, "勋章"}, {award.Diamond, "钻石"}};
    std::string text;
    for (const auto& p : pieces) {
        // Amounts of 0 or less are left out: Exp 50, Gold 0 and Medal 2 give "50经验 2勋章 ", with a
        // space after each piece.
        if (p.amount <= 0) continue;
        char piece[48];
        std::snprintf(piece, sizeof piece, "%d%s ", p.amount, p.name);
        text += piece;
    }
    return text;
}

std::vector<tagDRUG_INFO> PotionOffers(const std::vector<tagREWARD_ITEM>& levelRows) {
    std::vector<tagDRUG_INFO> offers;
    for (const tagREWARD_ITEM& row : levelRows) {
        // The limit counts the offers taken, not the rows looked at, so rows of other kinds do not
        // use it up.
        if (static_cast<int>(offers.size()) >= kMaxPotionRows) break;
        if (row.Kind == cb::kRewardPotion) offers.push_back(tagDRUG_INFO{row.SubKind, row.Param});
    }
    return offers;
}

}  // namespace GameCB
