// The list of modes in use.
#include "game/table/GameModes.h"

namespace {

// Lookups read a working copy of the installed rows, made on first use; edits to that copy last
// until an install or a reset overwrites it.
std::vector<GameMode>& installed() {
    static std::vector<GameMode> rows;
    return rows;
}

}  // namespace

std::vector<GameMode>& gameModes() {
    static std::vector<GameMode> rows = installed();
    return rows;
}

void installGameModes(const std::vector<GameMode>& modes) {
    installed() = modes;
    gameModes() = modes;
}

void resetGameModes() {
    gameModes() = installed();
}

const GameMode* findGameMode(int type) {
    for (const GameMode& row : gameModes())
        if (row.type == type) return &row;
    return nullptr;
}
