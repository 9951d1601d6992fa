// The one list of the ways to play this build knows; the launch installs it for the hall, the scene factory
// and the room base.
#pragma once

#include <vector>

#include "game/table/GameModes.h"

const std::vector<GameMode>& modeList();
