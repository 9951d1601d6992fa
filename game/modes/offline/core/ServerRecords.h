// The table's request and push records as the offline table and the emulated server fill them, with the
// layout every offline push relies on pinned.
#pragma once

#include <cstddef>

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

// The rob push's multiplier and the play push's new-round flag are named fields of the table's records;
// the table keeps its own multiplier and tells a lead by itself, but a game server fills both, and so
// does the emulated one.
static_assert(offsetof(tagS_ROB_BANKER, Multiple) == 8 && offsetof(tagS_ROB_BANKER, Reserved1) == 5 &&
                  sizeof(tagS_ROB_BANKER::Reserved1) == 3,
              "rob multiplier right after the give-up byte's padding");
static_assert(offsetof(tagTHROW_CARDS, NewRound) == 12 && offsetof(tagTHROW_CARDS, Reserved1) == 8 &&
                  offsetof(tagTHROW_CARDS, Reserved2) == 16 && sizeof(tagTHROW_CARDS::Reserved2) == 12,
              "new-round flag between the play's reserved bytes");

// Named accessors for readers that hold the records as pushes.
inline void SetRobMultiple(tagS_ROB_BANKER& rob, int multiple) {
    rob.Multiple = multiple;
}
inline int GetRobMultiple(const tagS_ROB_BANKER& rob) {
    return rob.Multiple;
}
inline void SetNewRound(tagTHROW_CARDS& play, int newRound) {
    play.NewRound = newRound;
}
inline int GetNewRound(const tagTHROW_CARDS& play) {
    return play.NewRound;
}

}  // namespace GameOffline
