// Offline play's row in the list of modes: no server and no room, only its table.
#pragma once

#include "game/table/GameModes.h"

namespace GameOffline {

const GameMode& Mode();

}  // namespace GameOffline
