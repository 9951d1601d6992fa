// Tests of synchronous notification delivery and of observer changes made during a post.
#include "engine/services/NotificationCenter.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Drives a NotificationCenter with Watcher observers whose handlers append their name to the
// shared g_calls log, so one vector comparison checks both the order and the number of deliveries.
// A Watcher can also run a hook from inside onEvent, which is how the tests add, remove or post in
// the middle of a delivery. The log is a global that outlives each fixture, so SetUp has to clear
// it.
std::vector<std::string> g_calls;

class Watcher : public eng::Ref {
public:
    explicit Watcher(std::string name) : name_(std::move(name)) {}
    void onEvent(eng::Ref* object) {
        g_calls.push_back(name_);
        lastObject = object;
        // Runs after the name is logged, so deliveries caused by the hook appear behind this one
        // in g_calls.
        if (hook) hook();
    }
    void onOther(eng::Ref*) { g_calls.push_back(name_ + ".other"); }

    std::function<void()> hook;
    eng::Ref* lastObject = nullptr;

private:
    std::string name_;
};

class Payload : public eng::Ref {};

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    eng::NotificationCenter center;
    Watcher a{"a"}, b{"b"}, c{"c"};
};

TEST_F(NotificationCenterTest, PostsSynchronouslyInRegistrationOrderWithTheObject) {
    // The selector macro and a plain member pointer have to be accepted alike. b registers before
    // a, so the expected "b", "a" shows registration order and not the order of names or of the
    // fixture's members.
    center.addObserver(&b, callfuncO_selector(Watcher::onEvent), "E");
    center.addObserver(&a, &Watcher::onEvent, "E");
    center.addObserver(&c, &Watcher::onEvent, "F");
    center.addObserver(&a, &Watcher::onEvent, "E");  // same registration twice counts once
    Payload payload;
    center.postNotification("E", &payload);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(a.lastObject, &payload);
    EXPECT_EQ(payload.getReferenceCount(), 1u);  // observers and posts do not retain
}

TEST_F(NotificationCenterTest, ObjectFilterPassesOnlyThatObject) {
    Payload mine, other;
    center.addObserver(&a, &Watcher::onEvent, "E", &mine);
    center.addObserver(&b, &Watcher::onEvent, "E");
    center.postNotification("E", &other);
    // A post without an object does not match a's filter on mine, but b, which has no filter,
    // still gets it.
    center.postNotification("E");
    center.postNotification("E", &mine);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b", "b", "a", "b"}));
}

TEST_F(NotificationCenterTest, RemoveByNameAndRemoveAllOfATarget) {
    center.addObserver(&a, &Watcher::onEvent, "E");
    center.addObserver(&a, &Watcher::onOther, "E");
    center.addObserver(&a, &Watcher::onEvent, "F");
    center.addObserver(&b, &Watcher::onEvent, "F");
    // Takes both of a's handlers for "E" and leaves its "F" registration, which is the one that
    // removeAllObservers counts below.
    center.removeObserver(&a, "E");
    center.postNotification("E");
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(center.removeAllObservers(&a), 1);
    center.postNotification("F");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b"}));
    EXPECT_EQ(center.observerCount("F"), 1);
}

TEST_F(NotificationCenterTest, CurrentObserverRemovingItselfStillLetsLaterOnesRun) {
    center.addObserver(&a, &Watcher::onEvent, "E");
    center.addObserver(&b, &Watcher::onEvent, "E");
    // The first post logs a, then b although the list changed under it; the second finds only b,
    // which gives "a", "b", "b".
    a.hook = [&] { center.removeObserver(&a, "E"); };
    center.postNotification("E");
    center.postNotification("E");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "b"}));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostGetsNoFurtherCall) {
    center.addObserver(&a, &Watcher::onEvent, "E");
    center.addObserver(&b, &Watcher::onEvent, "E");
    // b registered after a, so it is still due in the running post when this hook removes it.
    a.hook = [&] { center.removeAllObservers(&b); };
    center.postNotification("E");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNextPost) {
    center.addObserver(&a, &Watcher::onEvent, "E");
    a.hook = [&] {
        center.addObserver(&b, &Watcher::onEvent, "E");
        a.hook = nullptr;
    };
    center.postNotification("E");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
    // The log is not cleared in between: "a" from the first post is followed by "a" and "b" from
    // this one.
    center.postNotification("E");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(NotificationCenterTest, NestedPostFromAnObserverIsDeliveredAtOnce) {
    center.addObserver(&a, &Watcher::onEvent, "E");
    center.addObserver(&b, &Watcher::onEvent, "F");
    center.addObserver(&c, &Watcher::onEvent, "E");
    // The inner post ends before a's handler returns, so b is logged ahead of c, the outer post's
    // next observer.
    a.hook = [&] { center.postNotification("F"); };
    center.postNotification("E");
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
