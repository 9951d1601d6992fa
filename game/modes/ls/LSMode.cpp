// The National League as the hall, the scene factory and the room base find it.
#include "game/modes/ls/LSMode.h"

#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/room/CRoomSceneEx.h"

namespace GameLS {
namespace {

CGameNotify* notify() {
    return Singleton<CGameNotifyEx>::instance();
}

// The table of one visit, read from the League room that pushes it. None while the League's table is not
// part of the build: the room then tells the player and stays as it was.
eng::Scene* table(BaseScene*, bool) {
    return nullptr;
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
