// The League table's game data: the table's, plus the match, the three players' League records by view and
// the last live rank.
#pragma once

#include "game/modes/ls/core/LSRecords.h"
#include "game/rules/CGameData.h"

namespace GameLS {

class CGameDataEx : public CGameData {
public:
    // new, init, autorelease; null (and the object destroyed) when init fails.
    static CGameDataEx* create(int userId, int avatarId, char* name, tagCOACH_INFO* coach);

    // Runs Reset(true).
    CGameDataEx();

    // The base's reset; the other seats' records go, the own one stays. all: the own record, the match and
    // the live rank go too.
    void Reset(bool all) override;

    tagMATCH_INFO m_MatchInfo{};
    tagPLAYER_INFO m_PlayerInfo[3] = {};  // by view; view 1 is the own player
    tagS_GET_USER_RANK m_UserRank{};
};

}  // namespace GameLS
