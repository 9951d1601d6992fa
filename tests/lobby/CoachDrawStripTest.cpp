// The lucky draw's strip stepped by hand: the wrap, the target cell, the lap the answer arrives in,
// the slow-down, the same stop at any frame length, the failure and the time-out.
#include <gtest/gtest.h>

#include <vector>

#include "game/lobby/coach/CoachDrawStrip.h"

namespace {

constexpr float kCell = 166.5f;

using coach::DrawStrip;

TEST(CoachDrawStrip, SizesWrapAndTargetCell) {
    struct Row {
        int validIds, avatars, cell;
    } const rows[] = {{48, 20, 10}, {20, 20, 10}, {10, 10, 10}, {7, 7, 7}, {0, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.validIds << " valid ids");
        const DrawStrip strip(kCell, row.validIds);
        EXPECT_EQ(strip.avatars(), row.avatars);
        EXPECT_FLOAT_EQ(strip.stripWidth(), (row.avatars + 3) * kCell);
        EXPECT_FLOAT_EQ(strip.wrapOffset(), -row.avatars * kCell);
        EXPECT_EQ(strip.drawnCell(), row.cell);
        EXPECT_FLOAT_EQ(strip.drawnCellEdge(), row.cell * kCell);
    }
    DrawStrip strip(kCell, 48);
    strip.start();
    strip.setResult(strip.drawnCellEdge());
    EXPECT_FLOAT_EQ(strip.target(), 10 * kCell - 2 * kCell);
}

TEST(CoachDrawStrip, SpinsAtFullSpeedAndWrapsPastMinusTwentyCells) {
    DrawStrip strip(kCell, 20);
    strip.start();
    // 15 points a step: step 222 is at -3330 = -20a, not past it; step 223 would be.
    for (int i = 1; i <= 222; ++i) ASSERT_FALSE(strip.step());
    EXPECT_FLOAT_EQ(strip.contentOffset(), -3330);
    strip.step();
    EXPECT_EQ(strip.contentOffset(), 0);
    EXPECT_EQ(strip.offset(), 0);
    EXPECT_EQ(strip.speed(), 15);
    EXPECT_FALSE(strip.stopping()) << "no answer yet: it keeps spinning";
    EXPECT_TRUE(strip.spinning());
}

// Runs frames of dt until the strip stops, giving the answer once `replyAfter` steps have run.
struct Spin {
    long steps = 0;  // steps when it stopped
    float stop = 0;
    std::vector<int> speeds;  // the speeds of the last lap, each once
};
Spin spin(double dt, long replyAfter) {
    DrawStrip strip(kCell, 20);
    strip.start();
    Spin run;
    for (int frame = 0; frame < 100000 && strip.spinning(); ++frame) {
        if (strip.target() == -1 && strip.steps() >= replyAfter) strip.setResult(strip.drawnCellEdge());
        strip.advance(dt);
        if (strip.stopping() && (run.speeds.empty() || run.speeds.back() != strip.speed()))
            run.speeds.push_back(strip.speed());
    }
    run.steps = strip.steps();
    run.stop = strip.contentOffset();
    EXPECT_EQ(strip.state(), DrawStrip::kFinished);
    EXPECT_EQ(strip.target(), 8 * kCell);
    return run;
}

TEST(CoachDrawStrip, AnAnswerMidLapFinishesTheLapThenSlowsAndStopsAtMinusTarget) {
    struct Row {
        double dt;
        long replyAfter;
        int laps;  // the full laps spun before the stopping one
    } const rows[] = {
        {0.01, 1, 1},   {1.0 / 60, 1, 1},   {0.05, 1, 1},
        {0.01, 100, 1}, {1.0 / 60, 100, 1},  // mid-lap, before the target cell passed
        {0.01, 200, 1}, {1.0 / 60, 200, 1},  // after the target cell passed in this lap
        {0.01, 300, 2}, {1.0 / 60, 300, 2},  // in the second lap: stops in the third
    };
    // A lap is 223 steps of 15 points (past -20a); the stopping lap takes the same steps at any
    // frame length.
    const long lap = 223;
    const long stoppingLap = spin(0.01, 1).steps - lap;
    EXPECT_GT(stoppingLap, (8 * kCell) / 15) << "it slowed down";
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "dt " << row.dt << ", answer after " << row.replyAfter);
        const Spin run = spin(row.dt, row.replyAfter);
        EXPECT_EQ(run.steps, row.laps * lap + stoppingLap);
        EXPECT_EQ(run.stop, -8 * kCell) << "exactly at -target";
        EXPECT_EQ(run.speeds, (std::vector<int>{15, 12, 9, 7, 5}));
    }
}

TEST(CoachDrawStrip, FramesCarryTheirRestSoTheSpeedIsOneHundredStepsASecond) {
    struct Row {
        double dt;
        int frames;
        long steps;
    } const rows[] = {
        {0.01, 100, 100}, {1.0 / 60, 60, 100}, {1.0 / 30, 30, 100}, {0.004, 5, 2}, {0.25, 4, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "dt " << row.dt);
        DrawStrip strip(kCell, 20);
        strip.start();
        for (int i = 0; i < row.frames; ++i) strip.advance(row.dt);
        EXPECT_EQ(strip.steps(), row.steps);
        EXPECT_FLOAT_EQ(strip.contentOffset(), -15.0f * row.steps);
    }
}

TEST(CoachDrawStrip, AFailureResetsToIdleAtTheStart) {
    DrawStrip strip(kCell, 20);
    strip.start();
    for (int i = 0; i < 50; ++i) strip.advance(1.0 / 60);
    strip.setResult(strip.drawnCellEdge());
    strip.reset();
    EXPECT_EQ(strip.state(), DrawStrip::kIdle);
    EXPECT_EQ(strip.contentOffset(), 0);
    EXPECT_EQ(strip.target(), -1);
    EXPECT_FALSE(strip.stopping());
    EXPECT_FALSE(strip.advance(1.0));
    EXPECT_EQ(strip.contentOffset(), 0) << "an idle strip does not move";
    strip.setResult(strip.drawnCellEdge());
    EXPECT_EQ(strip.target(), -1) << "an answer for no draw sets no target";
}

TEST(CoachDrawStrip, OverdueAfterTheOverlaysTimeOutWithoutAnAnswer) {
    struct Row {
        double dt;
        int frames;
        bool answered, overdue;
    } const rows[] = {{1.0 / 60, 1199, false, false},
                      {1.0 / 60, 1201, false, true},
                      {0.01, 2001, false, true},
                      {1.0 / 60, 1201, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.frames << " frames of " << row.dt << " s");
        DrawStrip strip(kCell, 20);
        strip.start();
        if (row.answered) strip.setResult(strip.drawnCellEdge() + 1000 * kCell);
        for (int i = 0; i < row.frames; ++i) strip.advance(row.dt);
        EXPECT_EQ(strip.overdue(), row.overdue);
    }
}

TEST(CoachDrawStrip, ATimeOutEndsOnlyASpinningDraw) {
    DrawStrip strip(kCell, 20);
    EXPECT_FALSE(strip.timeOut());
    strip.start();
    for (int i = 0; i < 30; ++i) strip.advance(1.0 / 60);
    EXPECT_TRUE(strip.timeOut());
    EXPECT_EQ(strip.state(), DrawStrip::kIdle);
    EXPECT_EQ(strip.contentOffset(), 0);
    // A finished draw keeps its stop when a late time-out comes.
    strip.start();
    strip.setResult(strip.drawnCellEdge());
    while (strip.spinning()) strip.advance(0.01);
    EXPECT_FALSE(strip.timeOut());
    EXPECT_EQ(strip.state(), DrawStrip::kFinished);
    EXPECT_EQ(strip.contentOffset(), -8 * kCell);
}

}  // namespace
