// The hall tests run with the application's list of modes.
#include "game/app/ModeList.h"
#include "tests/lobby/HallFixture.h"

const std::vector<GameMode>& halltest::hallTestModes() {
    return modeList();
}
