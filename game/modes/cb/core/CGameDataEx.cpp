// The Versus table's game data and its reset.
#include "game/modes/cb/core/CGameDataEx.h"

#include <cstring>

namespace GameCB {

CGameDataEx* CGameDataEx::create(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    return eng::createAutoreleased<CGameDataEx>(userId, avatarId, name, coach);
}

CGameDataEx::CGameDataEx() {
    // Qualified with the class name because virtual dispatch in a constructor stops at this class
    // anyway.
    CGameDataEx::Reset(true);
}

void CGameDataEx::Reset(bool all) {
    CGameData::Reset(all);
    // Copied out first, since the memset clears all three seats; it is put back only when all is
    // false.
    const tagPLAYER_INFO own = m_PlayerInfo[1];
    std::memset(m_PlayerInfo, 0, sizeof m_PlayerInfo);
    if (all)
        std::memset(&m_RoomInfo, 0, sizeof m_RoomInfo);
    else
        m_PlayerInfo[1] = own;
}

}  // namespace GameCB
