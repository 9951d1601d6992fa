// The Challenge table's parts of the room as the shared table makes them; each maker gives way to the
// room's own kind when that lands.
#include "game/modes/tz/TableParts.h"

#include "game/table/coach/CLayerPlayerInfo.h"

namespace GameTZ {
namespace parts {

CTopLayer* MakeRankDialog(eng::Ref*, eng::SEL_SCHEDULE, eng::SEL_SCHEDULE) {
    return nullptr;
}

eng::Node* MakeRankTip() {
    return nullptr;
}

CLayerPlayerInfo* MakePlayerBar(BaseScene* scene) {
    return CLayerPlayerInfo::create(GAME_TYPE_TZ, scene);
}

}  // namespace parts
}  // namespace GameTZ
