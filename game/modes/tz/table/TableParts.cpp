// The Challenge table's parts of the room: the room's own ranking, its paid-rewards tip and its player bar.
#include "game/modes/tz/table/TableParts.h"

#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/table/CLayerPlayerInfoEx.h"
#include "game/modes/tz/room/CRankTip.h"

namespace GameTZ {
namespace parts {

CTopLayer* MakeRankDialog(eng::Ref* target, eng::SEL_SCHEDULE rows, eng::SEL_SCHEDULE rowsNew) {
    return CDlgGameRank::create(target, rows, rowsNew);
}

eng::Node* MakeRankTip() {
    return CRankTip::create();
}

CLayerPlayerInfo* MakePlayerBar(BaseScene* scene) {
    return CLayerPlayerInfoEx::create(GAME_TYPE_TZ, scene);
}

}  // namespace parts
}  // namespace GameTZ
