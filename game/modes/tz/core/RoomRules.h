// The Challenge room's and ranking's decisions that need no window: the level list's scrolling and
// arrows, what a level touch or a start does, which start buttons show, and the ranking's texts.
#pragma once

#include <string>

#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/table/RankBands.h"

namespace GameTZ {

// The level list shows this many cells side by side.
constexpr int kLevelCellsShown = 4;

// The list's horizontal offset that brings the default level (index) and the last unlockable level
// (index, -1 for none) into view: one cell to the left for each of them past the fourth.
float LevelListOffset(int defaultIndex, int lastUnlockableIndex, float cellWidth);
// The offset the list rests at when scrolled to its right end (0 when every level fits).
float LevelListEnd(int levels, float cellWidth);

struct ArrowsShown {
    bool left;
    bool right;
};
// The left arrow while the list is scrolled off its start, the right one while levels lie past its end.
ArrowsShown LevelArrows(float offset, int levels, float cellWidth);
// Where an arrow press scrolls to: one cell, never past either end; the offset itself when that arrow
// has nowhere to go.
float LevelArrowTarget(float offset, int levels, float cellWidth, bool right);

// What touching an enabled level item does.
enum class LevelTouch { kUnlock, kRestart, kContinue };
LevelTouch LevelTouchAction(enLEVEL_LOCK_STATUS lock, enLEVEL_GAME_STATUS game);

// The first step of a new challenge: buy a chance, choose a coach, confirm giving up the challenge in
// progress, or start.
enum class RestartStep { kBuyChance, kChooseCoach, kConfirmChange, kStart };
RestartStep RestartAction(int chancesLeft, int coachId, int playerStatus);

// The start buttons the default level's game status shows.
struct StartButtons {
    bool quickStart;
    bool continueGame;
    bool restart;
};
StartButtons StartButtonsFor(enLEVEL_GAME_STATUS game);

// Continuing keeps the challenge's coach: a different current coach must be switched back first.
bool ContinueNeedsCoachSwitch(int challengeCoachId, int currentCoachId);

// The countdown to the next chance: the room's period less the seconds the player record's days count
// (DayToSec), subtracted before the fraction is dropped, and held within int; days beyond tz::kMaxDays
// either way count as that many, a day count that is not a number as none.
int ChanceSecondsLeft(int periodSeconds, double days);

// A ranking band's label (the modes share it).
using table::RankBandLabel;
// The ranking's payment countdown: empty (hidden) for tab 1 and for seconds below 1; the clock form up
// to a day, else whole days.
std::string RankCountdownText(int tab, int seconds);

}  // namespace GameTZ
