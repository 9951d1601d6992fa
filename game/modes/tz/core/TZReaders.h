// Checked readers of the Challenge server's replies and pushes: each reads its records within the bytes it
// is given and answers them filled, or refuses them with one log line.
#pragma once

#include <vector>

#include "game/modes/tz/core/TZRecords.h"
#include "game/session/SessionTypes.h"

namespace GameTZ {

// The room login reply, in the order it travels.
struct LoginReply {
    tagROOM_INFO room{};
    tagPLAYER_INFO player{};  // as the server sent it (the bout is not counted here)
    bool hasCoach = false;    // the player's coach id is above 0: its record follows the player's
    tagCOACH_INFO coach{};
    std::vector<tagLEVEL_INFO> levels;
    std::vector<tagGAME_CLEAR_REWARD_INFO> clears;
    std::vector<tagSKILL_BASE_INFO> skills;  // the first kMaxSkillBases, in arrival order
};

// The coach list reply: the coach places and the first kMaxCoaches coaches.
struct CoachListReply {
    int unlocked = 0;
    int total = 0;
    std::vector<tagCOACH_INFO> coaches;
};

// A ranking reply: the first kMaxRankRows rows, and the seconds until payment where the reply has them.
struct RankRowsReply {
    int seconds = 0;
    std::vector<tagRANK_INFO> rows;
};

// A reward-band reply: the first kMaxRankRewards bands, and the seconds until payment where it has them.
struct RankBandsReply {
    int seconds = 0;
    std::vector<tagRANK_REWARD> bands;
};

// The start of a hand (result 210200): the start record and the three players by chair.
struct StartReply {
    tagGAME_START_INFO start{};
    tagPLAYER_INFO players[3] = {};
};

// A running hand after a reconnection (result 210210): the snapshot and the three players by chair.
struct RestoreReply {
    tagGAME_TABLE_INFO table{};
    tagPLAYER_INFO players[3] = {};
};

// The end of a hand: the result, the own player record, and the box and the clear reward when the result
// flags them (zero otherwise).
struct ResultPush {
    tagGAME_WIN_RESULT result{};
    tagPLAYER_INFO player{};
    bool hasBox = false;
    tagREWARD_BOX box{};
    bool hasClear = false;
    tagCLEAR_REWARD clear{};
};

// The skill reply: its head and what the skill's tail carries (-1 / 0 where the skill has none).
struct SkillReply {
    tagUSE_SKILL head{};
    int bottom[3] = {-1, -1, -1};  // skill 4: the bottom cards
    int handCount = 0;             // skill 4: the new own hand
    int hand[kMaxHandCards] = {};
    int newCard = -1;  // skill 5: the card received for the chosen one
};

// A push whose body is not read (rank rewards paid, the time-out).
struct Unread {};

// Every reader answers false, with a log line saying why, when the body is not whole, is longer than its
// layout and its counts declare, holds a count below 0 or beyond the body, or names a chair outside 0..2 or
// a card outside 0..53 (-1 where a place may be empty); likewise when a chance or player record counts days
// that are not a number or beyond tz::kMaxDays either way, or a player record's bout is the top of int
// while a hand runs (the client counts one more). out is then left as it was. Lists keep the first
// records up to their holder's capacity and read over the rest. Text fields come NUL-terminated.
bool ReadLogin(const void* body, int len, LoginReply& out);
bool ReadCoachList(const void* body, int len, CoachListReply& out);
// int n, then n skill records; the first kMaxSkillInfos are kept.
bool ReadSkillList(const void* body, int len, std::vector<tagSKILL_INFO>& out);
// int n, n rows, then, withSeconds (tabs 0 and 1), the seconds until payment.
bool ReadRankRows(const void* body, int len, bool withSeconds, RankRowsReply& out);
// secondsFirst (tabs 2 and 3): the seconds until payment, then the bands; otherwise the bands alone.
bool ReadRankBands(const void* body, int len, bool secondsFirst, RankBandsReply& out);
bool ReadChance(const void* body, int len, tagREFRESH_RESETCOUNT& out);
bool ReadStart(const void* body, int len, StartReply& out);
bool ReadRestore(const void* body, int len, RestoreReply& out);
// Exactly the result and the player record, plus the box and the clear reward the result flags.
bool ReadResult(const void* body, int len, ResultPush& out);
// The 28-byte head at least, up to tz::kSkillBound; skills 1 and 5 name a card; skill 4 needs its
// whole tail (three bottom cards, a count 0..20 and its cards), skill 5 the card received.
bool ReadSkillReply(const void* body, int len, SkillReply& out);
// A run of 12-byte offers; the first kMaxOffers are kept.
bool ReadOffers(const void* body, int len, std::vector<tagDRUG_INFO_TZ>& out);
// The purchase's 16 bytes at least, up to tz::kBoughtBound.
bool ReadBought(const void* body, int len, tagBUY_DRUG& out);
bool ReadHeal(const void* body, int len, tagHP_HEAL& out);
// The wealth totals after the clear reward is claimed.
bool ReadClearWealth(const void* body, int len, tagWEALTH& out);
// The reply to the start of the bidding: the chair that bids first.
bool ReadFirstBidder(const void* body, int len, int& chair);
// Accepts any body.
bool ReadUnread(const void* body, int len, Unread& out);

}  // namespace GameTZ
