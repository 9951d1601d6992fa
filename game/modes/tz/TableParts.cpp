// The Challenge table's parts as the shared table makes them; each maker gives way to the Challenge's own
// kind when that lands.
#include "game/modes/tz/TableParts.h"

#include "game/table/CDlgGameResult.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/table/dialogs/CDlgBuyHP.h"

namespace GameTZ {
namespace parts {

CDlgGameResult* MakeResultDialog() {
    return CDlgGameResult::create();
}

CDlgBuyHP* MakeBuyHPDialog(int hp, int maxHp, int, const tagLEVEL_INFO& level) {
    return CDlgBuyHP::create(CDlgBuyHP::kPayDiamond, hp, maxHp, level.HandHP);
}

CTopLayer* MakeHealDialog(const tagROOM_INFO&, const tagLEVEL_INFO&, int) {
    return nullptr;
}

CTopLayer* MakeClearRewardDialog(const tagPLAYER_INFO&, const tagLEVEL_INFO&, const tagCLEAR_REWARD&) {
    return nullptr;
}

CTopLayer* MakeRankDialog(CRoomDataEx&) {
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
