// The Challenge's wire records (little-endian, packed by natural alignment), with their layouts pinned.
#pragma once

#include <climits>
#include <cstddef>

#include "game/rules/CSKTable.h"
#include "game/rules/CoachInfo.h"
#include "game/table/GameRecords.h"

// Each record travels as raw bytes: every field sits at its natural alignment and the checks at the end
// prove that none holds padding, so the struct layout is the wire layout. Reserved bytes are not read and
// written as zero.
namespace GameTZ {

// The Challenge table's and room's own ids, results, status bits and record sizes; what the table and every
// mode share is game/table/GameRecords.h's.
namespace tz {

enum : int {
    kMsgRankRows = 702200,       // ranking tabs 0 and 1
    kMsgRankRowsNew = 706100,    // ranking tabs 2 and 3
    kMsgRankBands = 702100,      // reward bands of tabs 0 and 1 alike
    kMsgRankBandsDay = 706300,   // tab 2
    kMsgRankBandsWeek = 706400,  // tab 3
    kMsgChances = 705300,        // the chance refresh; the push of changed chances has the same id
    kMsgBuyChance = 705350,
    kMsgSkillList = 500130,
    kMsgSkillUp = 500135,
    kMsgUnlockLevel = 706200,
    kMsgNewChallenge = 702000,
    kMsgContinue = table::kMsgStart,
    kMsgGiveUp = 220020,
    kMsgPotions = 702400,
    kMsgBuyPotion = 702300,
    kMsgClaimClear = 705700,
    kMsgStartBidding = 220011,
    kMsgUseSkill = 220010,
    kMsgOpenBox = 500140,

    kPushResult = table::kPushWin,
    kPushRankPaid = 700200,
    kPushTimeOut = 700300,
    kPushChances = kMsgChances,
    kPushHeal = 705800,
};

enum : int {
    kWaitRankRows = 2002,   // + tab: 2002, 2003 with the seconds until payment, 2004, 2005 without
    kWaitRankBands = 2007,  // + tab: 2007..2010; tabs 2 and 3 put the seconds first
    kWaitChances = 3000,
    kWaitBuyChance = 3001,
    kWaitSkillList = 3002,
    kWaitSkillUp = 3003,
    kWaitUnlockLevel = 3004,
    kWaitPotions = 4005,
    kWaitBuyPotion = 4006,
    kWaitClaimClear = 4007,
    kWaitStartBidding = 5000,
    kWaitUseSkill = 5001,
    kWaitNextStep = 5002,
    kWaitOpenBox = 5003,
};

constexpr int kRankTabs = 4;
constexpr int kRankTabsWithSeconds = 2;  // the rows of tabs 0 and 1 carry the seconds; the bands of 2 and 3

// Results of the start (wait id 4000) and of the chance purchase.
enum : int {
    kResultLowStamina = 700567,
    kResultNoDiamonds = 500555,
};

// The player record's status bits.
constexpr int kPlayerHandRunning = 0x02;  // the client adds one to the record's bout where it reads it
constexpr int kPlayerInChallenge = 0x10;
// The snapshot's status: the skill choice is open; any of the give-up bits shows the give-up button.
constexpr unsigned long kTableSkillChoice = table::kStatusRobbing;
constexpr unsigned long kTableGiveUpShown =
    table::kStatusRobbing | table::kStatusPlaying | table::kStatusBidding;
// The end of the bidding: the skill phase follows (the Challenge never robs).
constexpr unsigned long kBidEndSkillPhase = table::kStatusRobbing;

constexpr int kRoomWire = 48;
constexpr int kPlayerWire = 232;
constexpr int kLevelWire = 72;
constexpr int kClearInfoWire = 28;
constexpr int kSkillBaseWire = 280;
constexpr int kSkillInfoWire = 300;
constexpr int kRankRowWire = 64;
constexpr int kRankBandWire = 16;
constexpr int kStartWire = 136;
constexpr int kTableWire = 664;
constexpr int kResultWire = 364;
constexpr int kBoxWire = 256;
constexpr int kClearWire = 68;
constexpr int kOfferWire = 12;
constexpr int kBoughtWire = 16;  // at least; more is accepted up to the bound
constexpr int kBoughtBound = 64;
constexpr int kHealWire = 12;
constexpr int kChanceWire = 24;
constexpr int kSkillHead = 28;      // the skill reply's head; its tail follows
constexpr int kSkillFourTail = 20;  // three bottom ids, an unread int and the count, then the ids
constexpr int kSkillBound = kSkillHead + kSkillFourTail + 4 * kMaxHandCards;
constexpr int kStartReply = kStartWire + 3 * kPlayerWire;    // 832
constexpr int kRestoreReply = kTableWire + 3 * kPlayerWire;  // 1360
constexpr int kResultPush = kResultWire + kPlayerWire;       // 596, then the box and the clear reward

// The most days, either way, a chance or player record may count: the room's countdown turns them into
// seconds held in an int.
constexpr double kMaxDays = INT_MAX / 86400.0;  // about 24,855 days

}  // namespace tz

// What the mode's holders keep of a list; records past these are read over and left out.
constexpr int kMaxSkillBases = 100;
constexpr int kMaxSkillInfos = 5;
constexpr int kMaxRankRows = 101;
constexpr int kMaxRankRewards = 100;
constexpr int kMaxCoaches = 100;
constexpr int kMaxOffers = 100;
constexpr int kSkillCount = 5;  // skill ids 1..5

// The room (first record of the room login reply).
struct tagROOM_INFO {
    int ChanceCount;  // chances per day: the heart places
    int Reserved1[2];
    int ChancePrice;   // diamonds for one more chance
    int ChancePeriod;  // seconds of a chance-recovery period
    int HPSeconds;     // seconds per stamina point
    int LowHP;         // the stamina bar burns below it; 0 or less: a short stamina goes to the potions
    int PlayerCount;
    char Reserved2[16];
};

// One player: the own record of the room, the three of a start, a snapshot and the result's own.
struct tagPLAYER_INFO {
    int UserID;
    char NickName[32];  // GBK
    int AvatarID;
    int ClubID;
    char Reserved1[4];
    int Voice;  // 0 male, 1 female
    int WorthTitle;
    char Reserved2[20];
    int Chances;
    char Reserved3[8];
    int DrugCount;    // potion purchases left in this challenge
    int GiveUpCount;  // give-ups left
    int Bout;         // bout of the challenge; one more where the record is read with a hand running
    int SkillCount[kSkillCount];  // uses left of skills 1..5: the int at 96 + 4 x id
    int LevelID;                  // the level of the challenge in progress, 0 none
    int RankScore;
    int HP;
    int ComboWins;
    int MaxComboWins;
    int TotalWins;  // the treasure-box counter
    int CoachID;    // the challenge's coach; above 0: the login reply carries its record
    int RP;
    char Reserved4[4];
    int ClearLevel;  // highest level cleared
    char Reserved5[12];
    int Status;  // tz::kPlayerHandRunning, kPlayerInChallenge
    char Reserved6[4];
    int Chair;
    char Reserved7[16];
    char ChanceCopied[8];  // from the chance record, not read
    double Days;           // days the room's chance countdown has run
    char Reserved8[4];
    int UnlockLevel;  // highest level unlocked
    char Reserved9[8];
};

// One difficulty level.
struct tagLEVEL_INFO {
    int LevelID;  // 1..6
    int Reserved1;
    int BoutCount;
    int StartHP;
    int MaxHP;
    int HandHP;  // stamina a hand needs
    int DrugHP;  // potions only below this stamina
    char Reserved2[8];
    int StartRP;
    int Reserved3;
    int StarHP;         // star 2: stamina at clearing not below
    int StarComboWins;  // star 3: best streak not below
    int StarRankScore;  // star 1: rank score at clearing not below
    int BoxWins;        // wins per treasure box
    int UnlockPrice;    // diamonds; 0 unlocks at once
    char Reserved4[8];
};

// A clear-reward info of the login, kept in arrival order and read nowhere.
struct tagGAME_CLEAR_REWARD_INFO {
    int Values[7];
};

// A skill card as the room describes it.
struct tagSKILL_BASE_INFO {
    int SkillID;  // 1..5
    int Sort;
    char Name[128];
    char Description[128];
    char Reserved[16];
};

// A skill card with the player's upgrade state: the first 280 bytes are the base record's.
struct tagSKILL_INFO {
    int SkillID;
    int Sort;
    char Name[128];
    char Description[128];
    char Reserved1[16];
    int Reserved2;
    int UseCount;  // uses per game at this upgrade
    int Reserved3;
    int NeedLevel;  // the user level the next upgrade needs; 0 fully upgraded
    int Price;      // gold of the next upgrade
};

// One ranking row.
struct tagRANK_INFO {
    int UserID;
    int Rank;
    int Score;
    int ClubID;
    char NickName[48];
};

// One reward band of a ranking: it ends at LastRank and starts after the previous band's.
struct tagRANK_REWARD {
    int LastRank;
    int Diamond;
    int Medal;
    int Price;  // worth
};

// The start of a hand; three players in chair order follow it.
struct tagGAME_START_INFO {
    int Reserved1;
    int BaseScore;
    int Reserved2;
    int FirstChair;  // bids first
    char Reserved3[12];
    int Cards[kMaxHandCards];  // the own hand, -1 in empty places
    int RP;
    int HP;
    int LuckCard;  // -1 no roll
    char Reserved4[16];
};

// The snapshot of a running hand after a reconnection; three players in chair order follow it.
struct tagGAME_TABLE_INFO {
    char Reserved1[8];
    int BaseScore;
    int Reserved2;
    int Status;  // the table's bits; tz::kTableSkillChoice, kTableGiveUpShown
    int TurnChair;
    int BankerChair;  // -1 none yet
    int Bid;
    int Bombs;
    int SkillID;     // -1 none
    int SkillCard;   // -1 none
    int SkillValue;  // -1 none
    int LastChair;   // -1 none
    tagUNITE_TYPE LastPlay;
    int BottomCards[3];
    int Cards[3][kMaxHandCards];  // by chair; the own chair's block is the own hand
    int CardCounts[3];
    int TalentFlags[14];  // handed on; the first seven are read
    int LuckCard;         // handed on, not read by the restore
    char Reserved3[16];
};

// The end of a hand; the own player record follows, then the box and the clear reward when flagged.
struct tagGAME_WIN_RESULT {
    int First;  // the result dialog's first number
    char Reserved1[32];
    int Win;  // 1 or more: the player won
    int HPChange;
    char Reserved2[12];
    int Points;  // with Bonus, the points shown
    char Reserved3[8];
    int Cards[3][kMaxHandCards];  // each chair's remaining cards
    int Bonus;
    char Reserved4[28];
    int BoxFlag;
    int ClearFlag;
    char Reserved5[16];
};

// A treasure box, opened by its id.
struct tagREWARD_BOX {
    int BoxID;
    int Gold;
    int Exp;
    int Reserved1;
    tagCOACH_INFO Coach;  // a coach reward when its id is 1 or more
    char Reserved2[16];
};

// One block of the clear reward.
struct tagCLEAR_BLOCK {
    int Diamond;
    int Gold;
    int Medal;
    int Exp;
    int Price;  // worth
};

// The clear reward; sent back unchanged to claim it.
struct tagCLEAR_REWARD {
    char Reserved1[8];
    tagCLEAR_BLOCK First;
    int Reserved2;
    tagCLEAR_BLOCK Second;
    char Reserved3[16];
};

// One potion offer; the shared potion record is {HP, Price}.
struct tagDRUG_INFO_TZ {
    int DrugID;
    int HP;
    int Price;
};

// The reply of a potion purchase (at least these bytes).
struct tagBUY_DRUG {
    int Reserved[2];
    int HP;         // the new stamina
    int DrugCount;  // purchases left
};

// Push 705800: stamina came back.
struct tagHP_HEAL {
    int Reserved;
    int Gain;
    int HP;
};

// The chance record: reply of the refresh and the purchase, and the push of changed chances.
struct tagREFRESH_RESETCOUNT {
    int UserID;  // a record of another user is ignored
    int Chances;
    char Copied[8];  // copied to the player record's ChanceCopied
    double Days;     // copied to the player record's Days
};

// The head of the skill reply; a tail by skill follows (see SkillReply).
struct tagUSE_SKILL {
    int Reserved1;
    int SkillID;  // 0 none
    int CardID;   // the chosen card of skills 1 and 5
    char Reserved2[16];
};

// Uses left of a skill id 1..5 in a player record; 0 for any other id.
inline int SkillUses(const tagPLAYER_INFO& player, int skillId) {
    return skillId >= 1 && skillId <= kSkillCount ? player.SkillCount[skillId - 1] : 0;
}

static_assert(sizeof(tagROOM_INFO) == tz::kRoomWire, "room record");
static_assert(offsetof(tagROOM_INFO, ChancePrice) == 12 && offsetof(tagROOM_INFO, ChancePeriod) == 16 &&
                  offsetof(tagROOM_INFO, HPSeconds) == 20 && offsetof(tagROOM_INFO, LowHP) == 24 &&
                  offsetof(tagROOM_INFO, PlayerCount) == 28,
              "room layout");

static_assert(sizeof(tagPLAYER_INFO) == tz::kPlayerWire, "player record");
static_assert(offsetof(tagPLAYER_INFO, NickName) == 4 && offsetof(tagPLAYER_INFO, AvatarID) == 36 &&
                  offsetof(tagPLAYER_INFO, ClubID) == 40 && offsetof(tagPLAYER_INFO, Voice) == 48 &&
                  offsetof(tagPLAYER_INFO, WorthTitle) == 52 && offsetof(tagPLAYER_INFO, Chances) == 76,
              "player layout");
static_assert(offsetof(tagPLAYER_INFO, DrugCount) == 88 && offsetof(tagPLAYER_INFO, GiveUpCount) == 92 &&
                  offsetof(tagPLAYER_INFO, Bout) == 96 && offsetof(tagPLAYER_INFO, SkillCount) == 100 &&
                  offsetof(tagPLAYER_INFO, LevelID) == 120 && offsetof(tagPLAYER_INFO, RankScore) == 124 &&
                  offsetof(tagPLAYER_INFO, HP) == 128 && offsetof(tagPLAYER_INFO, ComboWins) == 132,
              "player layout");
static_assert(offsetof(tagPLAYER_INFO, MaxComboWins) == 136 && offsetof(tagPLAYER_INFO, TotalWins) == 140 &&
                  offsetof(tagPLAYER_INFO, CoachID) == 144 && offsetof(tagPLAYER_INFO, RP) == 148 &&
                  offsetof(tagPLAYER_INFO, ClearLevel) == 156 && offsetof(tagPLAYER_INFO, Status) == 172 &&
                  offsetof(tagPLAYER_INFO, Chair) == 180 && offsetof(tagPLAYER_INFO, ChanceCopied) == 200 &&
                  offsetof(tagPLAYER_INFO, Days) == 208 && offsetof(tagPLAYER_INFO, UnlockLevel) == 220,
              "player layout");
static_assert(offsetof(tagPLAYER_INFO, Days) % alignof(double) == 0, "the day count is 8-aligned");

static_assert(sizeof(tagLEVEL_INFO) == tz::kLevelWire, "level record");
static_assert(offsetof(tagLEVEL_INFO, BoutCount) == 8 && offsetof(tagLEVEL_INFO, StartHP) == 12 &&
                  offsetof(tagLEVEL_INFO, MaxHP) == 16 && offsetof(tagLEVEL_INFO, HandHP) == 20 &&
                  offsetof(tagLEVEL_INFO, DrugHP) == 24 && offsetof(tagLEVEL_INFO, StartRP) == 36 &&
                  offsetof(tagLEVEL_INFO, StarHP) == 44 && offsetof(tagLEVEL_INFO, StarComboWins) == 48 &&
                  offsetof(tagLEVEL_INFO, StarRankScore) == 52 && offsetof(tagLEVEL_INFO, BoxWins) == 56 &&
                  offsetof(tagLEVEL_INFO, UnlockPrice) == 60,
              "level layout");

static_assert(sizeof(tagGAME_CLEAR_REWARD_INFO) == tz::kClearInfoWire, "clear-reward info");

static_assert(sizeof(tagSKILL_BASE_INFO) == tz::kSkillBaseWire, "skill base record");
static_assert(offsetof(tagSKILL_BASE_INFO, Sort) == 4 && offsetof(tagSKILL_BASE_INFO, Name) == 8 &&
                  offsetof(tagSKILL_BASE_INFO, Description) == 136,
              "skill base layout");
static_assert(sizeof(tagSKILL_INFO) == tz::kSkillInfoWire, "skill record");
static_assert(offsetof(tagSKILL_INFO, Sort) == offsetof(tagSKILL_BASE_INFO, Sort) &&
                  offsetof(tagSKILL_INFO, Name) == offsetof(tagSKILL_BASE_INFO, Name) &&
                  offsetof(tagSKILL_INFO, Description) == offsetof(tagSKILL_BASE_INFO, Description) &&
                  offsetof(tagSKILL_INFO, UseCount) == 284 && offsetof(tagSKILL_INFO, NeedLevel) == 292 &&
                  offsetof(tagSKILL_INFO, Price) == 296,
              "skill layout");

static_assert(sizeof(tagRANK_INFO) == tz::kRankRowWire, "ranking row");
static_assert(offsetof(tagRANK_INFO, Rank) == 4 && offsetof(tagRANK_INFO, Score) == 8 &&
                  offsetof(tagRANK_INFO, ClubID) == 12 && offsetof(tagRANK_INFO, NickName) == 16,
              "ranking row layout");
static_assert(sizeof(tagRANK_REWARD) == tz::kRankBandWire, "reward band");
static_assert(offsetof(tagRANK_REWARD, Diamond) == 4 && offsetof(tagRANK_REWARD, Medal) == 8 &&
                  offsetof(tagRANK_REWARD, Price) == 12,
              "reward band layout");

static_assert(sizeof(tagGAME_START_INFO) == tz::kStartWire, "start record");
static_assert(offsetof(tagGAME_START_INFO, BaseScore) == 4 &&
                  offsetof(tagGAME_START_INFO, FirstChair) == 12 &&
                  offsetof(tagGAME_START_INFO, Cards) == 28 && offsetof(tagGAME_START_INFO, RP) == 108 &&
                  offsetof(tagGAME_START_INFO, HP) == 112 && offsetof(tagGAME_START_INFO, LuckCard) == 116,
              "start layout");

static_assert(sizeof(tagGAME_TABLE_INFO) == tz::kTableWire, "snapshot record");
static_assert(offsetof(tagGAME_TABLE_INFO, BaseScore) == 8 && offsetof(tagGAME_TABLE_INFO, Status) == 16 &&
                  offsetof(tagGAME_TABLE_INFO, TurnChair) == 20 &&
                  offsetof(tagGAME_TABLE_INFO, BankerChair) == 24 &&
                  offsetof(tagGAME_TABLE_INFO, Bid) == 28 && offsetof(tagGAME_TABLE_INFO, Bombs) == 32 &&
                  offsetof(tagGAME_TABLE_INFO, SkillID) == 36 &&
                  offsetof(tagGAME_TABLE_INFO, SkillCard) == 40 &&
                  offsetof(tagGAME_TABLE_INFO, SkillValue) == 44 &&
                  offsetof(tagGAME_TABLE_INFO, LastChair) == 48,
              "snapshot layout");
static_assert(offsetof(tagGAME_TABLE_INFO, LastPlay) == 52 &&
                  offsetof(tagGAME_TABLE_INFO, BottomCards) == 324 &&
                  offsetof(tagGAME_TABLE_INFO, Cards) == 336 &&
                  offsetof(tagGAME_TABLE_INFO, CardCounts) == 576 &&
                  offsetof(tagGAME_TABLE_INFO, TalentFlags) == 588 &&
                  offsetof(tagGAME_TABLE_INFO, LuckCard) == 644,
              "snapshot layout");

static_assert(sizeof(tagGAME_WIN_RESULT) == tz::kResultWire, "result record");
static_assert(offsetof(tagGAME_WIN_RESULT, Win) == 36 && offsetof(tagGAME_WIN_RESULT, HPChange) == 40 &&
                  offsetof(tagGAME_WIN_RESULT, Points) == 56 && offsetof(tagGAME_WIN_RESULT, Cards) == 68 &&
                  offsetof(tagGAME_WIN_RESULT, Bonus) == 308 &&
                  offsetof(tagGAME_WIN_RESULT, BoxFlag) == 340 &&
                  offsetof(tagGAME_WIN_RESULT, ClearFlag) == 344,
              "result layout");

static_assert(sizeof(tagREWARD_BOX) == tz::kBoxWire, "box record");
static_assert(offsetof(tagREWARD_BOX, Gold) == 4 && offsetof(tagREWARD_BOX, Exp) == 8 &&
                  offsetof(tagREWARD_BOX, Coach) == 16,
              "box layout");

static_assert(sizeof(tagCLEAR_REWARD) == tz::kClearWire, "clear reward record");
static_assert(
    offsetof(tagCLEAR_REWARD, First.Diamond) == 8 && offsetof(tagCLEAR_REWARD, First.Gold) == 12 &&
        offsetof(tagCLEAR_REWARD, First.Medal) == 16 && offsetof(tagCLEAR_REWARD, First.Exp) == 20 &&
        offsetof(tagCLEAR_REWARD, First.Price) == 24 && offsetof(tagCLEAR_REWARD, Second.Diamond) == 32 &&
        offsetof(tagCLEAR_REWARD, Second.Gold) == 36 && offsetof(tagCLEAR_REWARD, Second.Medal) == 40 &&
        offsetof(tagCLEAR_REWARD, Second.Exp) == 44 && offsetof(tagCLEAR_REWARD, Second.Price) == 48,
    "clear reward layout");

static_assert(sizeof(tagDRUG_INFO_TZ) == tz::kOfferWire && offsetof(tagDRUG_INFO_TZ, HP) == 4 &&
                  offsetof(tagDRUG_INFO_TZ, Price) == 8,
              "potion offer layout");
static_assert(sizeof(tagBUY_DRUG) == tz::kBoughtWire && offsetof(tagBUY_DRUG, HP) == 8 &&
                  offsetof(tagBUY_DRUG, DrugCount) == 12,
              "potion purchase layout");
static_assert(sizeof(tagHP_HEAL) == tz::kHealWire && offsetof(tagHP_HEAL, Gain) == 4 &&
                  offsetof(tagHP_HEAL, HP) == 8,
              "stamina push layout");
static_assert(sizeof(tagREFRESH_RESETCOUNT) == tz::kChanceWire &&
                  offsetof(tagREFRESH_RESETCOUNT, Chances) == 4 &&
                  offsetof(tagREFRESH_RESETCOUNT, Copied) == 8 && offsetof(tagREFRESH_RESETCOUNT, Days) == 16,
              "chance record layout");
static_assert(offsetof(tagREFRESH_RESETCOUNT, Days) % alignof(double) == 0, "the day count is 8-aligned");
static_assert(sizeof(tagUSE_SKILL) == tz::kSkillHead && offsetof(tagUSE_SKILL, SkillID) == 4 &&
                  offsetof(tagUSE_SKILL, CardID) == 8,
              "skill reply head layout");

}  // namespace GameTZ
