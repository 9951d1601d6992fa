// The Versus table's parts: the player bar, the result dialog, the period ranking and the award panel.
#include "game/modes/cb/table/TableParts.h"

#include "game/modes/cb/dialogs/CDlgGameRank.h"
#include "game/modes/cb/dialogs/CDlgGameResultEx.h"
#include "game/modes/cb/dialogs/CGameReward.h"
#include "game/modes/cb/dialogs/CLayerPlayerInfoEx.h"

namespace GameCB {
namespace parts {

// Creates the Versus widgets behind base-class pointers and fills them through those same
// pointers. Each filling function casts back to the Versus class and does nothing when the object
// is null or of another kind, so the table can call it without checking what its factory returned.
CLayerPlayerInfo* MakePlayerBar(CSKScene* scene) {
    return CLayerPlayerInfoEx::create(GAME_TYPE_CB, scene);
}

// One cast guards both updates, so the hands and the combo counters change together or not at all.
void BarCounters(CLayerPlayerInfo* bar, int played, int nextBout, int comboWins, int nextCombo) {
    auto* versus = dynamic_cast<CLayerPlayerInfoEx*>(bar);
    if (!versus) return;
    versus->UpdateBout(played, nextBout);
    versus->UpdateWinBout(comboWins, nextCombo);
}

CDlgGameResult* MakeResultDialog(tagROOM_INFO* room) {
    return CDlgGameResultEx::create(room);
}

void ResultFill(CDlgGameResult* dialog, tagPLAYER_INFO* seats, const tagGAME_WIN_RESULT* result) {
    if (auto* versus = dynamic_cast<CDlgGameResultEx*>(dialog)) versus->SetGameResult(seats, result);
}

CTopLayer* MakeRankDialog() {
    return CDlgGameRank::create();
}

// The rows and their count go on unchecked, so n must match the array; the same holds for
// RankRows.
void RankRewards(CTopLayer* dialog, tagREWARD_ITEM* rows, int n) {
    if (auto* rank = dynamic_cast<CDlgGameRank*>(dialog)) rank->SetRankReward(rows, n);
}

void RankRows(CTopLayer* dialog, tagRANK_INFO* rows, int n) {
    if (auto* rank = dynamic_cast<CDlgGameRank*>(dialog)) rank->SetGameRank(rows, n);
}

void RankSeconds(CTopLayer* dialog, int seconds) {
    if (auto* rank = dynamic_cast<CDlgGameRank*>(dialog)) rank->SetRewardSec(seconds);
}

eng::Node* MakeAwardPanel(tagCALC_REWARD* award, tagROOM_INFO* room, bool notEnough) {
    return CGameReward::create(award, room, notEnough);
}

}  // namespace parts
}  // namespace GameCB
