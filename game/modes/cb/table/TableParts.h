// What the Versus table needs of its player bar, its result dialog, its ranking and its award panel, reached
// through factory functions so that the table's sources need none of their headers.
#pragma once

#include "game/modes/cb/core/CBRecords.h"

class CDlgGameResult;
class CLayerPlayerInfo;
class CSKScene;
class CTopLayer;
namespace eng {
class Node;
}

namespace GameCB {
namespace parts {

// New autoreleased objects, or null for none (the table then shows nothing of that kind).
// The own player bar with the Versus counters.
CLayerPlayerInfo* MakePlayerBar(CSKScene* scene);
// The bar's counters: hands played against the next hands threshold, wins in a row against the next combo
// threshold (below 0: none). A bar without them shows nothing more.
void BarCounters(CLayerPlayerInfo* bar, int played, int nextBout, int comboWins, int nextCombo);

// The three-seat result dialog of the room.
CDlgGameResult* MakeResultDialog(tagROOM_INFO* room);
// The seats by view and the hand's result.
void ResultFill(CDlgGameResult* dialog, tagPLAYER_INFO* seats, const tagGAME_WIN_RESULT* result);

// The period ranking: the rank rewards of the room level, the rows of the reply, the seconds to the award.
CTopLayer* MakeRankDialog();
void RankRewards(CTopLayer* dialog, tagREWARD_ITEM* rows, int n);
void RankRows(CTopLayer* dialog, tagRANK_INFO* rows, int n);
void RankSeconds(CTopLayer* dialog, int seconds);

// The award panel of a period (notEnough: the panel of too few players).
eng::Node* MakeAwardPanel(tagCALC_REWARD* award, tagROOM_INFO* room, bool notEnough);

}  // namespace parts
}  // namespace GameCB
