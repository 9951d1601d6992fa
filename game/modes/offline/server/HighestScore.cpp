// The local player's highest rank score, kept in the engine's settings store between visits.
#include "game/modes/offline/core/CGameDataEx.h"

#include "engine/services/UserDefault.h"

namespace GameOffline {

int CGameDataEx::ReadHighest() {
    const int value = eng::UserDefault::getInstance().getIntegerForKey(kMaxRankScoreKey, 0);
    return value < 0 ? 0 : value;
}

void CGameDataEx::WriteHighest(const tagPLAYER_INFO& record) {
    eng::UserDefault::getInstance().setIntegerForKey(kMaxRankScoreKey, record.MaxRankScore);
}

}  // namespace GameOffline
