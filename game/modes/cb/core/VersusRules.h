// The Versus table's rules that the scene, the bar and the dialogs share: the counters' next thresholds,
// continuing and the low-stamina path, leaving, the award and window-end countdowns' events, the award's
// amounts and the potion offers.
#pragma once

#include <string>
#include <vector>

#include "game/modes/cb/core/CBRecords.h"

namespace GameCB {

// The next threshold of a counter: the Param of the first row of that kind above the value; -1 without one.
int NextThreshold(const std::vector<tagREWARD_ITEM>& levelRows, int kind, int value);
// A bar counter: "%d" without a next threshold (below 0), else "%d+%d" (the value and the threshold).
std::string CounterText(int value, int next);

// Another hand needs the room's stamina per hand; exactly that much is enough.
inline bool CanContinue(int hp, int need) {
    return hp >= need;
}
// Too little stamina: in the room of the lowest deposit the relief rule is tried first, and nothing more
// happens when it asked for relief; elsewhere, or without relief, the dialog naming the need (and from it
// the potion list).
enum class LowStaminaStep { kNothing, kNeedDialog };
bool LowStaminaTriesRelief(int deposit, int lowestDeposit);
LowStaminaStep LowStaminaAction(bool triesRelief, bool reliefAsked);
std::string NeedDialogText(int need);

// Leaving the table: close the potion list (the rest layer shows again), refuse during a hand, leave at
// once without stamina, else ask first.
enum class LeaveStep { kCloseBuyDialog, kRefuseInHand, kLeaveNow, kConfirm };
LeaveStep LeaveAction(bool buyDialogOpen, int status, int hp);
constexpr const char* kInHandText = "您正在游戏中，不能退出！";
std::string LeaveConfirmText(int hp);
std::string RoomClosedText(int hp);

// The award countdown's second s: a tip of s / 60 minutes at 300 and 60, the room asked for again at -5.
enum class AwardEvent { kNone, kTip, kRefresh };
AwardEvent AwardSecondEvent(int seconds);
constexpr int kAwardRefreshSecond = -5;

// The seconds from the device clock's second of the day to the room's window end (HHMM); a window ending
// after midnight (past 2400) is counted on the next day once midnight has passed. false for a room open
// all day (end below 0).
bool SecondsToWindowEnd(int windowEnd, int secondOfDay, int& seconds);
// The window-end tip's minutes at 600, 300 and 60 seconds before the end; 0 for no tip.
int WindowEndTipMinutes(int windowEnd, int secondOfDay);

// An award's amounts as "%d%s " pieces: experience, gold, medals, diamonds, each only above 0.
std::string AwardAmountsText(const tagCALC_REWARD& award);

// A level's potion rows as the potion list shows them: the offer's stamina (+12) and its price (+8), at
// most kMaxPotionRows.
std::vector<tagDRUG_INFO> PotionOffers(const std::vector<tagREWARD_ITEM>& levelRows);

}  // namespace GameCB
