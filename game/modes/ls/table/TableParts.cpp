// The League table's parts: its player bar, the in-match ranking and the match-end reward.
#include "game/modes/ls/table/TableParts.h"

#include "game/modes/ls/dialogs/CDlgClearReward.h"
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

CTopLayer* MakeRewardDialog(const tagLS_RANK_REWARD* reward) {
    CDlgClearReward* dialog = CDlgClearReward::create();
    if (dialog) dialog->SetClearReward(reward, true);
    return dialog;
}

}  // namespace parts
}  // namespace GameLS
