// Checked readers of the League server's replies and pushes: each reads its records within the bytes it is
// given and answers them filled, or refuses them with one log line.
#pragma once

#include <vector>

#include "game/modes/ls/core/LSRecords.h"
#include "game/session/SessionTypes.h"

namespace GameLS {

// What the League reads after the room base's own login handling: the own record, its coach when it names
// one, and a word that is dropped.
struct LoginReply {
    tagPLAYER_INFO player{};
    bool hasCoach = false;  // the player's coach id is above 0: its record follows the player's
    tagCOACH_INFO coach{};
};

// The coach list: the coach places and the first kMaxCoaches coaches.
struct CoachListReply {
    int unlocked = 0;
    int total = 0;
    std::vector<tagCOACH_INFO> coaches;
};

// The league info: the server's date-time, then either no season (no block) or the last season block and
// the first kMaxMatches matches in arrival order, their status slots cleared.
struct LeagueInfoReply {
    long long serverTime = 0;
    bool seasonOver = false;
    tagLEAGUE_INFO league{};
    std::vector<tagMATCH_INFO> matches;
};

// The start push: the three players and their coaches by chair, and the start record.
struct StartPush {
    tagPLAYER_INFO players[3] = {};
    tagCOACH_INFO coaches[3] = {};
    tagGAME_START_INFO start{};
};

// The snapshot of a running game (the start's result 210210), with the players and coaches by chair.
struct RestoreReply {
    tagGAME_TABLE_INFO table{};
    tagPLAYER_INFO players[3] = {};
    tagCOACH_INFO coaches[3] = {};
};

// A reply whose body is not read.
struct Unread {};

// Every reader answers false, with a log line saying why, when the body is not whole, is longer than its
// layout and its counts declare (or than the bound of a record the server may lengthen), holds a count
// below 0 or beyond the body, a string longer than what is left, a chair outside 0..2 or a card outside
// 0..53 (-1 where a place may be empty). out is then left as it was. Lists keep their first records up to
// their holder's capacity and read over the rest. Text fields come NUL-terminated.
//
// Exactly GameLS::ls::kLoginTail bytes, or kLoginTailCoach when the player names a coach.
bool ReadLogin(const void* body, int len, LoginReply& out);
// An unread word, the unlocked and the total coach places, int n and n coaches.
bool ReadCoachList(const void* body, int len, CoachListReply& out);
// The date-time, int n blocks (0: the season is over and nothing more is read), n blocks, int m, m
// matches.
bool ReadLeagueInfo(const void* body, int len, LeagueInfoReply& out);
// Groups up to the end of the body, each an unread word, int n and n rows; the rows in arrival order.
bool ReadRewardTable(const void* body, int len, std::vector<tagREWARD_ITEM>& out);
// GameLS::ls::kEnterMatchWire bytes at least, up to kEnterMatchBound.
bool ReadEnterMatch(const void* body, int len, tagS_ENTER_MATCH& out);
// Exactly GameLS::ls::kStartPush bytes; the players sit at chairs 0..2, the turn at a chair.
bool ReadStart(const void* body, int len, StartPush& out);
// Exactly GameLS::ls::kRestoreReply bytes; no chair holds more than a hand of the deck's cards.
bool ReadRestore(const void* body, int len, RestoreReply& out);
// GameLS::ls::kResultWire bytes at least, up to kResultBound.
bool ReadResult(const void* body, int len, tagGAME_WIN_RESULT& out);
bool ReadLiveRank(const void* body, int len, tagS_GET_USER_RANK& out);
bool ReadRankReward(const void* body, int len, tagLS_RANK_REWARD& out);
// User rows back to back up to the end; the first kMaxUserRankRows are kept.
bool ReadUserRanks(const void* body, int len, std::vector<tagGAME_USER_RANK>& out);
// The own club's row, int n and n rows: the own club first, then the first kMaxClubRankRows others.
bool ReadClubRanks(const void* body, int len, std::vector<tagGAME_CLUB_RANK>& out);
// int n, then n cards {word 0; int length and that many bytes of name; words 1..5}.
bool ReadGoodsList(const void* body, int len, std::vector<tagGOODS_PARAM>& out);
// int n, then n owned cards {count; goods code; int length and that many bytes of name}.
bool ReadUserGoods(const void* body, int len, std::vector<tagUSER_GOODS>& out);
// The wealth after a card was bought.
bool ReadBoughtWealth(const void* body, int len, tagWEALTH& out);
// The new stamina after a potion: its first word, GameLS::ls::kPotionBoughtWire bytes at least, up to
// kPotionBoughtBound.
bool ReadPotionBought(const void* body, int len, int& hp);
// Accepts any body.
bool ReadUnread(const void* body, int len, Unread& out);

}  // namespace GameLS
