// Tests of the offline table's state applier: the players' records by view at the start and under talents.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "game/modes/offline/core/CTableStateEx.h"

namespace {

using GameOffline::CGameDataEx;
using GameOffline::CTableStateEx;
using GameOffline::tagPLAYER_INFO;

class TableStateEx : public ::testing::Test {
protected:
    void SetUp() override {
        data = CGameDataEx::create(1, 1, nullptr, nullptr);
        data->retain();
        state = std::make_unique<CTableStateEx>(*data);
        for (int chair = 0; chair < 3; ++chair) {
            records[chair] = CGameDataEx::LocalRecord(0);
            records[chair].UserID = chair == 1 ? 1 : -1 - chair;
            records[chair].Chair = chair;
            records[chair].RP = 10 * chair;
            ids[chair] = records[chair].UserID;
        }
    }
    void TearDown() override {
        state.reset();
        data->release();
        eng::AutoreleasePool::current().drain();
    }
    void start() {
        CTableState::Hand hand;
        hand.userIds = ids;
        hand.ownChair = 1;
        ASSERT_TRUE(state->OnStart(hand, -1).applied);
    }
    static tagTRIGGER_TALENT trigger(int chair, const char* name, int value) {
        tagTRIGGER_TALENT t{};
        t.Chair = chair;
        t.Count = 1;
        std::snprintf(t.Effects[0].Name, sizeof t.Effects[0].Name, "%s", name);
        t.Effects[0].Value = value;
        return t;
    }

    CGameDataEx* data = nullptr;
    std::unique_ptr<CTableStateEx> state;
    tagPLAYER_INFO records[3];
    int ids[3];
};

TEST_F(TableStateEx, RecordsAreKeptByView) {
    // Before the start has placed the seats there is no view to keep them by.
    EXPECT_FALSE(state->OnRecords(records).applied);
    start();
    ASSERT_TRUE(state->OnRecords(records).applied);
    // Own chair 1: chair 0 is the right seat (view 2), chair 2 the left (view 0).
    EXPECT_EQ(data->m_Records[1].UserID, 1);
    EXPECT_EQ(data->m_Records[2].Chair, 0);
    EXPECT_EQ(data->m_Records[0].Chair, 2);
    EXPECT_FALSE(state->OnRecords(nullptr).applied);
    // A new hand clears them with the table.
    start();
    EXPECT_EQ(data->m_Records[2].UserID, 0);
}

TEST_F(TableStateEx, TalentsChangeTheSeatsRecordAndTheOwnFigures) {
    start();
    state->OnRecords(records);
    // Chair 2 (view 0): its record only.
    CTableState::Outcome o = state->OnTalent(trigger(2, "rp", 180));
    ASSERT_TRUE(o.applied);
    EXPECT_EQ(data->m_Records[0].RP, 100);
    EXPECT_EQ(data->m_RP, 0);
    // The own chair: the record and the table's figures alike.
    o = state->OnTalent(trigger(1, "hp", 42));
    EXPECT_EQ(o.view, 1);
    EXPECT_EQ(data->m_Records[1].HP, 42);
    EXPECT_EQ(data->m_HP, 42);
    // No effects, or no seat: nothing changes.
    tagTRIGGER_TALENT none = trigger(0, "hp", 7);
    none.Count = 0;
    EXPECT_TRUE(state->OnTalent(none).applied);
    EXPECT_EQ(data->m_Records[2].HP, 100);
    EXPECT_FALSE(state->OnTalent(trigger(3, "hp", 7)).applied);
}

}  // namespace
