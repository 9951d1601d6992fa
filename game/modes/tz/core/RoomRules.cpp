// The Challenge room's window-free decisions.
#include "game/modes/tz/core/RoomRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/platform/SharedHelpers.h"
#include "game/rules/IntRange.h"

namespace GameTZ {

namespace {

constexpr int kSecondsPerDay = 86400;

}  // namespace

float LevelListOffset(int defaultIndex, int lastUnlockableIndex, float cellWidth) {
    // With the default level at index 5, the last unlockable at 6 and cells 100 wide, three cells
    // lie past the fourth and the offset is -300. An index of -1 simply loses to the other one.
    const int past = std::max(0, std::max(defaultIndex, lastUnlockableIndex) - (kLevelCellsShown - 1));
    return -cellWidth * static_cast<float>(past);
}

float LevelListEnd(int levels, float cellWidth) {
    return std::min(0.0f, static_cast<float>(kLevelCellsShown - levels) * cellWidth);
}

ArrowsShown LevelArrows(float offset, int levels, float cellWidth) {
    // Offsets run from 0 at the start down to a negative end. Six levels of width 100 end at -200:
    // at -100 both arrows show, at -200 only the left one.
    return {offset<0, offset> static_cast<float>(kLevelCellsShown - levels) * cellWidth};
}

float LevelArrowTarget(float offset, int levels, float cellWidth, bool right) {
    // Unlike LevelListEnd this end is not held at 0. With three levels it is one cell above 0, so
    // a list at offset 0 does not move right.
    const float end = static_cast<float>(kLevelCellsShown - levels) * cellWidth;
    if (right) return offset > end ? std::max(end, offset - cellWidth) : offset;
    return offset < 0 ? std::min(0.0f, offset + cellWidth) : offset;
}

LevelTouch LevelTouchAction(enLEVEL_LOCK_STATUS lock, enLEVEL_GAME_STATUS game) {
    // The lock status is asked first, so an unlockable level leads to unlocking whatever its game
    // status says.
    if (lock == LEVEL_UNLOCKABLE) return LevelTouch::kUnlock;
    if (game == LEVEL_GAME_IDLE) return LevelTouch::kRestart;
    return LevelTouch::kContinue;
}

RestartStep RestartAction(int chancesLeft, int coachId, int playerStatus) {
    // The order sets which obstacle the player meets first: without a chance, neither the coach
    // nor a challenge in progress is looked at.
    if (chancesLeft < 1) return RestartStep::kBuyChance;
    if (coachId <= 0) return RestartStep::kChooseCoach;
    if (playerStatus & tz::kPlayerInChallenge) return RestartStep::kConfirmChange;
    return RestartStep::kStart;
}

StartButtons StartButtonsFor(enLEVEL_GAME_STATUS game) {
    // A status that is neither idle, playing nor in a hand shows no button at all.
    const bool running = game == LEVEL_GAME_PLAYING || game == LEVEL_GAME_HAND;
    return {game == LEVEL_GAME_IDLE, running, running};
}

bool ContinueNeedsCoachSwitch(int challengeCoachId, int currentCoachId) {
    return challengeCoachId > 0 && challengeCoachId != currentCoachId;
}

int ChanceSecondsLeft(int periodSeconds, double days) {
    // The readers refuse days beyond tz::kMaxDays; days the room has counted on past it since stop there, so
    // that the narrowing to float stays defined.
    if (std::isnan(days)) days = 0;
    // The test for NaN must come first: std::min and std::max would otherwise turn it into
    // -kMaxDays, and the countdown would be far too long.
    days = std::max(-tz::kMaxDays, std::min(days, tz::kMaxDays));
    // The difference is taken in float, as the seconds come, and only then cut to whole seconds.
    const float left = static_cast<float>(periodSeconds) - DayToSec(static_cast<float>(days));
    // The cast drops the fraction towards zero, so 100.7 gives 100; going through long long leaves
    // room for ClampToInt to do its work.
    return ClampToInt(static_cast<long long>(left));
}

std::string RankCountdownText(int tab, int seconds) {
    if (tab == 1 || seconds < 1) return std::string();
    char text[64];
    // Exactly 86400 seconds still take the clock form. Above that the days are rounded down, so
    // 172799 seconds show as 1.
    if (seconds <= kSecondsPerDay)
        std::snprintf(text, sizeof text, "派奖时间:%s", ConvertTime(seconds));
    else
        std::snprintf(text, sizeof text, "派奖时间:%d天后", seconds / kSecondsPerDay);
    return text;
}

}  // namespace GameTZ
