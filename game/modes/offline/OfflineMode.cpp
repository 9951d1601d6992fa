// Offline play as the hall and the scene factory find it.
#include "game/modes/offline/OfflineMode.h"

#include "game/modes/offline/table/CGameSceneEx.h"

namespace GameOffline {
namespace {

// Played against the emulated server: no room hands it anything, and every visit starts afresh.
eng::Scene* table(BaseScene*, bool) {
    return CGameSceneEx::scene();
}

}  // namespace

const GameMode& Mode() {
    static const GameMode mode{GAME_TYPE_OFFLINE, nullptr, nullptr, nullptr, nullptr, table,
                               nullptr,           nullptr, nullptr};
    return mode;
}

}  // namespace GameOffline
