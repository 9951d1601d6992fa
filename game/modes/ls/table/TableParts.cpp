// The League table's parts: its player bar and the in-match ranking.
#include "game/modes/ls/table/TableParts.h"

#include "game/modes/ls/room/CDlgGameRank.h"
#include "game/modes/ls/table/CLayerPlayerInfoEx.h"

namespace GameLS {
namespace parts {

CLayerPlayerInfo* MakePlayerBar(BaseScene* scene) {
    return CLayerPlayerInfoEx::create(GAME_TYPE_LS, scene);
}

CTopLayer* MakeRankDialog() {
    return CDlgGameRank::create();
}

}  // namespace parts
}  // namespace GameLS
