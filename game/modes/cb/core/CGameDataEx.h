// The Versus table's game data: the table's, plus the room and the three players' Versus records by view.
#pragma once

#include "game/modes/cb/core/CBRecords.h"
#include "game/rules/CGameData.h"

namespace GameCB {

class CGameDataEx : public CGameData {
public:
    // new, init, autorelease; null (and the object destroyed) when init fails.
    static CGameDataEx* create(int userId, int avatarId, char* name, tagCOACH_INFO* coach);

    // Runs Reset(true).
    CGameDataEx();

    // The base's reset; the other seats' records go, the own one stays. all: the own record and the room go
    // too.
    void Reset(bool all) override;

    tagROOM_INFO m_RoomInfo{};
    tagPLAYER_INFO m_PlayerInfo[3] = {};  // by view; view 1 is the own player
};

}  // namespace GameCB
