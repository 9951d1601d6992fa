// The Versus as the hall, the scene factory and the room base find it.
#include "game/modes/cb/CBMode.h"

#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/room/CRoomSceneEx.h"
#include "game/modes/cb/table/CGameSceneEx.h"

namespace GameCB {
namespace {

CGameNotify* notify() {
    return Singleton<CGameNotifyEx>::instance();
}

// The table reads what it starts with from the Versus room; any other room gets no table.
eng::Scene* table(BaseScene* room, bool restart) {
    return CGameSceneEx::scene(dynamic_cast<CRoomScene*>(room), restart);
}

}  // namespace

const GameMode& Mode() {
    static const GameMode mode{GAME_TYPE_CB,           &MConfig::CompeteHost,
                               &MConfig::CompetePort,  notify,
                               CRoomSceneEx::scene,    table,
                               "Enter_CbGame_Failure", "您正处于对抗赛场景中，请先退出对抗赛！",
                               "DefaultCoachID_CB"};
    return mode;
}

}  // namespace GameCB
