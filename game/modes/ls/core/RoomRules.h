// The League room's decisions that need no window: the default match, the strip's first visible card, the
// start buttons, the days left in the season and the room's once-a-second gate.
#pragma once

#include <string>
#include <vector>

#include "game/modes/ls/core/LeagueClock.h"

namespace GameLS {

// The strip shows this many match cards side by side.
constexpr int kMatchCellsShown = 3;

// Over the matches in their sorted order: the first playing; else the earliest start among those not
// started (the first of equal starts); else the latest end among those over (the first of equal ends); else
// 0.
int CalcDefaultMatchID(const std::vector<tagMATCH_INFO>& matches, const CLeagueClock& clock);

// The strip's first visible cell that shows the default match at position index of count: 0 near the
// start, one before it in the middle, the last three at the end; -1 when the default match is not listed.
int FirstVisibleMatchCell(int index, int count);

// The one button the default match shows: its status, and whether the player's current match is it.
enum class StartButton { kNone, kNotStarted, kStart, kContinue, kOver };
StartButton StartButtonFor(int defaultStatus, bool inThisMatch);
// Only the start button enables the coach button too.
inline bool CoachButtonEnabled(StartButton button) {
    return button == StartButton::kStart;
}

// The season's days left, from the seconds between the server time and the season's end and the seconds
// since the server time: "剩余%d天" from a whole day, "剩余小于1天" while the end is still ahead, else
// "赛季结束".
std::string DaysLeftText(double secondsToEnd, float lastTime);
std::string DaysLeftText(const tagLEAGUE_INFO& league, const CLeagueClock& clock);

// What the room's per-frame update acts on: once each whole second of the clock. A new gate passes its
// first second, so a room made again acts on its first update.
class CSecondGate {
public:
    bool Pass(float curSec);

private:
    bool m_bPassed = false;
    long long m_nSecond = 0;
};

}  // namespace GameLS
