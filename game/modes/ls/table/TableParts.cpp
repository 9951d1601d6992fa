// The League table's parts: its player bar and the in-match ranking.
#include "game/modes/ls/table/TableParts.h"

#include "game/table/coach/CLayerPlayerInfo.h"

namespace GameLS {
namespace parts {

// The shared bar until the League's own one is built; it has no club standing to show.
CLayerPlayerInfo* MakePlayerBar(BaseScene* scene) {
    return CLayerPlayerInfo::create(GAME_TYPE_LS, scene);
}

CTopLayer* MakeRankDialog() {
    return nullptr;
}

CTopLayer* MakeRewardDialog(const tagLS_RANK_REWARD*) {
    return nullptr;
}

}  // namespace parts
}  // namespace GameLS
