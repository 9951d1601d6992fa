// Tests of the offline records' sizes and of the two push fields the table's records leave unnamed.
#include <gtest/gtest.h>

#include <cstring>

#include "game/modes/offline/core/OfflineRecords.h"
#include "game/modes/offline/core/ServerRecords.h"

namespace {

int IntAt(const void* record, std::size_t offset) {
    int v = 0;
    std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
    return v;
}

}  // namespace

TEST(OfflineRecords, WireLengths) {
    EXPECT_EQ(table::ThrowWireLength(5), 64);
    EXPECT_EQ(table::ThrowWireLength(20), 124);
    EXPECT_EQ(GameOffline::OFFLINE_START_REQUEST, 332);
    EXPECT_EQ(GameOffline::OFFLINE_START_PUSH, 424);
    EXPECT_EQ(GameOffline::OFFLINE_WIN_PUSH, 376);
    EXPECT_EQ(sizeof(tagS_AUCTION_FINISHED), 48u);
    EXPECT_EQ(sizeof(tagS_ROB_FINISHED), 40u);
}

// The rob multiplier sits at +8 of the rob push and the new-round flag at +12 of a play, between fields the
// table reads; writing them leaves those fields as they were.
TEST(OfflineRecords, UnnamedPushFieldsLandOnTheirBytes) {
    tagS_ROB_BANKER rob;
    std::memset(&rob, 0, sizeof rob);
    rob.UserID = -3;
    rob.GiveUp = 1;
    rob.NextChair = 2;
    GameOffline::SetRobMultiple(rob, 8);
    EXPECT_EQ(IntAt(&rob, 8), 8);
    EXPECT_EQ(GameOffline::GetRobMultiple(rob), 8);
    EXPECT_EQ(rob.UserID, -3);
    EXPECT_EQ(rob.GiveUp, 1);
    EXPECT_EQ(IntAt(&rob, 4) >> 8, 0);  // the bytes after the give-up byte stay zero
    EXPECT_EQ(rob.NextChair, 2);

    tagTHROW_CARDS play;
    std::memset(&play, 0, sizeof play);
    play.NextChair = -1;
    play.Unite.type = 5;
    GameOffline::SetNewRound(play, 1);
    EXPECT_EQ(IntAt(&play, 12), 1);
    EXPECT_EQ(GameOffline::GetNewRound(play), 1);
    EXPECT_EQ(IntAt(&play, 8), 0);
    EXPECT_EQ(IntAt(&play, 16), 0);
    EXPECT_EQ(play.NextChair, -1);
    EXPECT_EQ(play.Unite.type, 5);
}
