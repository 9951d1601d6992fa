// The League table's game data and its reset.
#include "game/modes/ls/core/CGameDataEx.h"

#include <cstring>

namespace GameLS {

// Adds the League's own records to the base game data and clears them together with it.
CGameDataEx* CGameDataEx::create(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    return eng::createAutoreleased<CGameDataEx>(userId, avatarId, name, coach);
}

CGameDataEx::CGameDataEx() {
    CGameDataEx::Reset(true);
}

void CGameDataEx::Reset(bool all) {
    CGameData::Reset(all);
    // Copied before the memset wipes all three seats; a partial reset puts it back, a full one
    // leaves it zero.
    const tagPLAYER_INFO own = m_PlayerInfo[1];
    std::memset(m_PlayerInfo, 0, sizeof m_PlayerInfo);
    if (all) {
        std::memset(&m_MatchInfo, 0, sizeof m_MatchInfo);
        std::memset(&m_UserRank, 0, sizeof m_UserRank);
    } else {
        m_PlayerInfo[1] = own;
    }
}

}  // namespace GameLS
