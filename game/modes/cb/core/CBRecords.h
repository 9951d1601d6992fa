// The Versus' wire records (little-endian, packed by natural alignment), with their layouts pinned, and the
// mode's own ids, results, flags and record sizes.
#pragma once

#include <cstddef>

#include "game/rules/CSKTable.h"
#include "game/rules/CoachInfo.h"
#include "game/session/SessionTypes.h"
#include "game/table/GameRecords.h"

// Each record travels as raw bytes: every field sits at its natural alignment and the checks at the end
// prove that none holds padding, so the struct layout is the wire layout. Reserved bytes are not read and
// written as zero.
namespace GameCB {

// The Versus table's and room's own ids, results, flags and record sizes; what the table and every mode
// share is game/table/GameRecords.h's (the relief, the wealth, the coach list, the start's results 210200
// and 210210, the hand's end 211080, the phase bits and the note sub ids).
namespace cb {

enum : int {
    kMsgRoomList = 600080,  // the room and the table alike (their wait ids differ)
    kMsgRewardTable = 600085,
    kMsgEnterRoom = 600020,
    kMsgEnterGame = 600030,
    kMsgLeaveRoom = 600025,
    kMsgRanking = 600045,
    kMsgBuyPotion = 600100,

    kPushStart = 211028,
    kPushResult = table::kPushWin,
    kPushNotEnoughPlayers = 500565,
    kPushRoomClose = 600025,
    kPushAward = 600075,
    kPushIgnored = 211200,  // the server sends it; nothing here needs it
};

enum : int {
    kWaitRewardTable = 1000,
    kWaitRoomList = 3000,
    kWaitEnterRoom = 3001,
    kWaitBuyPotion = 4006,
    kWaitEnterGame = 5000,
    kWaitLeaveRoom = 5001,
    kWaitRanking = 5002,
    kWaitRoomRefresh = 5003,  // the room list again, for the table's own room record
};

// Results besides the shared ones: too little stamina for the next hand (the Challenge gives the same
// number another meaning), the refusal the client gives itself when the player may not leave (never sent
// by the server), and the room's window over or the room closed (the reasons of the close push as well;
// the first is the number table::kResultRoomGone has).
enum : int {
    kResultLowStamina = 500555,
    kResultInGame = 500525,
    kResultWindowOver = table::kResultRoomGone,
    kResultRoomClosed = 500550,
};

// The player record's status bits: seated in a Versus game, a hand of it running, entered and waiting for
// the next hand.
constexpr int kPlayerSeated = 0x2000;
constexpr int kPlayerInHand = 0x4000;
constexpr int kPlayerWaiting = 0x8000;
// A chair's flags in the snapshot: on auto-play, marked off line.
constexpr int kChairComputer = 0x10;
constexpr int kChairOffline = 0x08;
// The snapshot's phase bits are the table's status bits (kStatusBidding, kStatusPlaying, kStatusRobbing).

// The award push's flags, and the kinds of a reward table row (the same three numbers and the potion).
constexpr int kAwardCombo = 1;
constexpr int kAwardBout = 8;
constexpr int kAwardRank = 16;
enum : int {
    kRewardCombo = kAwardCombo,
    kRewardBout = kAwardBout,
    kRewardRank = kAwardRank,
    kRewardPotion = 64,
};

// The room record's open flags: open while this bit is set; a record at 0 or below is no room.
constexpr int kRoomOpen = 0x1;

constexpr int kRoomWire = 108;
constexpr int kPlayerWire = 156;
constexpr int kHelpWire = 12;
constexpr int kReliefWire = 12;
constexpr int kCoachWire = 224;
constexpr int kWealthWire = 44;
constexpr int kRewardItemWire = 52;
constexpr int kRankRowWire = 64;
constexpr int kEnterRoomWire = 20;  // at least; more is accepted up to the bound
constexpr int kEnterRoomBound = 256;
constexpr int kAwardWire = 40;  // the award and the too-few-players notice; at least, up to the bound
constexpr int kAwardBound = 256;
constexpr int kResultWire = 740;  // at least; more is accepted up to the bound
constexpr int kResultBound = 2048;
constexpr int kStartWire = 240;
constexpr int kTableWire = 3364;
constexpr int kRoomCloseWire = 4;     // the reason
constexpr int kPotionBoughtWire = 4;  // the new stamina first; more is accepted up to the bound
constexpr int kPotionBoughtBound = 64;
constexpr int kStartHead = 64;
constexpr int kRestoreHead = 60;
constexpr int kLoginLeast =
    kHelpWire + kPlayerWire;  // 168, then a coach and a word of rest seconds may follow
constexpr int kStartPush = kStartHead + 3 * kPlayerWire + 3 * kCoachWire + kStartWire;       // 1444
constexpr int kRestoreReply = kTableWire + kRestoreHead + 3 * kPlayerWire + 3 * kCoachWire;  // 4564

}  // namespace cb

// What the mode's holders keep of a list; records past these are read over and left out.
constexpr int kMaxRoomsRead = 100;   // of a room list
constexpr int kMaxRooms = 5;         // kept, the lowest by (level, id)
constexpr int kMaxRoomLookups = 10;  // places a room look-up by index or the default room walks
constexpr int kMaxRankRows = 200;
constexpr int kMaxCoaches = 100;
constexpr int kMaxPotionRows = 100;
constexpr int kRoomLevels = 5;  // levels 1..5 have names

// One room.
struct tagROOM_INFO {
    int RoomID;
    int Level;         // 1..5
    int Deposit;       // gold; also the least gold to enter
    int OpenFlags;     // cb::kRoomOpen while open
    int AwardPeriod;   // seconds of an award period
    int AwardSeconds;  // seconds until the period's award; the table counts it down
    int RestSeconds;   // between two hands
    int PlayerCount;   // players now in the room
    int AwardShare;    // per cent
    int HandHP;        // stamina needed to play a hand
    int Reserved1;
    int HPBonus;  // a fresh entry's most stamina is the deposit and this
    int InitRP;
    char Reserved2[12];
    int HandCost;  // stamina taken per hand, out of the hand's end
    int Reserved3;
    int WindowStart;  // HHMM; -1 no window
    int WindowEnd;    // HHMM, past 2400 for a window ending after midnight; -1 no window
    int MinPlayers;   // in a period for its awards to be paid
    char Reserved4[24];

    // The level's name; empty for a level outside 1..5.
    const char* GetRoomName() const;
};

// One player: the own record of the room, the three of a start and of a snapshot.
struct tagPLAYER_INFO {
    int UserID;
    char NickName[32];  // GBK
    int AvatarID;
    int ClubID;
    int Level;
    int Voice;  // the seat's sound set
    int WorthTitle;
    char Reserved1[8];
    int RoomID;  // 0 none
    int RankScore;
    int HP;  // stamina; the gold given back on leaving
    int RP;
    int WinCount;  // hands won in the period
    char Reserved2[8];
    int Status;  // cb::kPlayerSeated, kPlayerInHand, kPlayerWaiting
    int Reserved3;
    int GameCount;  // hands played in the period
    char Reserved4[8];
    int ComboWins;
    int CoachID;  // 0 none; above 0 the room login reply carries its record
    char Reserved5[12];
    int Chair;
    int Reserved6;
    int HelpCount;  // reliefs received today
    char Reserved7[12];
};

// One row of a room level's reward table.
struct tagREWARD_ITEM {
    int Kind;     // cb::kRewardCombo, kRewardBout, kRewardRank, kRewardPotion
    int Level;    // the room level the row belongs to
    int Param;    // combo wins or hands played needed, the rank position, or the potion's price
    int SubKind;  // a potion's offer, handed on as it stands
    int Diamond;
    int Gold;
    int Medal;
    int Exp;
    int Price;  // worth
    char Reserved[16];
};

// One row of the period ranking; the first is the player's own.
struct tagRANK_INFO {
    int UserID;
    int Rank;  // from 0; -1 not ranked
    int Score;
    int ClubID;
    char NickName[48];  // GBK
};

// The reply to entering a room (at least these bytes).
struct tagS_ENTER_ROOM {
    int Reserved;
    int RoomID;
    int CoachID;
    int HP;
    int RP;
};

// The award push and the too-few-players notice (at least these bytes).
struct tagCALC_REWARD {
    int Reserved1[2];
    int Flags;  // cb::kAwardCombo, kAwardBout, kAwardRank
    int Reserved2;
    int Param;  // the rank position (above 0: one was reached), the combo wins or the hands played
    int RankScore;
    int Diamond;
    int Gold;
    int Medal;
    int Exp;  // also added to the session's on receipt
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
    int Reserved5;
    int Multiple;
    char Reserved6[76];
    int RP;
    int HP;
    int LuckCard;  // -1 none
    char Reserved7[16];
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
constexpr int kDeckCards = 54;
constexpr int kTalentSlots = 7;

// One chair's block at the snapshot's end: its talent slots' flash words.
struct tagSEAT_TALENTS {
    char Reserved1[16];
    int Flash[kTalentSlots];
    char Reserved2[44];
};

// The snapshot of a running hand after a reconnection.
struct tagGAME_TABLE_INFO {
    char Reserved1[8];
    int BaseScore;
    char Reserved2[8];
    int BankerChair;  // -1 none yet
    int TurnChair;
    int Status;  // the table's phase bits
    int BidTime;
    int FirstPlayTime;
    int PlayTime;
    int Reserved3;
    int Cards[kMaxHandCards];  // the own hand
    int Bid;
    int Multiple;
    int BottomCards[3];
    char Reserved4[72];
    int LuckCard;
    int ClockLeft;  // below 1: the phase's full clock
    char Reserved5[12];
    int LastChair;  // -1 none
    tagUNITE_TYPE LastPlay;
    char Reserved6[8];
    int ChairFlags[3];  // cb::kChairComputer, kChairOffline
    char Reserved7[20];
    tagDECK_CARD Deck[kDeckCards];
    int Reserved8;
    int Extra;  // handed on in the restore's parameter order
    char Reserved9[1008];
    tagSEAT_TALENTS Seats[3];
    char Reserved10[16];
};

// The end of a hand, read as words; arrays of eight are by chair. How the table combines them is
// CTableStateEx's.
struct tagGAME_WIN_RESULT {
    int Reserved1[4];
    int BankerChair;
    int Reserved2[19];
    int A[8];      // the rank score's part
    int B[8];      // the stamina's part
    int C[8];      // the RP's part
    int Score[8];  // of this hand; above 0 the chair won
    int HPChange[8];
    int E[8];  // the RP's part
    int Reserved3[8];
    int F[8];  // the combo's part
    int Reserved4[8];
    int G[8];  // the combo's part
    int Reserved5[8];
    int H[8];  // added to the score
    int Reserved6[5];
    int Cards[3][kMaxHandCards];  // each chair's cards left, -1 padded
};

static_assert(sizeof(tagROOM_INFO) == cb::kRoomWire, "room record");
static_assert(offsetof(tagROOM_INFO, Level) == 4 && offsetof(tagROOM_INFO, Deposit) == 8 &&
                  offsetof(tagROOM_INFO, OpenFlags) == 12 && offsetof(tagROOM_INFO, AwardPeriod) == 16 &&
                  offsetof(tagROOM_INFO, AwardSeconds) == 20 && offsetof(tagROOM_INFO, RestSeconds) == 24 &&
                  offsetof(tagROOM_INFO, PlayerCount) == 28 && offsetof(tagROOM_INFO, AwardShare) == 32 &&
                  offsetof(tagROOM_INFO, HandHP) == 36 && offsetof(tagROOM_INFO, HPBonus) == 44 &&
                  offsetof(tagROOM_INFO, InitRP) == 48 && offsetof(tagROOM_INFO, HandCost) == 64 &&
                  offsetof(tagROOM_INFO, WindowStart) == 72 && offsetof(tagROOM_INFO, WindowEnd) == 76 &&
                  offsetof(tagROOM_INFO, MinPlayers) == 80,
              "room layout");

static_assert(sizeof(tagPLAYER_INFO) == cb::kPlayerWire, "player record");
static_assert(offsetof(tagPLAYER_INFO, NickName) == 4 && offsetof(tagPLAYER_INFO, AvatarID) == 36 &&
                  offsetof(tagPLAYER_INFO, ClubID) == 40 && offsetof(tagPLAYER_INFO, Level) == 44 &&
                  offsetof(tagPLAYER_INFO, Voice) == 48 && offsetof(tagPLAYER_INFO, WorthTitle) == 52 &&
                  offsetof(tagPLAYER_INFO, RoomID) == 64 && offsetof(tagPLAYER_INFO, RankScore) == 68 &&
                  offsetof(tagPLAYER_INFO, HP) == 72 && offsetof(tagPLAYER_INFO, RP) == 76,
              "player layout");
static_assert(offsetof(tagPLAYER_INFO, WinCount) == 80 && offsetof(tagPLAYER_INFO, Status) == 92 &&
                  offsetof(tagPLAYER_INFO, GameCount) == 100 && offsetof(tagPLAYER_INFO, ComboWins) == 112 &&
                  offsetof(tagPLAYER_INFO, CoachID) == 116 && offsetof(tagPLAYER_INFO, Chair) == 132 &&
                  offsetof(tagPLAYER_INFO, HelpCount) == 140,
              "player layout");

static_assert(sizeof(tagREWARD_ITEM) == cb::kRewardItemWire, "reward row");
static_assert(offsetof(tagREWARD_ITEM, Level) == 4 && offsetof(tagREWARD_ITEM, Param) == 8 &&
                  offsetof(tagREWARD_ITEM, SubKind) == 12 && offsetof(tagREWARD_ITEM, Diamond) == 16 &&
                  offsetof(tagREWARD_ITEM, Gold) == 20 && offsetof(tagREWARD_ITEM, Medal) == 24 &&
                  offsetof(tagREWARD_ITEM, Exp) == 28 && offsetof(tagREWARD_ITEM, Price) == 32,
              "reward row layout");

static_assert(sizeof(tagRANK_INFO) == cb::kRankRowWire && offsetof(tagRANK_INFO, Rank) == 4 &&
                  offsetof(tagRANK_INFO, Score) == 8 && offsetof(tagRANK_INFO, ClubID) == 12 &&
                  offsetof(tagRANK_INFO, NickName) == 16,
              "rank row layout");

static_assert(sizeof(tagS_ENTER_ROOM) == cb::kEnterRoomWire && offsetof(tagS_ENTER_ROOM, RoomID) == 4 &&
                  offsetof(tagS_ENTER_ROOM, CoachID) == 8 && offsetof(tagS_ENTER_ROOM, HP) == 12 &&
                  offsetof(tagS_ENTER_ROOM, RP) == 16,
              "enter-room layout");

static_assert(sizeof(tagCALC_REWARD) == cb::kAwardWire && offsetof(tagCALC_REWARD, Flags) == 8 &&
                  offsetof(tagCALC_REWARD, Param) == 16 && offsetof(tagCALC_REWARD, RankScore) == 20 &&
                  offsetof(tagCALC_REWARD, Diamond) == 24 && offsetof(tagCALC_REWARD, Gold) == 28 &&
                  offsetof(tagCALC_REWARD, Medal) == 32 && offsetof(tagCALC_REWARD, Exp) == 36,
              "award layout");

static_assert(sizeof(tagGAME_START_INFO) == cb::kStartWire, "start record");
static_assert(offsetof(tagGAME_START_INFO, BaseScore) == 8 && offsetof(tagGAME_START_INFO, TurnChair) == 24 &&
                  offsetof(tagGAME_START_INFO, BidTime) == 32 &&
                  offsetof(tagGAME_START_INFO, FirstPlayTime) == 36 &&
                  offsetof(tagGAME_START_INFO, PlayTime) == 40 && offsetof(tagGAME_START_INFO, Cards) == 48 &&
                  offsetof(tagGAME_START_INFO, Multiple) == 132 && offsetof(tagGAME_START_INFO, RP) == 212 &&
                  offsetof(tagGAME_START_INFO, HP) == 216 && offsetof(tagGAME_START_INFO, LuckCard) == 220,
              "start layout");

static_assert(sizeof(tagDECK_CARD) == 28 && offsetof(tagDECK_CARD, State) == 16 &&
                  offsetof(tagDECK_CARD, Owner) == 20,
              "deck card layout");
static_assert(sizeof(tagSEAT_TALENTS) == 88 && offsetof(tagSEAT_TALENTS, Flash) == 16, "seat talents layout");
static_assert(sizeof(tagGAME_TABLE_INFO) == cb::kTableWire, "snapshot record");
static_assert(offsetof(tagGAME_TABLE_INFO, BaseScore) == 8 &&
                  offsetof(tagGAME_TABLE_INFO, BankerChair) == 20 &&
                  offsetof(tagGAME_TABLE_INFO, TurnChair) == 24 &&
                  offsetof(tagGAME_TABLE_INFO, Status) == 28 && offsetof(tagGAME_TABLE_INFO, BidTime) == 32 &&
                  offsetof(tagGAME_TABLE_INFO, FirstPlayTime) == 36 &&
                  offsetof(tagGAME_TABLE_INFO, PlayTime) == 40 && offsetof(tagGAME_TABLE_INFO, Cards) == 48 &&
                  offsetof(tagGAME_TABLE_INFO, Bid) == 128 && offsetof(tagGAME_TABLE_INFO, Multiple) == 132 &&
                  offsetof(tagGAME_TABLE_INFO, BottomCards) == 136,
              "snapshot layout");
static_assert(
    offsetof(tagGAME_TABLE_INFO, LuckCard) == 220 && offsetof(tagGAME_TABLE_INFO, ClockLeft) == 224 &&
        offsetof(tagGAME_TABLE_INFO, LastChair) == 240 && offsetof(tagGAME_TABLE_INFO, LastPlay) == 244 &&
        offsetof(tagGAME_TABLE_INFO, ChairFlags) == 524 && offsetof(tagGAME_TABLE_INFO, Deck) == 556 &&
        offsetof(tagGAME_TABLE_INFO, Deck[1].State) == 556 + 28 + 16 &&
        offsetof(tagGAME_TABLE_INFO, Deck[0].Owner) == 576 && offsetof(tagGAME_TABLE_INFO, Extra) == 2072 &&
        offsetof(tagGAME_TABLE_INFO, Seats) == 3084 &&
        offsetof(tagGAME_TABLE_INFO, Seats[1].Flash) == 3084 + 88 + 16,
    "snapshot layout");

static_assert(sizeof(tagGAME_WIN_RESULT) == cb::kResultWire, "result words");
static_assert(offsetof(tagGAME_WIN_RESULT, BankerChair) == 16 && offsetof(tagGAME_WIN_RESULT, A) == 96 &&
                  offsetof(tagGAME_WIN_RESULT, B) == 128 && offsetof(tagGAME_WIN_RESULT, C) == 160 &&
                  offsetof(tagGAME_WIN_RESULT, Score) == 192 &&
                  offsetof(tagGAME_WIN_RESULT, HPChange) == 224 && offsetof(tagGAME_WIN_RESULT, E) == 256 &&
                  offsetof(tagGAME_WIN_RESULT, F) == 320 && offsetof(tagGAME_WIN_RESULT, G) == 384 &&
                  offsetof(tagGAME_WIN_RESULT, H) == 448 && offsetof(tagGAME_WIN_RESULT, Cards) == 500,
              "result word layout");

static_assert(sizeof(tagHELP_INFO) == cb::kHelpWire, "relief rule");
static_assert(sizeof(tagADD_HELP_GOLD) == cb::kReliefWire, "relief reply");
static_assert(sizeof(tagCOACH_INFO) == cb::kCoachWire, "coach record");
static_assert(sizeof(tagWEALTH) == cb::kWealthWire, "wealth record");

}  // namespace GameCB
