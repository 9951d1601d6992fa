// Timers and actions: first calls, rescheduling, removal inside callbacks, leftover time, pausing.
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Scheduler.h"
#include "tests/engine/EngineFixture.h"

namespace {

using namespace eng;
using engtest::EngineFixture;

// A node that serves as the target of timers and of action callbacks, and records what reached it.
// The recorded times let tests check how much time a call was given as well as how often it came.
class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void tick(float dt) {
        calls.push_back(dt);
        // Stopping comes after the record, so the call that stops the timer is itself counted.
        if (stopInside) unschedule(schedule_selector(Ticker::tick));
    }
    void other(float) { ++otherCalls; }
    void update(float dt) override { updates.push_back(dt); }
    void done() { ++doneCalls; }
    // Meant to run from a callback inside a sequence: it stops that very sequence while it is
    // being stepped, then queues a new one. The new one ends in done, not restart, so the count
    // goes to 1 here and to 2 a second later without looping.
    void restart() {
        ++doneCalls;
        stopAllActions();
        runAction(Sequence::create(DelayTime::create(1),
                                   CallFunc::create(this, callfunc_selector(Ticker::done)), nullptr));
    }
    void stopAll() {
        ++doneCalls;
        stopAllActions();
    }
    std::vector<float> calls, updates;
    int otherCalls = 0, doneCalls = 0;
    bool stopInside = false;
};

using Timers = EngineFixture;

TEST_F(Timers, FirstCallOneIntervalAfterSchedulingWithTimeSinceLastCall) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->schedule(schedule_selector(Ticker::tick), 0.5f);
    // Four steps make 0.4 s, short of the interval; the fifth reaches 0.5 s.
    steps(4, 0.1f);
    EXPECT_TRUE(t->calls.empty());
    director->step(0.1f);
    ASSERT_EQ(t->calls.size(), 1u);
    EXPECT_NEAR(t->calls[0], 0.5f, 1e-4);
    // At most once per step even when a step is longer than the interval.
    director->step(2.0f);
    // The step covers four intervals but gives one call, which receives the whole 2.0 s since the
    // last one.
    EXPECT_EQ(t->calls.size(), 2u);
    EXPECT_NEAR(t->calls[1], 2.0f, 1e-4);
}

TEST_F(Timers, ReschedulingOnlyChangesTheInterval) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->schedule(schedule_selector(Ticker::tick), 1.0f);
    // The second call keeps the one timer and changes its interval, so 1.0 s of steps at 0.2 s
    // gives five calls.
    t->schedule(schedule_selector(Ticker::tick), 0.2f);
    EXPECT_EQ(director->getScheduler()->timerCount(), 1);
    steps(10, 0.1f);
    EXPECT_EQ(t->calls.size(), 5u);
}

TEST_F(Timers, UnscheduleInsideOwnCallbackAndOnceAndRepeat) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->stopInside = true;
    // Interval 0 means a call every step, so ten steps would give ten calls if the timer did not
    // stop itself in the first.
    t->schedule(schedule_selector(Ticker::tick), 0);
    t->scheduleOnce(schedule_selector(Ticker::other), 0.3f);
    steps(10, 0.1f);
    EXPECT_EQ(t->calls.size(), 1u);
    EXPECT_EQ(t->otherCalls, 1);
    Ticker* r = Ticker::create();
    scene->addChild(r);
    r->schedule(schedule_selector(Ticker::tick), 0.1f, 2, 0.5f);  // after 0.5 s, then twice more
    // Calls are due at 0.5, 0.6 and 0.7 s. Running on to 2.0 s would expose a fourth.
    steps(20, 0.1f);
    EXPECT_EQ(r->calls.size(), 3u);
    EXPECT_NEAR(r->calls[0], 0.5f, 1e-4);
}

TEST_F(Timers, PausedWithExitResumedWithEntryRemovedByCleanup) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    // Our own reference, because t goes through steps with no parent to hold it. It is given back
    // at the end.
    t->retain();
    t->schedule(schedule_selector(Ticker::tick), 0);  // not running yet: waits for entry
    t->scheduleUpdate();
    director->step(0.1f);
    EXPECT_TRUE(t->calls.empty());
    scene->addChild(t);
    director->step(0.1f);
    EXPECT_EQ(t->calls.size(), 1u);
    EXPECT_EQ(t->updates.size(), 1u);
    // Without cleanup the timers are only paused, so adding the node again below resumes them.
    t->removeFromParentAndCleanup(false);
    director->step(0.1f);
    EXPECT_EQ(t->calls.size(), 1u);
    scene->addChild(t);
    director->step(0.1f);
    EXPECT_EQ(t->calls.size(), 2u);
    // With cleanup the timers are dropped, so entering the scene again brings no more calls.
    t->removeFromParentAndCleanup(true);
    scene->addChild(t);
    director->step(0.1f);
    EXPECT_EQ(t->calls.size(), 2u);
    EXPECT_EQ(director->getScheduler()->timerCount(), 0);
    t->release();
}

TEST_F(Timers, DirectorPauseFreezesTime) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->schedule(schedule_selector(Ticker::tick), 0.2f);
    director->pause();
    // These 0.5 s would be enough for two calls. None of it counts: after resuming, two full steps
    // of 0.1 s are still needed for the first.
    steps(5, 0.1f);
    director->resume();
    director->step(0.1f);
    EXPECT_TRUE(t->calls.empty());
    director->step(0.1f);
    EXPECT_EQ(t->calls.size(), 1u);
}

using Actions = EngineFixture;

TEST_F(Actions, RunActionStartsAtNextUpdateNotInsideTheCall) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveTo::create(1.0f, Point(100, 0)));
    EXPECT_EQ(n->getPosition(), Point(0, 0));
    n->setPosition(Point(50, 0));  // the start point is read when the action starts
    director->step(0.5f);
    // Half way from 50 to 100. A start point read inside runAction would have given 50 here.
    EXPECT_NEAR(n->getPositionX(), 75, 1e-3);
    director->step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(Actions, SequenceCarriesLeftoverTimeAndRunsInstantsWhenReached) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->runAction(Sequence::create(MoveBy::create(0.25f, Point(10, 0)),
                                  CallFunc::create(t, callfunc_selector(Ticker::done)),
                                  MoveBy::create(1.0f, Point(0, 100)), nullptr));
    director->step(0.5f);  // 0.25 s left over goes to the second move
    // The callback takes no time, so the first move, the callback and a quarter of the second move
    // all fit in one step: 0.25 of 100 is 25.
    EXPECT_EQ(t->doneCalls, 1);
    EXPECT_NEAR(t->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(t->getPositionY(), 25, 1e-3);
}

TEST_F(Actions, SpawnLastsAsLongAsLongestAndReverse) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    auto* spawn = Spawn::create(MoveBy::create(1, Point(100, 0)), ScaleTo::create(2, 0), nullptr);
    EXPECT_FLOAT_EQ(spawn->getDuration(), 2);
    n->runAction(spawn);
    director->step(1.0f);
    // The scale is half way through its 2 s, while the 1 s move has already ended and must hold
    // its place until the spawn is done.
    EXPECT_NEAR(n->getScale(), 0.5f, 1e-4);
    director->step(1.0f);
    EXPECT_NEAR(n->getScale(), 0.0f, 1e-4);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    auto* seq = Sequence::create(MoveBy::create(1, Point(10, 0)), MoveBy::create(1, Point(0, 10)), nullptr);
    // Reversing negates each move and swaps their order: (0, -10), then (-10, 0). From (100, 0)
    // that ends at (90, -10).
    n->runAction(seq->reverse());
    director->step(2.0f);
    EXPECT_NEAR(n->getPositionX(), 90, 1e-3);
    EXPECT_NEAR(n->getPositionY(), -10, 1e-3);
}

TEST_F(Actions, RestartInsideOwnSequenceAndStopAllInsideCallback) {
    Scene* scene = runScene();
    Ticker* t = Ticker::create();
    scene->addChild(t);
    t->runAction(Sequence::create(DelayTime::create(1),
                                  CallFunc::create(t, callfunc_selector(Ticker::restart)),
                                  MoveBy::create(1, Point(100, 0)), nullptr));
    director->step(1.0f);
    EXPECT_EQ(t->doneCalls, 1);
    EXPECT_EQ(t->numberOfRunningActions(), 1u);  // the new sequence, waiting for the next update
    director->step(1.0f);
    EXPECT_EQ(t->doneCalls, 2);
    EXPECT_NEAR(t->getPositionX(), 0, 1e-3);  // the stopped sequence's move never ran
    Ticker* u = Ticker::create();
    scene->addChild(u);
    u->runAction(Sequence::create(CallFunc::create(u, callfunc_selector(Ticker::stopAll)),
                                  MoveBy::create(1, Point(5, 0)), nullptr));
    // Queued beside the sequence whose first callback stops everything. It must be stopped before
    // its turn in that same step, or y would be 2.5.
    u->runAction(MoveBy::create(1, Point(0, 5)));
    director->step(0.5f);
    EXPECT_EQ(u->doneCalls, 1);
    EXPECT_EQ(u->numberOfRunningActions(), 0u);
    EXPECT_EQ(u->getPosition(), Point(0, 0));
}

TEST_F(Actions, TagsPauseWithExitAndCleanupOnRemoval) {
    Scene* scene = runScene();
    Node* n = Node::create();
    // Keeps the node alive while it is out of the scene between the two removals.
    n->retain();
    scene->addChild(n);
    Action* a = MoveBy::create(1, Point(100, 0));
    a->setTag(1);
    n->runAction(a);
    n->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    EXPECT_EQ(n->getActionByTag(1), a);
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    director->step(0.5f);
    n->removeFromParentAndCleanup(false);
    // Time spent outside the scene does not move the node: x stays at 50, and the next 0.25 s
    // inside brings it to 75.
    director->step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    scene->addChild(n);
    director->step(0.25f);
    EXPECT_NEAR(n->getPositionX(), 75, 1e-3);
    // Only the tagged move goes; the endless rotation has no such tag and runs until the cleanup
    // below.
    n->stopActionByTag(1);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    n->removeFromParentAndCleanup(true);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
    n->release();
}

TEST_F(Actions, RemoveSelfRepeatForeverAndEasing) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Sequence::create(DelayTime::create(0.5f), RemoveSelf::create(), nullptr));
    director->step(0.5f);
    // Asks the scene rather than n, since the scene's reference was the one holding the node and
    // it may be gone after removing itself.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    Node* r = Node::create();
    scene->addChild(r);
    r->runAction(RepeatForever::create(MoveBy::create(1, Point(10, 0))));
    director->step(2.5f);  // the long step restarts the move once and carries the rest
    EXPECT_GT(r->getPositionX(), 10);
    Node* e = Node::create();
    scene->addChild(e);
    e->runAction(EaseOut::create(MoveTo::create(1, Point(100, 0)), 2.5f));
    director->step(0.5f);
    // Easing out raises the time to the power 1 / rate: 0.5 to the power 0.4 is about 0.758, so
    // the move is past 75 at half time.
    EXPECT_NEAR(e->getPositionX(), 100 * std::pow(0.5f, 1 / 2.5f), 1e-2);
}

TEST_F(Actions, RotateToTurnsTheWholeWayAndTintFadeJump) {
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(Spawn::create(RotateTo::create(1, 720), TintTo::create(1, 0, 0, 0), FadeOut::create(1),
                               JumpBy::create(1, Point(100, 0), 50, 1), nullptr));
    director->step(0.5f);
    // Turning by the shortest way would see 720 as no turn at all and stay at 0; half of the full
    // two turns is 360.
    EXPECT_NEAR(n->getRotation(), 360, 1e-3);
    // One jump peaks at half time at its full height of 50, and is back at 0 at the end.
    EXPECT_NEAR(n->getPositionY(), 50, 1e-3);
    // Half of 255 is 127.5, so the colour is rounded, not cut to 127.
    EXPECT_EQ(n->getColor().r, 128);
    director->step(0.5f);
    EXPECT_EQ(n->getOpacity(), 0);
    EXPECT_NEAR(n->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(n->getPositionY(), 0, 1e-3);
}

TEST_F(Actions, CallbackKeepsItsTargetAliveUntilItRuns) {
    Scene* scene = runScene();
    Ticker* target = new Ticker();  // our reference only
    Node* runner = Node::create();
    scene->addChild(runner);
    runner->runAction(Sequence::create(DelayTime::create(1),
                                       CallFunc::create(target, callfunc_selector(Ticker::done)), nullptr));
    // Points into the target, so it can be read after the step only because our own reference
    // outlives the action's. The release must stay last.
    int* doneCalls = &target->doneCalls;
    target->retain();
    target->release();
    EXPECT_EQ(target->getReferenceCount(), 2u);  // ours and the action's
    director->step(1.0f);
    EXPECT_EQ(*doneCalls, 1);
    target->release();
}

}  // namespace
