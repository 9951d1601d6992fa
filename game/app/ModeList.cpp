// The list of modes: one line each. A mode that lands replaces its row here by its folder's descriptor
// (and adds its libraries to game_modes in CMakeLists.txt).
#include "game/app/ModeList.h"

#include "game/modes/ls/LSMode.h"
#include "game/modes/offline/OfflineMode.h"
#include "game/modes/tz/TZMode.h"

namespace {

// A mode whose folder is not part of this build: the hall knows its server and its texts, and tells the
// player it cannot be entered.
GameMode notBuilt(enGAME_TYPE type, std::string MConfig::*host, std::string MConfig::*port,
                  const char* failureKey, const char* busyText, const char* coachKey) {
    return {type, host, port, nullptr, nullptr, nullptr, failureKey, busyText, coachKey};
}

}  // namespace

const std::vector<GameMode>& modeList() {
    static const std::vector<GameMode> modes{
        GameTZ::Mode(),
        notBuilt(GAME_TYPE_CB, &MConfig::CompeteHost, &MConfig::CompetePort, "Enter_CbGame_Failure",
                 "您正处于对抗赛场景中，请先退出对抗赛！", "DefaultCoachID_CB"),  // Versus
        GameLS::Mode(),
        GameOffline::Mode(),
    };
    return modes;
}
