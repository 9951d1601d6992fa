// The table's request and push records as the offline table and the emulated server fill them, with the
// layout every offline push relies on pinned, and the two push fields the table leaves unnamed.
#pragma once

#include <cstddef>
#include <cstring>

#include "game/table/GameRecords.h"

namespace GameOffline {

// The offline side writes the very records the table reads, so a push is the table's record byte for byte.
// These checks pin each field the server writes to its place on the wire.
static_assert(sizeof(tagC_AUCTION_BANKER) == 28 && offsetof(tagC_AUCTION_BANKER, Pass) == 4 &&
                  offsetof(tagC_AUCTION_BANKER, Points) == 8,
              "bid request");
static_assert(sizeof(tagC_ROB_BANKER) == 24 && offsetof(tagC_ROB_BANKER, GiveUp) == 4, "rob request");
static_assert(sizeof(tagS_AUCTION_BANKER) == 32 && offsetof(tagS_AUCTION_BANKER, Pass) == 4 &&
                  offsetof(tagS_AUCTION_BANKER, Points) == 8 &&
                  offsetof(tagS_AUCTION_BANKER, NextChair) == 12,
              "bid push");
static_assert(sizeof(tagS_AUCTION_FINISHED) == table::kAuctionFinishedWire &&
                  offsetof(tagS_AUCTION_FINISHED, Score) == 4 &&
                  offsetof(tagS_AUCTION_FINISHED, Status) == 8 &&
                  offsetof(tagS_AUCTION_FINISHED, CurrentChair) == 12 &&
                  offsetof(tagS_AUCTION_FINISHED, BottomCount) == 32 &&
                  offsetof(tagS_AUCTION_FINISHED, BottomCards) == 36,
              "end-of-bidding push");
static_assert(sizeof(tagS_ROB_BANKER) == 32 && offsetof(tagS_ROB_BANKER, GiveUp) == 4 &&
                  offsetof(tagS_ROB_BANKER, NextChair) == 12,
              "rob push");
static_assert(sizeof(tagS_ROB_FINISHED) == table::kRobFinishedWire &&
                  offsetof(tagS_ROB_FINISHED, Multiple) == 4 &&
                  offsetof(tagS_ROB_FINISHED, BottomCount) == 24 &&
                  offsetof(tagS_ROB_FINISHED, BottomCards) == 28,
              "end-of-robbing push");
static_assert(sizeof(tagTHROW_CARDS) == 300 && offsetof(tagTHROW_CARDS, NextChair) == 4 &&
                  offsetof(tagTHROW_CARDS, Unite.type) == 28 && offsetof(tagTHROW_CARDS, Unite.mask) == 32 &&
                  offsetof(tagTHROW_CARDS, Unite.value) == 36 &&
                  offsetof(tagTHROW_CARDS, Unite.count) == 40 && offsetof(tagTHROW_CARDS, Unite.cards) == 44,
              "play record");
static_assert(sizeof(tagPASS_CARDS) == 32 && offsetof(tagPASS_CARDS, NextChair) == 4 &&
                  offsetof(tagPASS_CARDS, NewRound) == 8,
              "pass record");

// The table keeps its own rob multiplier and tells a lead from its standing play, so its records leave the
// rob push's multiplier (+8) and the play push's new-round flag (+12) among their reserved bytes. A game
// server fills both; so does the emulated one.
constexpr std::size_t kRobMultipleAt = 8;
constexpr std::size_t kThrowNewRoundAt = 12;
static_assert(offsetof(tagS_ROB_BANKER, Reserved1) == 5 && sizeof(tagS_ROB_BANKER::Reserved1) == 7 &&
                  kRobMultipleAt + sizeof(int) == offsetof(tagS_ROB_BANKER, NextChair),
              "rob multiplier inside the rob push's reserved bytes");
static_assert(offsetof(tagTHROW_CARDS, Reserved) == 8 && sizeof(tagTHROW_CARDS::Reserved) == 20,
              "new-round flag inside the play's reserved bytes");

// An int at a byte offset of a record; the static_asserts above keep the offsets inside the records.
template <class Record>
void PutIntAt(Record& record, std::size_t at, int value) {
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + at, &value, sizeof value);
}
template <class Record>
int IntAt(const Record& record, std::size_t at) {
    int value = 0;
    std::memcpy(&value, reinterpret_cast<const unsigned char*>(&record) + at, sizeof value);
    return value;
}

inline void SetRobMultiple(tagS_ROB_BANKER& rob, int multiple) {
    PutIntAt(rob, kRobMultipleAt, multiple);
}
inline int GetRobMultiple(const tagS_ROB_BANKER& rob) {
    return IntAt(rob, kRobMultipleAt);
}
inline void SetNewRound(tagTHROW_CARDS& play, int newRound) {
    PutIntAt(play, kThrowNewRoundAt, newRound);
}
inline int GetNewRound(const tagTHROW_CARDS& play) {
    return IntAt(play, kThrowNewRoundAt);
}

}  // namespace GameOffline
