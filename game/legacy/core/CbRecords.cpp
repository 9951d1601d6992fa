/*
 * Gives the request id for a slot from a table whose rows stand in CbSlot order, so a slot
 * inserted or moved there needs its row moved here too.
 */
#include "game/legacy/core/CbRecords.h"

namespace legacy {

int SlotRequest(int slot) {
    static const int kRequests[kSlotCount] = {
        table::kMsgPulse,
        GameCB::cb::kMsgRoomList,
        GameCB::cb::kMsgRoomList,
        kMsgRankScore,
        GameCB::cb::kMsgBuyPotion,
        table::kMsgLogin,
        table::kMsgCoachList,
        GameCB::cb::kMsgEnterRoom,
        GameCB::cb::kMsgLeaveRoom,
        GameCB::cb::kMsgEnterGame,
        table::kMsgAuction,
        table::kMsgRob,
        table::kMsgThrow,
        table::kMsgLogout,
        0,
        0,
        table::kMsgWealth,
        table::kMsgHelpGold,
        GameCB::cb::kMsgRewardTable,
        GameCB::cb::kMsgRanking,
    };
    // The range test guards the index: -1 or 20 gives 0 without touching the table.
    return slot >= 0 && slot < kSlotCount ? kRequests[slot] : 0;
}

}  // namespace legacy
