// The legacy layers' shared decisions and texts.
#include "game/legacy/layers/CbRules.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "game/platform/StringUtils.h"
#include "game/table/CGameScene.h"

namespace legacy {

// Finds the lowest paid room fee and fills two stamina messages from the string table; each
// message is checked for its int conversions first, since a text with others used as a format
// would read arguments that are not there.
int CheapestFee(const std::vector<ZP_ROOM_INFO>& rooms) {
    int cheapest = 0;
    for (const ZP_ROOM_INFO& room : rooms)
        if (room.Deposit > 0 && (cheapest == 0 || room.Deposit < cheapest)) cheapest = room.Deposit;
    return cheapest;
}

std::string NextHpLowText(int stamina, int need) {
    const char* text = StringUtils::getStringByKey("Game_Next_Hp_Low");
    if (!table::HoldsConversions(text, "dd")) {
        eng::log("CbLayers: \"Game_Next_Hp_Low\" shown unformatted");
        return text ? text : "";
    }
    char out[512];
    // Cuts the text at 511 bytes, so a long translation is shortened rather than overrunning.
    std::snprintf(out, sizeof out, text, stamina, need);
    return out;
}

std::string AddHpSuccessText(int stamina) {
    const char* text = StringUtils::getStringByKey("Game_AddHp_Success");
    if (!table::HoldsOneIntPlaceholder(text)) eng::log("CbLayers: \"Game_AddHp_Success\" shown unformatted");
    return table::FormatOneInt(text, stamina);
}

}  // namespace legacy
