// The legacy contest stack's records: the Versus records under their legacy names (one layout, pinned in
// game/modes/cb), the few ids and sizes the legacy reads beyond the Versus, its request slots, and its own
// in-memory records.
#pragma once

#include <vector>

#include "game/modes/cb/core/CBReaders.h"
#include "game/modes/cb/core/CBRecords.h"
#include "game/session/SessionTypes.h"
#include "game/table/GameRecords.h"

// The legacy names of the Versus records: the same layouts, never copies.
using ZP_ROOM_INFO = GameCB::tagROOM_INFO;
using ZP_SOLOPLAYER = GameCB::tagPLAYER_INFO;
using ZP_HELP_INFO = tagHELP_INFO;
using ZP_CALC_REWARD = GameCB::tagCALC_REWARD;
using ZP_REWARD_ITEM = GameCB::tagREWARD_ITEM;
using ZP_RANK_INFO = GameCB::tagRANK_INFO;

namespace legacy {

// The one id the legacy asks for that the Versus does not: the own rank score.
enum : int { kMsgRankScore = 600095 };

// The request slots: each names one request of the stack, and a reply goes to its slot's handler.
enum CbSlot : int {
    kSlotPulse = 0,         // 500005, not awaited
    kSlotRoomList = 1,      // 600080 from the room
    kSlotRoomRefresh = 2,   // 600080 from the table and the rest scene
    kSlotRankScore = 3,     // 600095
    kSlotBuyPotion = 4,     // 600100
    kSlotLogin = 5,         // 500015
    kSlotCoachList = 6,     // 500105
    kSlotEnterRoom = 7,     // 600020
    kSlotLeaveRoom = 8,     // 600025
    kSlotEnterGame = 9,     // 600030
    kSlotBid = 10,          // 221070
    kSlotRob = 11,          // 222010
    kSlotPlay = 12,         // 221080 and 223000
    kSlotLogout = 13,       // 500020
    kSlotTableLogout = 14,  // a reply handled, no request sends it
    kSlotRoomTalents = 15,  // a reply handled, no request sends it
    kSlotWealth = 16,       // 500100
    kSlotHelpGold = 17,     // 600140
    kSlotRewardTable = 18,  // 600085
    kSlotRanking = 19,      // 600045
    kSlotCount = 20,
};

// Sizes the legacy reads beyond the Versus readers.
constexpr int kRankScoreLeast = 16;   // the rank-score reply holds its score at +12
constexpr int kHandResultWire = 752;  // the Versus result and each chair's card count at +740
constexpr int kStartPlayers = 3;      // the start push's n at +8 of its head
constexpr int kPlayBody = 300;        // a play request's body; (55 + n) words of it are sent
constexpr int kPlayWords = 55;

// The end of a hand as the legacy reads it: the Versus record and the cards each chair kept.
struct CbHandResult {
    GameCB::tagGAME_WIN_RESULT result{};
    int cardCounts[3] = {};
};

// One group of the reward table: kind 1 combo wins, 8 bouts reached, 16 rank, 64 potions.
enum : int { kRewardCombo = 1, kRewardBout = 8, kRewardRank = 16, kRewardPotion = 64 };
struct MY_ReWardTable {
    int kind = 0;
    int count = 0;
    int unused = 0;
    std::vector<ZP_REWARD_ITEM> rows;
};

// One queued request: the front of the queue is the request in flight.
struct MYREQUEST {
    int slot = 0;
    int unused1[2] = {};
    int requestId = 0;
    int unused2[4] = {};
    int length = 0;
    std::vector<char> body;  // empty when the length is 0
};

// The request id a slot sends (0 for the two slots nothing sends, and for a number outside 0..19).
int SlotRequest(int slot);

}  // namespace legacy
