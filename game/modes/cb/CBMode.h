// The Versus' row in the list of modes: its server, its notification, room and table, its hall texts.
#pragma once

#include "game/table/GameModes.h"

namespace GameCB {

const GameMode& Mode();

}  // namespace GameCB
