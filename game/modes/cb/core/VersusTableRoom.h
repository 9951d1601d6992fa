// The Versus room as its table sees it: the room data the table reads and writes (the rest seconds, the
// relief rule, the reward tables, the stored rooms, the own player, the coach and the room entered).
#pragma once

#include "game/modes/cb/core/CRoomDataEx.h"

namespace GameCB {

class IVersusTableRoom {
public:
    virtual ~IVersusTableRoom() = default;
    virtual CRoomDataEx& GetRoomDataEx() = 0;
};

}  // namespace GameCB
