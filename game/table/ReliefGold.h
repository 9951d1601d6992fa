// The relief-gold rule and the tip that announces a granted relief, shared by every scene base that
// tops a player's gold up (the live table's and the legacy stack's).
#pragma once

#include "game/table/GameRecords.h"

namespace eng {
class Node;
}
class CCommonTip;

namespace table {

// 1 when relief is due: the user's gold (the session's wealth) is strictly below the threshold and the
// reliefs had today (used) are below the daily number; otherwise, and without a rule, 0.
int ReliefDue(int used, const tagHELP_INFO* rule);
// 0 unless value < limit (the gold is then not looked at); otherwise ReliefDue(used, rule).
int ReliefDue(int value, int limit, int used, const tagHELP_INFO* rule);
// Records "event:Subsidy" and adds to parent a 2 s common tip reading "小钹为您补满了" + the amount +
// the gold icon + ",游戏愉快哦"; answers the tip (null when it could not be made or there is no parent).
CCommonTip* ShowReliefTip(eng::Node* parent, int amount, int zOrder);

}  // namespace table
