// The offline table's game data and the local player's record kept between visits.
#include "game/modes/offline/core/CGameDataEx.h"

#include <cstring>

#include "game/platform/Charset.h"

namespace GameOffline {

CGameDataEx* CGameDataEx::create(int userId, int avatarId, char* name, tagCOACH_INFO* coach) {
    return eng::createAutoreleased<CGameDataEx>(userId, avatarId, name, coach);
}

void CGameDataEx::Reset(bool all) {
    CGameData::Reset(all);
    std::memset(m_Records, 0, sizeof m_Records);
}

tagPLAYER_INFO CGameDataEx::LocalRecord(int highest) {
    tagPLAYER_INFO r;
    std::memset(&r, 0, sizeof r);
    r.UserID = 1;
    // Names travel in GBK, as every name of the table does.
    const std::string name = Charset::convertText(2, "玩家", sizeof r.Name - 1);
    std::memcpy(r.Name, name.data(), name.size() < sizeof r.Name ? name.size() : sizeof r.Name - 1);
    r.AvatarID = 1;
    r.Hundred = 100;
    r.RankScore = 100;
    r.HP = 100;
    r.MaxRankScore = highest < 0 ? 0 : highest;
    return r;
}

}  // namespace GameOffline
