// The Versus as the hall, the scene factory and the room base find it.
#include "game/modes/cb/CBMode.h"

#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/room/CRoomSceneEx.h"

namespace GameCB {
namespace {

CGameNotify* notify() {
    return Singleton<CGameNotifyEx>::instance();
}

}  // namespace

const GameMode& Mode() {
    static const GameMode mode{GAME_TYPE_CB,           &MConfig::CompeteHost,
                               &MConfig::CompetePort,  notify,
                               CRoomSceneEx::scene,    nullptr,
                               "Enter_CbGame_Failure", "您正处于对抗赛场景中，请先退出对抗赛！",
                               "DefaultCoachID_CB"};
    return mode;
}

}  // namespace GameCB
