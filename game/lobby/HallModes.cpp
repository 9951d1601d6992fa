// The hall's table of online modes.
#include "game/lobby/HallModes.h"

#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/room/CRoomSceneEx.h"

namespace {

// Holds one row per online game type, with its host and port settings, failure key and message;
// only the first row has a notifier and a room scene.
CGameNotify* challengeNotify() {
    return Singleton<GameTZ::CGameNotifyEx>::instance();
}

std::vector<HallMode> builtIn() {
    return {
        {GAME_TYPE_TZ, &MConfig::ChallengeHost, &MConfig::ChallengePort, challengeNotify,
         GameTZ::CRoomSceneEx::scene, "Enter_TZGame_Failure", "您正处于挑战赛场景中，请先退出挑战赛！"},
        {GAME_TYPE_CB, &MConfig::CompeteHost, &MConfig::CompetePort, nullptr, nullptr, "Enter_CbGame_Failure",
         "您正处于对抗赛场景中，请先退出对抗赛！"},
        {GAME_TYPE_LS, &MConfig::LeagueHost, &MConfig::LeaguePort, nullptr, nullptr, "Enter_LSGame_Failure",
         "您正处于全国联赛场景中，请先退出全国联赛！"},
    };
}

}  // namespace

std::vector<HallMode>& hallModes() {
    // Built on the first call and then shared by reference, so a caller's changes last until
    // resetHallModes.
    static std::vector<HallMode> rows = builtIn();
    return rows;
}

void resetHallModes() {
    hallModes() = builtIn();
}

// The pointer leads into the shared rows; changing them can invalidate it.
const HallMode* findHallMode(int type) {
    for (const HallMode& row : hallModes())
        if (row.type == type) return &row;
    return nullptr;
}
