// The luck-roll reel on stepped frames: lap arithmetic, full-speed roll, slow-down, delays.
#include <gtest/gtest.h>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "game/table/effects/CRoll.h"
#include "tests/ui/UiFixture.h"

namespace {

class Ends : public eng::Ref {
public:
    void done(eng::Node* node) {
        ++calls;
        last = node;
    }
    int calls = 0;
    eng::Node* last = nullptr;
};

class Roll : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_rp_roll.plist");
        root = runRoot(eng::Layer::create());
        // 11 cells: 10 frames, the top cell repeating the bottom one.
        reel = CRoll::createWithSpriteFrameName("g_rp_roll_card.png", 11);
        ASSERT_NE(reel, nullptr);
        root->addChild(reel);
        reel->SetCallFunc(&ends, callfuncN_selector(Ends::done));
        h = reel->GetCellHeight();
        ASSERT_GT(h, 0);
    }
    // Frames of 1/60 s until the reel stops, at most `limit` seconds; answers the seconds taken.
    float runUntilStopped(float limit) {
        int n = 0;
        while (reel->IsRolling() && n < limit * 60) {
            director->step(1.0f / 60);
            ++n;
        }
        return n / 60.0f;
    }
    eng::Layer* root = nullptr;
    CRoll* reel = nullptr;
    Ends ends;
    float h = 0;
};

TEST_F(Roll, CellsAndFramesFromTheStrip) {
    EXPECT_EQ(reel->GetTotalFrames(), 10);
    EXPECT_EQ(reel->GetCurFrame(), 0);
    EXPECT_FLOAT_EQ(reel->getContentSize().height, h);
    // Frame 0 is the bottom cell.
    EXPECT_FLOAT_EQ(reel->GetShownY(), 10 * h);
    CRoll* tiny = CRoll::createWithSpriteFrameName("g_rp_roll_card.png", 1);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->GetTotalFrames(), 1);  // counted as 2 cells
    EXPECT_EQ(CRoll::create("image/no_such_strip.png", 11), nullptr);
}

TEST_F(Roll, ShowsAFrameAtOnceWithoutCallback) {
    reel->SetCurFrame(7, false);
    EXPECT_EQ(reel->GetCurFrame(), 7);
    EXPECT_FLOAT_EQ(reel->GetShownY(), 3 * h);
    EXPECT_FLOAT_EQ(reel->getTextureRect().size.height, h);
    EXPECT_FALSE(reel->IsRolling());
    steps(30);
    EXPECT_EQ(ends.calls, 0);
    // Taken modulo the frame count, a negative one too.
    reel->SetCurFrame(23, false);
    EXPECT_EQ(reel->GetCurFrame(), 3);
    reel->SetCurFrame(-1, false);
    EXPECT_EQ(reel->GetCurFrame(), 9);
    EXPECT_FLOAT_EQ(reel->GetShownY(), h);
}

TEST_F(Roll, RollsTheNextLapPositionAfterTheRollTimeThenSlowsOntoTheFrame) {
    reel->SetCurFrame(3, false);
    reel->SetDelay(0, 2, 0);
    reel->SetCurFrame(5, true);
    // b = 4 cells to the slow-down point; 1.0 s is not above 2 s, the next lap gives 3.5 s.
    EXPECT_FLOAT_EQ(reel->GetRollTime(), 3.5f);
    EXPECT_EQ(reel->GetCurFrame(), 5);
    advance(3.5f);
    EXPECT_FLOAT_EQ(reel->GetSpeed(), 4);
    // 14 cells at 4 a second: 8 cells before frame 5 (frame 7 = 3 cells down the lap).
    EXPECT_NEAR(reel->GetShownY(), 3 * h, 0.01f * h);
    EXPECT_EQ(ends.calls, 0);
    advance(3.0f);  // 7.5 cells while the speed falls from 4 to 1
    EXPECT_NEAR(reel->GetSpeed(), 1, 1e-3f);
    EXPECT_TRUE(reel->IsRolling());
    float creep = runUntilStopped(2);
    EXPECT_NEAR(creep, 0.5f, 0.05f);  // the last half cell at speed 1
    EXPECT_FLOAT_EQ(reel->GetShownY(), 5 * h);
    EXPECT_EQ(ends.calls, 1);
    EXPECT_EQ(ends.last, reel);
    steps(30);
    EXPECT_EQ(ends.calls, 1);
}

TEST_F(Roll, DelaysAndSpeedRate) {
    struct Case {
        float startDelay, endDelay, rate;
        float seconds;  // from the call to the callback
    };
    // From frame 0 to 8: b = 0, so with no roll time a whole lap (2.5 s), then 3.5 s of slow-down.
    const Case cases[] = {
        {0, 0, 1, 6.0f},
        {1, 0, 1, 7.0f},
        {0, 1, 1, 7.0f},
        {1, 1, 2, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        ends.calls = 0;
        reel->SetCurFrame(0, false);
        reel->SetSpeedRate(c.rate);
        reel->SetDelay(c.startDelay, 0, c.endDelay);
        reel->SetCurFrame(8, true);
        EXPECT_FLOAT_EQ(reel->GetRollTime(), 2.5f);
        float taken = runUntilStopped(12);
        EXPECT_NEAR(taken, c.seconds, 0.1f);
        EXPECT_EQ(ends.calls, 1);
        EXPECT_FLOAT_EQ(reel->GetShownY(), 2 * h);
    }
}

TEST_F(Roll, FrameZeroStopsOnTheBottomCell) {
    reel->SetCurFrame(4, false);
    reel->SetCurFrame(0, true);
    runUntilStopped(12);
    EXPECT_EQ(ends.calls, 1);
    EXPECT_EQ(reel->GetCurFrame(), 0);
    // The top cell repeats the bottom one: either edge shows frame 0.
    float y = reel->GetShownY();
    EXPECT_TRUE(y == 0 || y == 10 * h) << y;
}

TEST_F(Roll, ExtremeRollTimesAndFramesEndCleanly) {
    reel->SetDelay(0, 1e9f, 0);
    reel->SetCurFrame(5, true);
    EXPECT_GE(reel->GetRollTime(), 1e9f);  // at float precision
    // One huge frame: the strip wraps without looping lap by lap.
    director->step(1e6f);
    EXPECT_GE(reel->GetShownY(), 0);
    EXPECT_LT(reel->GetShownY(), 10 * h);
    reel->SetCurFrame(2, false);
    EXPECT_FALSE(reel->IsRolling());
    EXPECT_FLOAT_EQ(reel->GetShownY(), 8 * h);
}

}  // namespace
