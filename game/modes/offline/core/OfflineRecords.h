// The records only offline play sends (player, start and result), with their layouts fixed; the bids,
// robs, plays and passes travel in the card table's own records (game/table/GameRecords.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/rules/CSKTable.h"
#include "game/rules/CoachInfo.h"

namespace GameOffline {

// Fixes the byte layout of the player, start and result records. CGameTable fills the last two
// from its state and copies them out as raw bytes, so field order and sizes are part of the
// format. The assertions at the end stop the build if a field moves; the Reserved members hold the
// gaps open.
struct tagPLAYER_INFO {
    int UserID;  // 1 local player, -1..-5 built-in opponents
    char Name[32];
    int AvatarID;
    char Reserved1[8];
    int Voice;  // 0 male, 1 female
    int WorthTitle;
    char Reserved2[8];
    int Hundred;  // 100 in the local record, not read
    int MaxRankScore;
    int Chair;
    int Played;
    int Won;
    int RankScore;
    // Wins in a row; a lost hand sets it back to 0.
    int ComboWins;
    char Reserved3[4];
    int HP;
    int RP;
    char Reserved4[4];
};

struct tagGAME_START_INFO {
    int BaseScore;
    int CurrentChair;
    int Status;
    int CardCount;
    // Holds 17 cards at the start; the remaining places are -1.
    int Cards[kMaxHandCards];
    int LuckCard;  // -1 = none
};

// The table zeroes the whole record before filling it, so the reserved bytes go out as 0.
struct tagGAME_WIN_RESULT {
    int EndReason;
    int Banker;
    uint8_t BankerWon;
    char Reserved1[3];
    int BidScore;
    uint8_t LocalIsBanker;
    uint8_t Spring;
    char Reserved2[2];
    int Bombs;
    // The local chair's gain or loss, already doubled if it is the banker.
    int ScoreChange;
    // Cards still in hand at the end, by chair, padded with -1.
    int Cards[3][kMaxHandCards];
};

// A player record followed by the 224 bytes of tagCOACH_INFO.
constexpr int OFFLINE_START_REQUEST = 108 + 224;
// The start record plus one player record per chair, 424 bytes.
constexpr int OFFLINE_START_PUSH = 100 + 3 * 108;
// The result plus a single player record, 376 bytes.
constexpr int OFFLINE_WIN_PUSH = 268 + 108;

static_assert(sizeof(tagPLAYER_INFO) == 108, "player record");
static_assert(offsetof(tagPLAYER_INFO, Name) == 4, "player layout");
static_assert(offsetof(tagPLAYER_INFO, AvatarID) == 36, "player layout");
static_assert(offsetof(tagPLAYER_INFO, Voice) == 48, "player layout");
static_assert(offsetof(tagPLAYER_INFO, WorthTitle) == 52, "player layout");
// OnStartGame clears the first 64 bytes of an opponent's record and relies on this boundary.
static_assert(offsetof(tagPLAYER_INFO, Hundred) == 64, "player layout");
static_assert(offsetof(tagPLAYER_INFO, MaxRankScore) == 68, "player layout");
static_assert(offsetof(tagPLAYER_INFO, Chair) == 72, "player layout");
static_assert(offsetof(tagPLAYER_INFO, Played) == 76, "player layout");
static_assert(offsetof(tagPLAYER_INFO, Won) == 80, "player layout");
static_assert(offsetof(tagPLAYER_INFO, RankScore) == 84, "player layout");
static_assert(offsetof(tagPLAYER_INFO, ComboWins) == 88, "player layout");
static_assert(offsetof(tagPLAYER_INFO, HP) == 96, "player layout");
static_assert(offsetof(tagPLAYER_INFO, RP) == 100, "player layout");
static_assert(sizeof(tagGAME_START_INFO) == 100, "start record");
static_assert(offsetof(tagGAME_START_INFO, CardCount) == 12, "start layout");
static_assert(offsetof(tagGAME_START_INFO, Cards) == 16, "start layout");
static_assert(offsetof(tagGAME_START_INFO, LuckCard) == 96, "start layout");
static_assert(sizeof(tagGAME_WIN_RESULT) == 268, "result record");
static_assert(offsetof(tagGAME_WIN_RESULT, BankerWon) == 8, "result layout");
static_assert(offsetof(tagGAME_WIN_RESULT, BidScore) == 12, "result layout");
static_assert(offsetof(tagGAME_WIN_RESULT, LocalIsBanker) == 16, "result layout");
static_assert(offsetof(tagGAME_WIN_RESULT, Spring) == 17, "result layout");
static_assert(offsetof(tagGAME_WIN_RESULT, Bombs) == 20, "result layout");
static_assert(offsetof(tagGAME_WIN_RESULT, ScoreChange) == 24, "result layout");
static_assert(offsetof(tagGAME_WIN_RESULT, Cards) == 28, "result layout");
static_assert(OFFLINE_START_REQUEST == sizeof(tagPLAYER_INFO) + sizeof(tagCOACH_INFO), "start request body");

}  // namespace GameOffline
