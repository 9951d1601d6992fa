// The National League as the hall, the scene factory and the room base find it.
#include "game/modes/ls/LSMode.h"

#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/modes/ls/table/CGameSceneEx.h"

namespace GameLS {
namespace {

CGameNotify* notify() {
    return Singleton<CGameNotifyEx>::instance();
}

// The table reads what it starts with from the League room; any other room gets no table.
eng::Scene* table(BaseScene* room, bool restart) {
    return CGameSceneEx::scene(dynamic_cast<CRoomScene*>(room), restart);
}

}  // namespace

const GameMode& Mode() {
    static const GameMode mode{GAME_TYPE_LS,           &MConfig::LeagueHost,
                               &MConfig::LeaguePort,   notify,
                               CRoomSceneEx::scene,    table,
                               "Enter_LSGame_Failure", "您正处于全国联赛场景中，请先退出全国联赛！",
                               "DefaultCoachID_LS"};
    return mode;
}

}  // namespace GameLS
