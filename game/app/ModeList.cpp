// The list of modes: one line each. A mode that lands replaces its row here by its folder's descriptor
// (and adds its libraries to game_modes in CMakeLists.txt).
#include "game/app/ModeList.h"

#include "game/modes/cb/CBMode.h"
#include "game/modes/ls/LSMode.h"
#include "game/modes/offline/OfflineMode.h"
#include "game/modes/tz/TZMode.h"

const std::vector<GameMode>& modeList() {
    static const std::vector<GameMode> modes{
        GameTZ::Mode(),
        GameCB::Mode(),
        GameLS::Mode(),
        GameOffline::Mode(),
    };
    return modes;
}
