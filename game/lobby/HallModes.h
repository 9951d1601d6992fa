// The hall's rows of the modes it enters: the list the application installed (game/table/GameModes.h), so
// that the hall finds every mode by its game type and names none of them.
#pragma once

#include <vector>

#include "game/table/GameModes.h"

using HallMode = GameMode;

// The rows in use; tests put rows of their own here.
inline std::vector<HallMode>& hallModes() {
    return gameModes();
}
// The installed rows again (tests).
inline void resetHallModes() {
    resetGameModes();
}
// The row of a game type, or null.
inline const HallMode* findHallMode(int type) {
    return findGameMode(type);
}
