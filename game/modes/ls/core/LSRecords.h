// The League's wire records and the records it builds from the web service, with their layouts pinned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/rules/CSKTable.h"
#include "game/rules/CoachInfo.h"
#include "game/session/SessionTypes.h"
#include "game/table/GameRecords.h"

// Each wire record travels as raw bytes: every field sits at its natural alignment and the checks at the
// end prove that none holds padding, so the struct layout is the wire layout. Reserved bytes are not read.
namespace GameLS {

// The League's own ids, results, flags and record sizes; what the table and every mode share is
// game/table/GameRecords.h's.
namespace ls {

enum : int {
    kMsgLeagueInfo = 800080,
    kMsgRewardTable = 800085,
    kMsgEnterMatch = 800020,
    kMsgEnterGame = 800030,
    kMsgLeaveMatch = 800025,
    kMsgUserRanks = 800045,
    kMsgClubRanks = 800145,
    kMsgGoodsList = 500210,
    kMsgUserGoods = 500195,
    kMsgBuyGoods = 500200,
    kMsgUseGoods = 500205,
    kMsgBuyPotion = 800100,
    kMsgLiveRank = 800095,  // asked with wait id 0; the server answers with the push of that id

    kPushStart = 211028,
    kPushResult = table::kPushWin,
    kPushRankReward = 800090,
    kPushLiveRank = kMsgLiveRank,
};

enum : int {
    kWaitLeagueInfo = 3000,
    kWaitRewardTable = 3001,
    kWaitEnterMatch = 3002,
    kWaitBuyPotion = 4006,
    kWaitEnterGame = 5000,
    kWaitLeaveMatch = 5001,
    kWaitUserRanks = 5002,
    kWaitClubRanks = 5003,
    kWaitGoodsList = 5004,
    kWaitUserGoods = 5005,
    kWaitBuyGoods = 5006,
    kWaitUseGoods = 5007,
};

// Results besides the start's: too little stamina for a game, and the refusal the room and the table give
// themselves when the player may not leave (never sent by the server).
enum : int {
    kResultLowStamina = 500555,
    kResultInGame = 500525,
};

// The player record's flags: in a match, taking part in the running game, entered a game not started yet.
constexpr int kPlayerInMatch = 0x2000;
constexpr int kPlayerInGame = 0x4000;
constexpr int kPlayerEntered = 0x8000;
// A chair's flags in the snapshot: on auto-play, marked off line.
constexpr int kChairComputer = 0x10;
constexpr int kChairOffline = 0x08;
// The snapshot's phase bits are the table's status bits (kStatusBidding, kStatusPlaying, kStatusRobbing).

constexpr int kPlayerWire = 152;
constexpr int kMatchWire = 252;
constexpr int kLeagueWire = 184;
constexpr int kRewardItemWire = 64;
constexpr int kEnterMatchWire = 56;  // at least; more is accepted up to the bound
constexpr int kEnterMatchBound = 256;
constexpr int kStartWire = 240;
constexpr int kTableWire = 3364;
constexpr int kResultWire = 888;  // words up to the match rank at least; more up to the bound
constexpr int kResultBound = 2048;
constexpr int kLiveRankWire = 188;
constexpr int kClubRankWire = 48;
constexpr int kUserRankWire = 80;
constexpr int kRankRewardWire = 84;
constexpr int kCoachWire = 224;
constexpr int kWealthWire = 44;
constexpr int kPotionBoughtWire = 4;  // the new stamina first; more is accepted up to the bound
constexpr int kPotionBoughtBound = 64;
constexpr int kStartHead = 64;
constexpr int kRestoreHead = 60;
constexpr int kLoginTail = kPlayerWire + 4;                    // 156: the player and a word
constexpr int kLoginTailCoach = kPlayerWire + kCoachWire + 4;  // 380: with the coach's record
constexpr int kStartPush = kStartHead + 3 * kPlayerWire + 3 * kCoachWire + kStartWire;       // 1432
constexpr int kRestoreReply = kTableWire + kRestoreHead + 3 * kPlayerWire + 3 * kCoachWire;  // 4552

}  // namespace ls

// What the League's holders keep of a list; records past these are read over and left out.
constexpr int kMaxMatches = 100;
constexpr int kMaxUserRankRows = 200;  // an in-match user ranking
constexpr int kMaxClubRankRows = 100;  // an in-match club ranking, besides the own club
constexpr int kMaxGoods = 100;
constexpr int kMaxUserGoods = 100;
constexpr int kMaxRankRows = 101;  // a season or match ranking as the dialogs keep it
constexpr int kMaxRewardRows = 100;
constexpr int kMaxCoaches = 100;
constexpr int kTalentSlots = 7;

// Kinds of a reward table row.
enum : int {
    kRewardRank = 1,
    kRewardBase = 4,
    kRewardPotion = 64,
    kRewardClubTitle = 1024,
};

// A date-time whose decimal digits read yyyyMMddHHmmss, carried as a 64-bit integer at a 4-byte boundary
// (the records place it so), hence in two halves.
struct tagDATE_TIME {
    uint32_t Low;
    int32_t High;

    long long Get() const {
        return static_cast<long long>((static_cast<uint64_t>(static_cast<uint32_t>(High)) << 32) | Low);
    }
    void Set(long long v) {
        Low = static_cast<uint32_t>(static_cast<uint64_t>(v));
        High = static_cast<int32_t>(static_cast<uint64_t>(v) >> 32);
    }
};

// One player: the own record of the room, the three of a start and of a snapshot.
struct tagPLAYER_INFO {
    int UserID;
    char NickName[32];  // GBK
    int AvatarID;
    int ClubID;  // 0 no club
    int Level;
    int Voice;  // the seat's sound set
    int WorthTitle;
    char Reserved1[8];
    int MatchID;  // the match the player is in
    int RankScore;
    int HP;
    int RP;
    int WinCount;  // games won in this match
    int Copied84;  // the next four come from the enter-match reply and are carried unread
    int Copied88;
    int Status;     // GameLS::ls::kPlayerInMatch, kPlayerInGame, kPlayerEntered
    int GameCount;  // games played in this match
    int Copied100;
    int ComboWins;
    int Reserved2;
    int Copied112;
    int CoachID;  // 0 none; above 0 the room login reply carries its record
    char Reserved3[12];
    int Chair;
    char Reserved4[16];
};

// One scheduled match.
struct tagMATCH_INFO {
    char Reserved1[8];
    int HandHP;  // stamina one game costs
    int Reserved2;
    int MaxHP;
    char Reserved3[16];
    int RankGames;  // games to play to enter the match ranking
    char Reserved4[20];
    int MatchID;  // 0 no match
    int RewardGroup;
    char Reserved5[144];
    tagDATE_TIME Start;
    tagDATE_TIME End;
    int Status;  // the client's own copies keep GetMatchStatus here
    char Reserved6[20];
};

// The season.
struct tagLEAGUE_INFO {
    int Running;  // non-zero while a season runs
    char Reserved1[152];
    tagDATE_TIME SeasonEnd;
    int Reserved2;
    int SeasonNumber;
    char Reserved3[12];
};

// One row of the reward table; the amounts are the shared reward layout's.
struct tagREWARD_ITEM {
    int Kind;     // kRewardRank, kRewardBase, kRewardPotion, kRewardClubTitle
    int Group;    // the reward group a match names
    int Param;    // rank: the last rank of the row; base: games to play; potion: the price; club title: the
                  // rank
    int SubKind;  // potion: the offer (shown as its stamina); club title: the title 1..5
    int Diamond;
    int Gold;
    int Medal;
    int Exp;
    int Price;  // worth
    int TeleFee;
    int Coach;  // above 0: a random coach
    int Point;
    char Reserved[16];
};

// The reply to entering a match (at least these bytes).
struct tagS_ENTER_MATCH {
    int Reserved;
    int MatchID;
    int ClubID;
    int CoachID;
    int RankScore;
    int HP;
    int RP;
    int ComboWins;
    int Copied112;  // into the player record's field of that name
    int Copied100;
    int GameCount;
    int WinCount;
    int Copied88;
    int Copied84;
};

// The last block of the start push.
struct tagGAME_START_INFO {
    char Reserved1[8];
    int BaseScore;
    char Reserved2[12];
    int TurnChair;
    int Reserved3;
    int BidTime;  // seconds of a bid or rob, of the banker's first play, of every other play
    int FirstPlayTime;
    int PlayTime;
    int Reserved4;
    int Cards[kMaxHandCards];  // the own hand, -1 in empty places
    char Reserved5[84];
    int RP;
    int HP;
    int LuckCard;  // -1 no roll
    char Reserved6[16];
};

// One card of the snapshot's deck.
struct tagDECK_CARD {
    int CardID;
    char Reserved1[12];
    int State;  // kCardInHand
    int Owner;  // the chair holding it
    int Reserved2;
};
constexpr int kCardInHand = 2;

// One chair's block at the snapshot's end: the own chair's talent slots flash on a word of 1 or more.
struct tagSEAT_TALENTS {
    char Reserved1[16];
    int Flash[kTalentSlots];
    char Reserved2[44];
};

// The snapshot of a running game after a reconnection.
struct tagGAME_TABLE_INFO {
    char Reserved1[8];
    int BaseScore;
    char Reserved2[8];
    int BankerChair;  // -1 none yet
    int TurnChair;
    int Status;  // the table's status bits
    int BidTime;
    int FirstPlayTime;
    int PlayTime;
    int Reserved3;
    int Cards[kMaxHandCards];  // the own hand
    int Bid;
    int Reserved4;
    int BottomCards[3];
    char Reserved5[72];
    int LuckCard;
    int ClockLeft;  // below 1: the phase's full clock
    char Reserved6[12];
    int LastChair;  // -1 none
    tagUNITE_TYPE LastPlay;
    char Reserved7[8];
    int ChairFlags[3];  // GameLS::ls::kChairComputer, kChairOffline
    char Reserved8[20];
    tagDECK_CARD Deck[54];
    int Reserved9;
    int Doublings;  // the shown multiplier is 2 to this power
    char Reserved10[1008];
    tagSEAT_TALENTS Seats[3];
    char Reserved11[16];
};

// The end of a game, read as words; arrays of eight are by chair. The sums the table shows of them are
// CTableStateEx's.
struct tagGAME_WIN_RESULT {
    int Reserved1[4];
    int BankerChair;
    int Reserved2[19];
    int RankScore[8];  // before the game
    int HP[8];         // before the game
    int RP[8];         // before the game
    int Score[8];      // of this game; above 0 the chair won
    int HPChange[8];
    int RPChange[8];
    int Reserved3[8];
    int ComboWins[8];  // before the game
    int Reserved4[8];
    int ComboChange[8];
    int Reserved5[8];
    int RankBonus[8];  // added to the score into the rank score
    int Reserved6[5];
    int Cards[3][kMaxHandCards];  // each chair's cards left
    int Reserved7[36];
    int MatchRank;  // the player's rank in the match, 0-based; -1 none
};

// One club's standing in a match.
struct tagGAME_CLUB_RANK {
    int ClubID;
    int Rank;  // 0-based; below 0 none
    int Reserved;
    int ClubPoint;
    char Name[32];  // GBK
};

// The live rank push.
struct tagS_GET_USER_RANK {
    char Reserved1[16];
    int ClubRank;                // the player's rank in the club, 0-based; below 0 not ranked yet
    int ClubTitle;               // 1..5; another value none
    int Contribution;            // in hundredths
    tagGAME_CLUB_RANK Clubs[3];  // the player's club is the one with its id
    char Reserved2[16];
};

// One user's row of an in-match ranking.
struct tagGAME_USER_RANK {
    int UserID;
    int Score;
    int Rank;           // 0-based
    char NickName[32];  // GBK
    int ClubID;
    int CoachID;  // 0 none
    int CoachAvatarID;
    int CoachQuality;
    int CoachRare;
    char Reserved[16];
};

// The match-end reward push.
struct tagLS_RANK_REWARD {
    int Reserved1;
    int Rank;  // shown as it stands; below 0 not ranked
    int Gold;
    int Medal;
    int Diamond;
    int Price;  // worth
    int Reserved2;
    int Point;
    int TeleFee;
    int CoachID;  // 0 none
    int CoachQuality;
    int CoachRare;
    int CoachAvatarID;
    int Count;  // shown beside its caption
    int RankScore;
    int GameCount;
    int WinCount;
    char Reserved3[16];
};

// A reset card of the goods list: the rank score it sets and the score below which it may be used.
struct tagGOODS_PARAM {
    int Word0;
    int Word1;
    int ResetScore;
    int GoodsCode;
    int Word4;
    int LimitScore;
};

// A card the player owns.
struct tagUSER_GOODS {
    int Count;
    int GoodsCode;
};

// Built from the web service's replies and kept in memory only.
struct tagLEAGUE_REWARD {
    int Index;  // in the reply
    int Param;  // the rank bound
    int Point;
    int Gold;
    int Medal;
    int Price;  // worth
    int TeleFee;
    int Diamond;
};

struct tagLEAGUE_CLUB_RANK {
    int Rank;
    int ClubID;
    int MemberCount;
    int JoinCount;
    int ClubPoint;
    int Trend;
};

struct tagLEAGUE_USER_RANK {
    int Rank;
    int AvatarID;
    char NickName[32];  // UTF-8 as received, at most 31 bytes
    int ClubID;
    int JoinMatchCount;
    int Point;
};

struct tagMATCH_CLUB_RANK {
    int Rank;
    int ClubID;
    int MemberCount;
    int JoinCount;
    int ClubPoint;
};

struct tagMATCH_USER_COACH {
    int CoachID;
    int CoachAvatarID;
    int CoachQuarlity;
    int CoachRare;
};

struct tagMATCH_USER_AWARD {
    int Point;
    int Gold;
    int Medal;
    int CoachTempQuarlity;
    int Price;
    int TeleFee;
    int Diamond;
};

struct tagMATCH_USER_RANK {
    int Rank;
    char NickName[32];  // UTF-8 as received, at most 31 bytes
    int ClubID;
    int Score;
    tagMATCH_USER_COACH Coach;
    tagMATCH_USER_AWARD Award;
};

static_assert(sizeof(tagDATE_TIME) == 8 && alignof(tagDATE_TIME) == 4, "date-time layout");

static_assert(sizeof(tagPLAYER_INFO) == GameLS::ls::kPlayerWire, "player record");
static_assert(offsetof(tagPLAYER_INFO, NickName) == 4 && offsetof(tagPLAYER_INFO, AvatarID) == 36 &&
                  offsetof(tagPLAYER_INFO, ClubID) == 40 && offsetof(tagPLAYER_INFO, Level) == 44 &&
                  offsetof(tagPLAYER_INFO, Voice) == 48 && offsetof(tagPLAYER_INFO, WorthTitle) == 52 &&
                  offsetof(tagPLAYER_INFO, MatchID) == 64 && offsetof(tagPLAYER_INFO, RankScore) == 68 &&
                  offsetof(tagPLAYER_INFO, HP) == 72 && offsetof(tagPLAYER_INFO, RP) == 76,
              "player layout");
static_assert(offsetof(tagPLAYER_INFO, WinCount) == 80 && offsetof(tagPLAYER_INFO, Copied84) == 84 &&
                  offsetof(tagPLAYER_INFO, Copied88) == 88 && offsetof(tagPLAYER_INFO, Status) == 92 &&
                  offsetof(tagPLAYER_INFO, GameCount) == 96 && offsetof(tagPLAYER_INFO, Copied100) == 100 &&
                  offsetof(tagPLAYER_INFO, ComboWins) == 104 && offsetof(tagPLAYER_INFO, Copied112) == 112 &&
                  offsetof(tagPLAYER_INFO, CoachID) == 116 && offsetof(tagPLAYER_INFO, Chair) == 132,
              "player layout");

static_assert(sizeof(tagMATCH_INFO) == GameLS::ls::kMatchWire, "match record");
static_assert(offsetof(tagMATCH_INFO, HandHP) == 8 && offsetof(tagMATCH_INFO, MaxHP) == 16 &&
                  offsetof(tagMATCH_INFO, RankGames) == 36 && offsetof(tagMATCH_INFO, MatchID) == 60 &&
                  offsetof(tagMATCH_INFO, RewardGroup) == 64 && offsetof(tagMATCH_INFO, Start) == 212 &&
                  offsetof(tagMATCH_INFO, End) == 220 && offsetof(tagMATCH_INFO, Status) == 228,
              "match layout");

static_assert(sizeof(tagLEAGUE_INFO) == GameLS::ls::kLeagueWire, "season record");
static_assert(offsetof(tagLEAGUE_INFO, SeasonEnd) == 156 && offsetof(tagLEAGUE_INFO, SeasonNumber) == 168,
              "season layout");

static_assert(sizeof(tagREWARD_ITEM) == GameLS::ls::kRewardItemWire, "reward row");
static_assert(offsetof(tagREWARD_ITEM, Group) == 4 && offsetof(tagREWARD_ITEM, Param) == 8 &&
                  offsetof(tagREWARD_ITEM, SubKind) == 12 && offsetof(tagREWARD_ITEM, Diamond) == 16 &&
                  offsetof(tagREWARD_ITEM, Gold) == 20 && offsetof(tagREWARD_ITEM, Medal) == 24 &&
                  offsetof(tagREWARD_ITEM, Exp) == 28 && offsetof(tagREWARD_ITEM, Price) == 32 &&
                  offsetof(tagREWARD_ITEM, TeleFee) == 36 && offsetof(tagREWARD_ITEM, Coach) == 40 &&
                  offsetof(tagREWARD_ITEM, Point) == 44,
              "reward row layout");

static_assert(sizeof(tagS_ENTER_MATCH) == GameLS::ls::kEnterMatchWire, "enter-match record");
static_assert(offsetof(tagS_ENTER_MATCH, MatchID) == 4 && offsetof(tagS_ENTER_MATCH, ClubID) == 8 &&
                  offsetof(tagS_ENTER_MATCH, CoachID) == 12 && offsetof(tagS_ENTER_MATCH, RankScore) == 16 &&
                  offsetof(tagS_ENTER_MATCH, HP) == 20 && offsetof(tagS_ENTER_MATCH, RP) == 24 &&
                  offsetof(tagS_ENTER_MATCH, ComboWins) == 28 &&
                  offsetof(tagS_ENTER_MATCH, Copied112) == 32 &&
                  offsetof(tagS_ENTER_MATCH, Copied100) == 36 &&
                  offsetof(tagS_ENTER_MATCH, GameCount) == 40 && offsetof(tagS_ENTER_MATCH, WinCount) == 44 &&
                  offsetof(tagS_ENTER_MATCH, Copied88) == 48 && offsetof(tagS_ENTER_MATCH, Copied84) == 52,
              "enter-match layout");

static_assert(sizeof(tagGAME_START_INFO) == GameLS::ls::kStartWire, "start record");
static_assert(offsetof(tagGAME_START_INFO, BaseScore) == 8 && offsetof(tagGAME_START_INFO, TurnChair) == 24 &&
                  offsetof(tagGAME_START_INFO, BidTime) == 32 &&
                  offsetof(tagGAME_START_INFO, FirstPlayTime) == 36 &&
                  offsetof(tagGAME_START_INFO, PlayTime) == 40 && offsetof(tagGAME_START_INFO, Cards) == 48 &&
                  offsetof(tagGAME_START_INFO, RP) == 212 && offsetof(tagGAME_START_INFO, HP) == 216 &&
                  offsetof(tagGAME_START_INFO, LuckCard) == 220,
              "start layout");

static_assert(sizeof(tagDECK_CARD) == 28 && offsetof(tagDECK_CARD, State) == 16 &&
                  offsetof(tagDECK_CARD, Owner) == 20,
              "deck card layout");
static_assert(sizeof(tagSEAT_TALENTS) == 88 && offsetof(tagSEAT_TALENTS, Flash) == 16, "seat talents layout");
static_assert(sizeof(tagGAME_TABLE_INFO) == GameLS::ls::kTableWire, "snapshot record");
static_assert(offsetof(tagGAME_TABLE_INFO, BaseScore) == 8 &&
                  offsetof(tagGAME_TABLE_INFO, BankerChair) == 20 &&
                  offsetof(tagGAME_TABLE_INFO, TurnChair) == 24 &&
                  offsetof(tagGAME_TABLE_INFO, Status) == 28 && offsetof(tagGAME_TABLE_INFO, BidTime) == 32 &&
                  offsetof(tagGAME_TABLE_INFO, FirstPlayTime) == 36 &&
                  offsetof(tagGAME_TABLE_INFO, PlayTime) == 40 && offsetof(tagGAME_TABLE_INFO, Cards) == 48 &&
                  offsetof(tagGAME_TABLE_INFO, Bid) == 128 &&
                  offsetof(tagGAME_TABLE_INFO, BottomCards) == 136,
              "snapshot layout");
static_assert(
    offsetof(tagGAME_TABLE_INFO, LuckCard) == 220 && offsetof(tagGAME_TABLE_INFO, ClockLeft) == 224 &&
        offsetof(tagGAME_TABLE_INFO, LastChair) == 240 && offsetof(tagGAME_TABLE_INFO, LastPlay) == 244 &&
        offsetof(tagGAME_TABLE_INFO, ChairFlags) == 524 && offsetof(tagGAME_TABLE_INFO, Deck) == 556 &&
        offsetof(tagGAME_TABLE_INFO, Deck[1].State) == 572 + 28 &&
        offsetof(tagGAME_TABLE_INFO, Deck[0].Owner) == 576 &&
        offsetof(tagGAME_TABLE_INFO, Doublings) == 2072 && offsetof(tagGAME_TABLE_INFO, Seats) == 3084 &&
        offsetof(tagGAME_TABLE_INFO, Seats[1].Flash) == 3100 + 88,
    "snapshot layout");

static_assert(sizeof(tagGAME_WIN_RESULT) == GameLS::ls::kResultWire, "result words");
static_assert(offsetof(tagGAME_WIN_RESULT, BankerChair) == 4 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, RankScore) == 24 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, HP) == 32 * 4 && offsetof(tagGAME_WIN_RESULT, RP) == 40 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, Score) == 48 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, HPChange) == 56 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, RPChange) == 64 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, ComboWins) == 80 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, ComboChange) == 96 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, RankBonus) == 112 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, Cards) == 125 * 4 &&
                  offsetof(tagGAME_WIN_RESULT, MatchRank) == 221 * 4,
              "result word layout");

static_assert(sizeof(tagGAME_CLUB_RANK) == GameLS::ls::kClubRankWire &&
                  offsetof(tagGAME_CLUB_RANK, Rank) == 4 && offsetof(tagGAME_CLUB_RANK, ClubPoint) == 12 &&
                  offsetof(tagGAME_CLUB_RANK, Name) == 16,
              "club rank layout");
static_assert(sizeof(tagS_GET_USER_RANK) == GameLS::ls::kLiveRankWire &&
                  offsetof(tagS_GET_USER_RANK, ClubRank) == 16 &&
                  offsetof(tagS_GET_USER_RANK, ClubTitle) == 20 &&
                  offsetof(tagS_GET_USER_RANK, Contribution) == 24 &&
                  offsetof(tagS_GET_USER_RANK, Clubs) == 28,
              "live rank layout");
static_assert(sizeof(tagGAME_USER_RANK) == GameLS::ls::kUserRankWire &&
                  offsetof(tagGAME_USER_RANK, Score) == 4 && offsetof(tagGAME_USER_RANK, Rank) == 8 &&
                  offsetof(tagGAME_USER_RANK, NickName) == 12 && offsetof(tagGAME_USER_RANK, ClubID) == 44 &&
                  offsetof(tagGAME_USER_RANK, CoachID) == 48 &&
                  offsetof(tagGAME_USER_RANK, CoachAvatarID) == 52 &&
                  offsetof(tagGAME_USER_RANK, CoachQuality) == 56 &&
                  offsetof(tagGAME_USER_RANK, CoachRare) == 60,
              "user rank layout");
static_assert(sizeof(tagLS_RANK_REWARD) == GameLS::ls::kRankRewardWire &&
                  offsetof(tagLS_RANK_REWARD, Rank) == 4 && offsetof(tagLS_RANK_REWARD, Gold) == 8 &&
                  offsetof(tagLS_RANK_REWARD, Medal) == 12 && offsetof(tagLS_RANK_REWARD, Diamond) == 16 &&
                  offsetof(tagLS_RANK_REWARD, Price) == 20 && offsetof(tagLS_RANK_REWARD, Point) == 28 &&
                  offsetof(tagLS_RANK_REWARD, TeleFee) == 32 && offsetof(tagLS_RANK_REWARD, CoachID) == 36 &&
                  offsetof(tagLS_RANK_REWARD, CoachQuality) == 40 &&
                  offsetof(tagLS_RANK_REWARD, CoachRare) == 44 &&
                  offsetof(tagLS_RANK_REWARD, CoachAvatarID) == 48 &&
                  offsetof(tagLS_RANK_REWARD, Count) == 52 && offsetof(tagLS_RANK_REWARD, RankScore) == 56 &&
                  offsetof(tagLS_RANK_REWARD, GameCount) == 60 && offsetof(tagLS_RANK_REWARD, WinCount) == 64,
              "match-end reward layout");

static_assert(sizeof(tagGOODS_PARAM) == 24 && offsetof(tagGOODS_PARAM, ResetScore) == 8 &&
                  offsetof(tagGOODS_PARAM, GoodsCode) == 12 && offsetof(tagGOODS_PARAM, LimitScore) == 20,
              "goods layout");
static_assert(sizeof(tagUSER_GOODS) == 8 && offsetof(tagUSER_GOODS, GoodsCode) == 4, "owned goods layout");
static_assert(sizeof(tagCOACH_INFO) == GameLS::ls::kCoachWire, "coach record");
static_assert(sizeof(tagWEALTH) == GameLS::ls::kWealthWire, "wealth record");
static_assert(sizeof(tagMATCH_USER_RANK) == 88 && offsetof(tagMATCH_USER_RANK, Coach) == 44 &&
                  offsetof(tagMATCH_USER_RANK, Award) == 60,
              "match user row layout");
static_assert(sizeof(tagLEAGUE_USER_RANK) == 52 && offsetof(tagLEAGUE_USER_RANK, ClubID) == 40,
              "season user row layout");

}  // namespace GameLS
