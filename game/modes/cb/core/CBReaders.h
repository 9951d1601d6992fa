// Checked readers of the Versus server's replies and pushes: each reads its records within the bytes it is
// given and answers them filled, or refuses them with one log line.
#pragma once

#include <vector>

#include "game/modes/cb/core/CBRecords.h"

namespace GameCB {

// The room login reply: the relief rule, the own record, its coach when it names one, and the rest seconds
// still to run when the player is seated in a game and the server sent them.
struct LoginReply {
    tagHELP_INFO help{};
    tagPLAYER_INFO player{};
    bool hasCoach = false;  // the player's coach id is above 0: its record follows the player's
    tagCOACH_INFO coach{};
    bool hasRest = false;  // seated, with the word of rest seconds; without it they stay as they were
    int restSeconds = 0;
};

// The coach list: the coach places and the first kMaxCoaches coaches.
struct CoachListReply {
    int capacity = 0;
    int maxCapacity = 0;
    std::vector<tagCOACH_INFO> coaches;
};

// The reward table of one level: every row of every group, stored under the level of the last row.
struct RewardTableReply {
    int level = 0;
    std::vector<tagREWARD_ITEM> rows;
};

// The start push: the three players and their coaches by chair, and the start record.
struct StartPush {
    tagPLAYER_INFO players[3] = {};
    tagCOACH_INFO coaches[3] = {};
    tagGAME_START_INFO start{};
};

// The snapshot of a running hand (the start's result 210210), with the players and coaches by chair.
struct RestoreReply {
    tagGAME_TABLE_INFO table{};
    tagPLAYER_INFO players[3] = {};
    tagCOACH_INFO coaches[3] = {};
};

// Every reader answers false, with a log line saying why, when the body is not whole, is longer than its
// layout and its counts declare (or than the bound of a record the server may lengthen), holds a count
// below 0 or beyond the body, a chair outside 0..2 or a card outside 0..53 (-1 where a place may be
// empty). out is then left as it was. Lists keep their first records up to their holder's capacity and read
// over the rest. Text fields come NUL-terminated.
//
// The rule and the player, the coach when the player names one, then one word when the player is seated
// (cb::kPlayerSeated) and only then.
bool ReadLogin(const void* body, int len, LoginReply& out);
// Rooms back to back up to the end; the first kMaxRoomsRead are read, those whose open flags are 0 or less
// left out. Sorting and cutting to kMaxRooms are the room data's.
bool ReadRoomList(const void* body, int len, std::vector<tagROOM_INFO>& out);
// The same rooms, closed ones included (the older table lists every room it is sent).
bool ReadRooms(const void* body, int len, std::vector<tagROOM_INFO>& out);
// An unread word, the coach capacity and its most, int n and n coaches.
bool ReadCoachList(const void* body, int len, CoachListReply& out);
// Groups up to the end of the body, each an unread word, int n and n rows; the rows in arrival order.
bool ReadRewardTable(const void* body, int len, RewardTableReply& out);
// cb::kEnterRoomWire bytes at least, up to kEnterRoomBound.
bool ReadEnterRoom(const void* body, int len, tagS_ENTER_ROOM& out);
// Ranking rows back to back up to the end; the first kMaxRankRows are kept.
bool ReadRanking(const void* body, int len, std::vector<tagRANK_INFO>& out);
// Exactly cb::kStartPush bytes; the players sit at chairs 0..2, the turn at a chair.
bool ReadStart(const void* body, int len, StartPush& out);
// Exactly cb::kRestoreReply bytes; no chair holds more than a hand of the deck's cards.
bool ReadRestore(const void* body, int len, RestoreReply& out);
// cb::kResultWire bytes at least, up to kResultBound.
bool ReadResult(const void* body, int len, tagGAME_WIN_RESULT& out);
// The award and the too-few-players notice alike: cb::kAwardWire bytes at least, up to kAwardBound.
bool ReadAward(const void* body, int len, tagCALC_REWARD& out);
// Exactly the reason's word.
bool ReadRoomClose(const void* body, int len, int& reason);
// Exactly one relief reply.
bool ReadRelief(const void* body, int len, tagADD_HELP_GOLD& out);
// The new stamina after a potion: its first word, cb::kPotionBoughtWire bytes at least, up to
// kPotionBoughtBound.
bool ReadPotionBought(const void* body, int len, int& hp);

}  // namespace GameCB
