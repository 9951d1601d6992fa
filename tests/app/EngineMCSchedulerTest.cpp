// The network client's scheduler over the engine's: updates every frame, one-shot timers by frame time.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/EngineMCScheduler.h"
#include "engine/director/Scheduler.h"

namespace {

// Drives the adapter by hand through an engine scheduler, whose update() stands for a frame, and
// checks that per-frame callbacks and timers follow that clock. Callbacks are keyed by an address,
// here that of the counter they raise. Ownership differs between the tests: one holds its own
// reference to the adapter, the other leaves it to the engine.
TEST(EngineMCScheduler, UpdatesRunEachFrameAndTimersFireOnceWhenDue) {
    eng::Scheduler engine;
    EngineMCScheduler* s = new EngineMCScheduler(&engine);
    int a = 0, b = 0;
    std::vector<int> fired;
    s->scheduleUpdate(&a, [&](float) { ++a; });
    s->scheduleUpdate(&b, [&](float) {
        ++b;
        s->unscheduleUpdate(&b);  // from inside its own update
    });
    const int first = s->scheduleOnce(0.05f, [&] { fired.push_back(1); });
    const int second = s->scheduleOnce(0.02f, [&] { fired.push_back(2); });
    const int third = s->scheduleOnce(0.01f, [&] { fired.push_back(3); });
    EXPECT_TRUE(first > 0 && second > first && third > second);
    s->cancel(third);
    s->cancel(12345);  // unknown: ignored
    // Four frames make about 0.067 s: the 0.02 timer is due on the second frame (0.033), the 0.05
    // one later, so 2 precedes 1.
    for (int f = 0; f < 4; ++f) engine.update(1.0f / 60);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(fired, std::vector<int>({2, 1}));
    engine.unscheduleUpdate(s);
    s->release();
}

TEST(EngineMCScheduler, InstalledOnceOnAnEngineAndUninstalledWhenTheEngineGoes) {
    auto* engine = new eng::Scheduler();
    EngineMCScheduler* s = EngineMCScheduler::installOn(engine);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(mc::mainScheduler(), s);
    EXPECT_EQ(EngineMCScheduler::installOn(engine), s);
    int ticks = 0;
    s->scheduleUpdate(&ticks, [&](float) { ++ticks; });
    engine->update(1.0f / 60);
    EXPECT_EQ(ticks, 1);
    delete engine;  // its entry held the adapter's only reference
    // s dangles by now, so only the global pointer may be looked at.
    EXPECT_EQ(mc::mainScheduler(), nullptr);
    EXPECT_EQ(EngineMCScheduler::installOn(nullptr), nullptr);
}

}  // namespace
