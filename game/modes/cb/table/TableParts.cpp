// The Versus table's parts: the player bar, the result dialog, the period ranking and the award panel.
#include "game/modes/cb/table/TableParts.h"

#include "game/table/CDlgGameResult.h"
#include "game/table/coach/CLayerPlayerInfo.h"
#include "game/ui/BaseScene.h"

namespace GameCB {
namespace parts {

CLayerPlayerInfo* MakePlayerBar(BaseScene* scene) {
    return CLayerPlayerInfo::create(GAME_TYPE_CB, scene);
}

void BarCounters(CLayerPlayerInfo*, int, int, int, int) {}

CDlgGameResult* MakeResultDialog(tagROOM_INFO*) {
    return CDlgGameResult::create();
}

void ResultFill(CDlgGameResult*, tagPLAYER_INFO*, const tagGAME_WIN_RESULT*) {}

void ResultButtons(CDlgGameResult*, bool, const tagPLAYER_INFO*) {}

CTopLayer* MakeRankDialog() {
    return nullptr;
}

void RankRewards(CTopLayer*, tagREWARD_ITEM*, int) {}

void RankRows(CTopLayer*, tagRANK_INFO*, int) {}

void RankSeconds(CTopLayer*, int) {}

eng::Node* MakeAwardPanel(tagCALC_REWARD*, tagROOM_INFO*, bool) {
    return nullptr;
}

}  // namespace parts
}  // namespace GameCB
