// Wire records of the table's requests and pushes (little-endian, zero-filled), with their layouts pinned.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/network/ZubRequest.h"
#include "game/rules/CSKTable.h"

// Each record travels as raw bytes: fields sit at their natural alignment and the checks at the end
// prove that none holds padding, so the struct layout is the wire layout.

// Logout (500020) and wealth (500100) requests.
struct tagC_LOGOUT_ROOM {
    int UserID;
    char Reserved[16];
};
struct tagC_GET_WEALTH {
    int UserID;
    char Reserved[16];
};

// Relief gold request (600140).
struct tagC_ADD_HELP_GOLD {
    int UserID;
    char Reserved[24];
};

// The relief-gold rule the modes fill (their room login replies carry it), and the relief reply.
struct tagHELP_INFO {
    int Threshold;  // relief only while the gold is below it
    int Amount;     // shown in the tip
    int Most;       // relief only while the caller's count is below it
};
struct tagADD_HELP_GOLD {
    int Reserved0;
    int Times;  // reliefs received today
    int Gold;   // granted
};

// One bid (221070): pass flag 1 when the points are 0.
struct tagC_AUCTION_BANKER {
    int UserID;
    int Pass;
    int Points;
    char Reserved[16];
};

// One rob decision (222010): give-up byte 1 = does not rob.
struct tagC_ROB_BANKER {
    int UserID;
    uint8_t GiveUp;
    char Reserved[19];
};

// A pass (request 223000, push 223100).
struct tagPASS_CARDS {
    int UserID;
    int NextChair;  // push: whose turn comes next
    int NewRound;   // push: the next chair made the standing play, which is cleared
    char Reserved[20];
};

// A play (request 221080, push 221170); only the first (n + 11) * 4 bytes travel.
struct tagTHROW_CARDS {
    int UserID;
    int NextChair;  // push: -1 when the player has no cards left
    char Reserved1[4];
    int NewRound;  // push: 1 when this play leads a round; the table tells a lead by itself
    char Reserved2[12];
    tagUNITE_TYPE Unite;
};

// Bid push 221165.
struct tagS_AUCTION_BANKER {
    int UserID;
    int Pass;
    int Points;
    int NextChair;  // -1 when nobody bids next
    char Reserved[16];
};

// End of bidding, push 221168.
struct tagS_AUCTION_FINISHED {
    int Banker;
    int Score;
    int Status;  // table status bits: robbing follows, or the play starts
    int CurrentChair;
    char Reserved[16];
    int BottomCount;  // 3
    int BottomCards[3];
};

// Rob push 222020.
struct tagS_ROB_BANKER {
    int UserID;
    uint8_t GiveUp;
    char Reserved1[3];
    int Multiple;  // after this decision; the table keeps its own count
    int NextChair;
    char Reserved2[16];
};

// End of robbing, push 222030.
struct tagS_ROB_FINISHED {
    int Banker;
    int Multiple;
    char Reserved[16];
    int BottomCount;  // 3
    int BottomCards[3];
};

struct tagTALENT_EFFECT {
    char Name[32];  // "hp", "rp", "combo_win" or "rank_score"
    int Change;
    int Value;
    int Unused;
};

// One talent trigger; 24 + 44 * Count bytes travel.
struct tagTRIGGER_TALENT {
    int TalentID;
    int Flash;  // read when Count < 1
    int Chair;
    int Unused;
    int Double;  // non-zero: the double picture follows the banner
    int Count;
    tagTALENT_EFFECT Effects[10];
};

// Head of a client note (request 229510) and of a system note (push 229500).
struct tagNOTE_HEAD {
    int UserID;
    int SubID;
    int Length;
};

namespace table {

// Message ids of the shared room and table code and of the modes' tables.
enum : int {
    kMsgPulse = 500005,
    kMsgLogout = 500020,
    kMsgWealth = 500100,
    kMsgHelpGold = 600140,
    kMsgLogin = 500015,
    kMsgAuction = 221070,
    kMsgRob = 222010,
    kMsgThrow = 221080,
    kMsgPass = 223000,
    kMsgClientNote = 229510,
    kMsgStart = 201160,  // a mode's start of the next hand; the offline server's start push has the same id
    kMsgNextStep = 240010,

    kPushAuction = 221165,
    kPushAuctionFinish = 221168,
    kPushThrow = 221170,
    kPushRob = 222020,
    kPushRobFinish = 222030,
    kPushPass = 223100,
    kPushOffline = 211240,
    kPushSystem = 229500,
    kPushTalent = 500175,
    kPushWin = 211080,  // the end of a hand
};

// Wait ids under which replies are awaited and dispatched.
enum : int {
    kWaitNone = 0,
    kWaitLogout = 1,
    kWaitWealth = 2,
    kWaitHelpGold = 3,
    kWaitLogin = 2000,
    kWaitRoomFirst = 2000,  // the room's requests
    kWaitRoomLast = 3999,   // those above are the table's
    kWaitStart = 4000,
    kWaitAuction = 4001,
    kWaitRob = 4002,
    kWaitThrow = 4003,  // a play and a pass alike
    kWaitGiveUp = 4004,
    kWaitNextStep = 5001,  // the offline table asks its server to move the seat whose turn it is
};

// Status bits of a table as its server keeps them (the end-of-bidding push and the restore carry them).
constexpr unsigned long kStatusRunning = 0x1;
constexpr unsigned long kStatusBidding = 0x10;
constexpr unsigned long kStatusPlaying = 0x100;
constexpr unsigned long kStatusRobbing = 0x10000;
constexpr unsigned long kStatusBeforeBidding = 0x20000;  // dealt, nobody has bid yet

// Sub ids of client and system notes.
enum : int {
    kNoteFirst = 19840324,
    kNoteBackOnline = 19840324,
    kNoteRestored = 19840325,
    kNoteOtherOnline = 19840327,
    kNoteComputerOn = 19840329,
    kNoteComputerOff = 19840330,
    kNoteLast = 19840332,
    kNoteOtherOffline = 19840339,
};

constexpr int kResultOk = MC_RESULT_OK;
// Failures of any table request after which the table goes back to the room, which logs in again (the
// room itself treats the first and the last alike).
enum : int { kResultNoPlayer = 500520, kResultRoomGone = 500540, kResultRoomBusy = 500595 };
constexpr bool SendsBackToRoom(int result) {
    return result == kResultNoPlayer || result == kResultRoomGone || result == kResultRoomBusy;
}

constexpr int kAuctionFinishedWire = 48;
constexpr int kRobFinishedWire = 40;
constexpr int kRobWire = 32;
constexpr int kAuctionWire = 32;
constexpr int kPassWire = 32;
constexpr int kThrowHead = 44;  // a play record up to its first card id
constexpr int kOfflineWire = 16;
constexpr int kNoteHead = 12;
constexpr int kTalentPushHead = 20;
constexpr int kTalentHead = 24;
constexpr int kTalentEffect = 44;
constexpr int kTalentMaxEffects = 10;
constexpr int kTalentRecord = kTalentHead + kTalentEffect * kTalentMaxEffects;  // 464

// The coach list (the Challenge's, and as the League and Versus ask for theirs) and the start's results
// besides success: a hand started anew, or a running hand restored.
enum : int {
    kMsgCoachList = 500105,
    kWaitCoachList = 2001,
    kResultStarted = 210200,
    kResultRestored = 210210,
};

constexpr int ThrowWireLength(int n) {
    return (n + 11) * 4;
}

// Fills a play request for count selected ids classified with the table's rules; 0 (and nothing
// to send) when the selection holds no card id or is no play.
int BuildThrowCards(int userId, const int* ids, int count, tagTHROW_CARDS& out);

// A received play push: false when the body is shorter than its head, or than its declared cards,
// or its count is outside 0..kMaxHandCards (the caller drops it). The copy is zero beyond the body.
bool ReadThrowCards(const void* body, int len, tagTHROW_CARDS& out);

}  // namespace table

static_assert(sizeof(tagC_LOGOUT_ROOM) == 20, "logout layout");
static_assert(sizeof(tagC_GET_WEALTH) == 20, "wealth request layout");
static_assert(sizeof(tagC_ADD_HELP_GOLD) == 28, "relief request layout");
static_assert(sizeof(tagHELP_INFO) == 12 && offsetof(tagHELP_INFO, Amount) == 4 &&
                  offsetof(tagHELP_INFO, Most) == 8,
              "relief rule layout");
static_assert(sizeof(tagADD_HELP_GOLD) == 12 && offsetof(tagADD_HELP_GOLD, Times) == 4 &&
                  offsetof(tagADD_HELP_GOLD, Gold) == 8,
              "relief reply layout");
static_assert(sizeof(tagC_AUCTION_BANKER) == 28, "bid request layout");
static_assert(sizeof(tagC_ROB_BANKER) == 24 && offsetof(tagC_ROB_BANKER, GiveUp) == 4, "rob request layout");
static_assert(sizeof(tagPASS_CARDS) == 32 && offsetof(tagPASS_CARDS, NewRound) == 8, "pass layout");
static_assert(sizeof(tagTHROW_CARDS) == 300, "play record");
static_assert(offsetof(tagTHROW_CARDS, NewRound) == 12 && offsetof(tagTHROW_CARDS, Unite) == 28 &&
                  offsetof(tagTHROW_CARDS, Unite.count) == 40 && offsetof(tagTHROW_CARDS, Unite.cards) == 44,
              "play layout");
static_assert(sizeof(tagS_AUCTION_BANKER) == table::kAuctionWire &&
                  offsetof(tagS_AUCTION_BANKER, NextChair) == 12,
              "bid push layout");
static_assert(sizeof(tagS_AUCTION_FINISHED) == table::kAuctionFinishedWire &&
                  offsetof(tagS_AUCTION_FINISHED, BottomCards) == 36,
              "end-of-bidding layout");
static_assert(sizeof(tagS_ROB_BANKER) == table::kRobWire && offsetof(tagS_ROB_BANKER, Multiple) == 8 &&
                  offsetof(tagS_ROB_BANKER, NextChair) == 12,
              "rob push layout");
static_assert(sizeof(tagS_ROB_FINISHED) == table::kRobFinishedWire &&
                  offsetof(tagS_ROB_FINISHED, BottomCards) == 28,
              "end-of-robbing layout");
static_assert(sizeof(tagTALENT_EFFECT) == table::kTalentEffect, "talent effect layout");
static_assert(offsetof(tagTRIGGER_TALENT, Count) == 20 && sizeof(tagTRIGGER_TALENT) == table::kTalentRecord,
              "talent record layout");
static_assert(sizeof(tagNOTE_HEAD) == table::kNoteHead, "note head layout");
