// Binary records of the table's requests and pushes, and the records of offline play, with their layouts
// fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/rules/CSKTable.h"
#include "game/rules/CoachInfo.h"
#include "game/modes/offline/OfflineRecords.h"

// Every record is copied whole to and from the wire: each field sits at its natural alignment and the
// size checks below prove that no record holds padding.

// Bid request: pass flag 1 = pass, points 0..3.
struct tagC_AUCTION_BANKER {
    int UserID;
    int Pass;
    int Points;
    char Reserved[16];
};

// Rob request: declined byte 0 = rob, 1 = decline.
struct tagC_ROB_BANKER {
    int UserID;
    uint8_t Declined;
    char Reserved[19];
};

struct tagS_AUCTION_BANKER {
    int UserID;
    int Pass;
    int Score;      // bid score after this bid
    int NextChair;  // -1 when the bidding has ended
    char Reserved[16];
};

// Only the first TABLE_AUCTION_FINISHED_WIRE bytes travel; the tail has room for more bottom cards.
struct tagS_AUCTION_FINISHED {
    int Banker;
    int Score;
    int Status;
    int CurrentChair;
    char Reserved[16];
    int BottomCount;
    int BottomCards[32];
};

struct tagS_ROB_BANKER {
    int UserID;
    uint8_t Declined;
    char Reserved1[3];
    int Multiple;
    int NextChair;  // -1 when robbing has ended
    char Reserved2[16];
};

struct tagS_ROB_FINISHED {
    int Banker;
    int Multiple;
    char Reserved[16];
    int BottomCount;
    int BottomCards[32];
};

// Request and push alike; (n + 11) * 4 bytes travel for a play of n cards.
struct tagTHROW_CARDS {
    int UserID;
    int NextChair;  // push: -1 when the player has no cards left
    char Reserved1[4];
    int NewRound;  // push: 1 when this play leads a round
    char Reserved2[12];
    tagUNITE_TYPE Unite;
};

// Request and push alike. The new-round flag sits at +8 here, at +12 in the play record.
struct tagPASS_CARDS {
    int UserID;
    int NextChair;
    int NewRound;  // push: 1 when the next chair made the current play and now leads
    char Reserved[20];
};

struct tagTALENT_EFFECT {
    char Name[36];  // "hp", "rp", "combo_win" or "rank_score"
    int Value;
    int Unused;
};

// 24 + 44 * n bytes on the wire.
struct tagTRIGGER_TALENT {
    int TalentID;
    int Flash;
    int Chair;
    char Unused[8];
    int Count;  // 0..10
    tagTALENT_EFFECT Effects[10];
};

// System note (push 229500) and client note (request 229510): 12 + m bytes.
struct tagTABLE_NOTE_HEAD {
    int UserID;  // client note: the local user id; system note: not read
    int SubID;
    int Length;
};

constexpr int TABLE_AUCTION_FINISHED_WIRE = 48;
constexpr int TABLE_ROB_FINISHED_WIRE = 40;
constexpr int TABLE_TALENT_HEAD = 24;
constexpr int TABLE_TALENT_EFFECT = 44;
constexpr int TABLE_TALENT_MAX_EFFECTS = 10;
constexpr int TABLE_TALENT_PUSH_HEAD = 20;
constexpr int TABLE_NOTE_FIRST = 19840324;
constexpr int TABLE_NOTE_LAST = 19840332;

// Bytes of a play record on the wire for n cards.
constexpr int ThrowWireLength(int n) {
    return (n + 11) * 4;
}

static_assert(sizeof(tagC_AUCTION_BANKER) == 28, "bid request layout");
static_assert(sizeof(tagC_ROB_BANKER) == 24, "rob request layout");
static_assert(offsetof(tagC_ROB_BANKER, Declined) == 4, "rob request layout");
static_assert(sizeof(tagS_AUCTION_BANKER) == 32, "bid push layout");
static_assert(offsetof(tagS_AUCTION_BANKER, NextChair) == 12, "bid push layout");
static_assert(sizeof(tagS_AUCTION_FINISHED) == 164, "end-of-bidding record");
static_assert(offsetof(tagS_AUCTION_FINISHED, Status) == 8, "end-of-bidding layout");
static_assert(offsetof(tagS_AUCTION_FINISHED, CurrentChair) == 12, "end-of-bidding layout");
static_assert(offsetof(tagS_AUCTION_FINISHED, BottomCount) == 32, "end-of-bidding layout");
static_assert(offsetof(tagS_AUCTION_FINISHED, BottomCards) == 36, "end-of-bidding layout");
static_assert(sizeof(tagS_ROB_BANKER) == 32, "rob push layout");
static_assert(offsetof(tagS_ROB_BANKER, Declined) == 4, "rob push layout");
static_assert(offsetof(tagS_ROB_BANKER, Multiple) == 8, "rob push layout");
static_assert(offsetof(tagS_ROB_BANKER, NextChair) == 12, "rob push layout");
static_assert(sizeof(tagS_ROB_FINISHED) == 156, "end-of-robbing record");
static_assert(offsetof(tagS_ROB_FINISHED, Multiple) == 4, "end-of-robbing layout");
static_assert(offsetof(tagS_ROB_FINISHED, BottomCount) == 24, "end-of-robbing layout");
static_assert(offsetof(tagS_ROB_FINISHED, BottomCards) == 28, "end-of-robbing layout");
static_assert(sizeof(tagTHROW_CARDS) == 300, "play record");
static_assert(offsetof(tagTHROW_CARDS, NextChair) == 4, "play layout");
static_assert(offsetof(tagTHROW_CARDS, NewRound) == 12, "play layout");
static_assert(offsetof(tagTHROW_CARDS, Unite) == 28, "play layout");
static_assert(offsetof(tagTHROW_CARDS, Unite.type) == 28, "play layout");
static_assert(offsetof(tagTHROW_CARDS, Unite.mask) == 32, "play layout");
static_assert(offsetof(tagTHROW_CARDS, Unite.value) == 36, "play layout");
static_assert(offsetof(tagTHROW_CARDS, Unite.count) == 40, "play layout");
static_assert(offsetof(tagTHROW_CARDS, Unite.cards) == 44, "play layout");
static_assert(sizeof(tagPASS_CARDS) == 32, "pass record");
static_assert(offsetof(tagPASS_CARDS, NextChair) == 4, "pass layout");
static_assert(offsetof(tagPASS_CARDS, NewRound) == 8, "pass layout");
static_assert(sizeof(tagTALENT_EFFECT) == TABLE_TALENT_EFFECT, "talent effect layout");
static_assert(offsetof(tagTALENT_EFFECT, Value) == 36, "talent effect layout");
static_assert(offsetof(tagTRIGGER_TALENT, Chair) == 8, "talent layout");
static_assert(offsetof(tagTRIGGER_TALENT, Count) == 20, "talent layout");
static_assert(offsetof(tagTRIGGER_TALENT, Effects) == TABLE_TALENT_HEAD, "talent layout");
static_assert(sizeof(tagTABLE_NOTE_HEAD) == 12, "note head layout");
static_assert(ThrowWireLength(5) == 64 && ThrowWireLength(20) == 124, "play wire length");
