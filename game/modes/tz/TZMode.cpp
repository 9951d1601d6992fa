// The Challenge as the hall, the scene factory and the room base find it.
#include "game/modes/tz/TZMode.h"

#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/modes/tz/table/CGameSceneEx.h"

namespace GameTZ {
namespace {

CGameNotify* notify() {
    return Singleton<CGameNotifyEx>::instance();
}

// The table reads what it starts with from the Challenge room; any other room gets no table.
eng::Scene* table(BaseScene* room, bool restart) {
    return CGameSceneEx::scene(dynamic_cast<CRoomScene*>(room), restart);
}

}  // namespace

const GameMode& Mode() {
    static const GameMode mode{GAME_TYPE_TZ,
                               &MConfig::ChallengeHost,
                               &MConfig::ChallengePort,
                               notify,
                               CRoomSceneEx::scene,
                               table,
                               "Enter_TZGame_Failure",
                               "您正处于挑战赛场景中，请先退出挑战赛！",
                               "DefaultCoachID_TZ"};
    return mode;
}

}  // namespace GameTZ
