// The League room as its table sees it: the room data it reads and writes, and what the table is pushed
// with.
#pragma once

#include "game/modes/ls/core/CRoomDataEx.h"

namespace GameLS {

class ILeagueTableRoom {
public:
    virtual ~ILeagueTableRoom() = default;
    virtual CRoomDataEx& GetRoomDataEx() = 0;
    // The coach and the match of the visit (the own record is the room data's).
    virtual tagCOACH_INFO* GetStartCoach() = 0;
    virtual tagMATCH_INFO* GetStartMatch() = 0;
    // The match-end reward came at the table: the room shows the match's result on its next entry.
    virtual void SetShowMatchResult(bool show) = 0;
    // The match cards and the buttons again, from the room data (the table changed the own record).
    virtual void ReloadMatchItem() = 0;
};

}  // namespace GameLS
