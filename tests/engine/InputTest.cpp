// Touch dispatch order, claims, swallowing, changes during dispatch, several touches; the back key.
#include <gtest/gtest.h>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "tests/engine/EngineFixture.h"

namespace {

using namespace eng;
using engtest::EngineFixture;
using engtest::Journal;

// A layer that writes each callback into the shared journal as its name, the event and, except for
// a cancel, the touch id. All probes of a test share one journal, so the joined text shows the
// order of calls across layers as well as within one.
class Probe : public Layer {
public:
    static Probe* make(const std::string& name, Journal* j, bool claims, bool swallows, int priority = 0) {
        Probe* p = new Probe();
        p->init();
        p->name = name;
        p->journal = j;
        p->claims = claims;
        p->setSwallowsTouches(swallows);
        // The priority is set before touches are enabled, so the layer is never registered under a
        // default one first.
        p->setTouchPriority(priority);
        p->setTouchEnabled(true);
        // Hands the reference from new over to the pool, so a probe has to be added to a parent in
        // the same test to stay alive.
        p->autorelease();
        return p;
    }
    bool onTouchBegan(Touch* t, Event*) override {
        journal->add(name + ".began" + std::to_string(t->getID()));
        // The hook runs after the journal line and before the claim is returned, so whatever it
        // changes happens in the middle of a dispatch.
        if (onBegan) onBegan(this);
        // Decides whether the probe gets the rest of the touch: only one that returned true is
        // sent the moved and ended events.
        return claims;
    }
    void onTouchMoved(Touch* t, Event*) override {
        journal->add(name + ".moved" + std::to_string(t->getID()));
    }
    void onTouchEnded(Touch* t, Event*) override {
        journal->add(name + ".ended" + std::to_string(t->getID()));
    }
    void onTouchCancelled(Touch*, Event*) override { journal->add(name + ".cancelled"); }
    void keyBackClicked() override {
        journal->add(name + ".back");
        if (onBack) onBack(this);
    }
    std::string name;
    Journal* journal = nullptr;
    bool claims = false;
    std::function<void(Probe*)> onBegan, onBack;
};

using Touches = EngineFixture;

// No probe claims the touch, so all four are asked and the journal shows the full order: -10, then
// the two at 0, then 5.
TEST_F(Touches, PriorityThenLaterRegisteredFirstAndLayersBeforeChildren) {
    Journal& j = journal;
    Scene* scene = runScene();
    Probe* parent = Probe::make("parent", &j, false, false);
    parent->addChild(Probe::make("child", &j, false, false));
    scene->addChild(parent);
    scene->addChild(Probe::make("urgent", &j, false, false, -10));
    scene->addChild(Probe::make("late", &j, false, false, 5));
    director->injectTouchBegan(1, Point(10, 10));
    director->step(0);
    // The child registered after its parent, so among equals it is asked first.
    EXPECT_EQ(j.joined(), "urgent.began1 child.began1 parent.began1 late.began1");
}

// Two claims without swallowing both follow the touch to its end. "open" comes first because 0
// precedes 10, although "back" was added earlier.
TEST_F(Touches, SwallowingClaimStopsNonSwallowingLetsThrough) {
    Journal& j = journal;
    Scene* scene = runScene();
    scene->addChild(Probe::make("back", &j, true, false, 10));
    scene->addChild(Probe::make("open", &j, true, false, 0));
    director->injectTouchBegan(1, Point());
    director->injectTouchMoved(1, Point(5, 5));
    director->injectTouchEnded(1, Point(5, 5));
    director->step(0);
    EXPECT_EQ(j.joined(), "open.began1 back.began1 open.moved1 back.moved1 open.ended1 back.ended1");
    j.lines.clear();
    // At -1 the wall is asked before the other two, and its swallowing claim keeps touch 2 from
    // them altogether.
    scene->addChild(Probe::make("wall", &j, true, true, -1));
    director->injectTouchBegan(2, Point());
    director->injectTouchEnded(2, Point());
    director->step(0);
    EXPECT_EQ(j.joined(), "wall.began2 wall.ended2");
}

TEST_F(Touches, ChangesDuringDispatchApplyAfterIt) {
    Journal& j = journal;
    Scene* scene = runScene();
    Probe* first = Probe::make("first", &j, false, false, 0);
    Probe* second = Probe::make("second", &j, false, false, 1);
    scene->addChild(second);
    scene->addChild(first);
    // The hook runs while "second", at priority 1, is still waiting for the same touch. Each of
    // its three changes would show in the journal if it took effect wrongly.
    first->onBegan = [&](Probe*) {
        second->setTouchEnabled(false);  // removed during dispatch: no further calls
        scene->addChild(Probe::make("added", &j, false, false, -5));
        // Takes effect for the next touch, where -100 puts "first" ahead of the new layer's -5.
        first->setTouchPriority(-100);
    };
    director->injectTouchBegan(1, Point());
    director->step(0);
    EXPECT_EQ(j.joined(), "first.began1");
    // With the hook still in place, touch 2 would add yet another layer.
    first->onBegan = nullptr;
    j.lines.clear();
    director->injectTouchBegan(2, Point());
    director->step(0);
    EXPECT_EQ(j.joined(), "first.began2 added.began2");
}

// Events keep the order they were injected in, and ending touch 1 leaves the claim on touch 2
// alone.
TEST_F(Touches, SeveralTouchesAreDispatchedSeparately) {
    Journal& j = journal;
    Scene* scene = runScene();
    Probe* p = Probe::make("p", &j, true, true);
    scene->addChild(p);
    director->injectTouchBegan(1, Point(1, 1));
    director->injectTouchBegan(2, Point(2, 2));
    director->injectTouchMoved(2, Point(3, 3));
    director->injectTouchEnded(1, Point(1, 1));
    director->injectTouchEnded(2, Point(3, 3));
    director->injectTouchMoved(7, Point());  // a finger never seen: ignored
    director->step(0);
    EXPECT_EQ(j.joined(), "p.began1 p.began2 p.moved2 p.ended1 p.ended2");
}

TEST_F(Touches, PriorityChangeWhileRegisteredPutsFirstAmongNewEquals) {
    Journal& j = journal;
    Scene* scene = runScene();
    Probe* a = Probe::make("a", &j, false, false, 3);
    Probe* b = Probe::make("b", &j, false, false, 0);
    Probe* c = Probe::make("c", &j, false, false, 0);
    scene->addChild(a);
    scene->addChild(b);
    scene->addChild(c);
    // The scene is running, so "a" is already registered. Moving it from 3 to 0 makes it count as
    // the newest of the equals, ahead of "c" and "b", though it was added before them.
    a->setTouchPriority(0);
    director->injectTouchBegan(1, Point());
    director->step(0);
    EXPECT_EQ(j.joined(), "a.began1 c.began1 b.began1");
}

TEST_F(Touches, PriorityChangeWhileTrackingKeepsTheClaim) {
    Journal& j = journal;
    Scene* scene = runScene();
    Probe* p = Probe::make("p", &j, true, true);
    scene->addChild(p);
    // Changes the priority inside the very call that is about to claim the touch, so the claim has
    // to survive the layer being sorted anew.
    p->onBegan = [](Probe* self) { self->setTouchPriority(-7); };
    director->injectTouchBegan(1, Point());
    director->step(0);
    p->setTouchPriority(-9);  // outside a dispatch too
    director->injectTouchMoved(1, Point(1, 1));
    director->injectTouchEnded(1, Point(1, 1));
    director->step(0);
    EXPECT_EQ(j.joined(), "p.began1 p.moved1 p.ended1");
}

using BackKey = EngineFixture;

TEST_F(BackKey, EveryEnabledLayerGetsThePressAndEnablingDuringItWaits) {
    Journal& j = journal;
    Scene* scene = runScene();
    Probe* opener = Probe::make("opener", &j, false, false);
    Probe* top = Probe::make("top", &j, false, false);
    // Probe::make leaves the back key off, so at the start only "top" listens for it.
    top->setKeypadEnabled(true);
    scene->addChild(opener);
    scene->addChild(top);
    // The top layer closes and hands the back key to its opener: the same press must not reach it.
    top->onBack = [&](Probe* self) {
        // Both changes are made inside the press. The journal holding "top.back" alone shows that
        // the opener was not reached by it, and the second press shows that it is listening
        // afterwards.
        self->setKeypadEnabled(false);
        opener->setKeypadEnabled(true);
    };
    director->injectBackKey();
    director->step(0);
    EXPECT_EQ(j.joined(), "top.back");
    j.lines.clear();
    director->injectBackKey();
    director->step(0);
    EXPECT_EQ(j.joined(), "opener.back");
}

TEST_F(BackKey, ExitUnregistersAndRemovedDuringPressGetsNoCall) {
    Journal& j = journal;
    Scene* scene = runScene();
    Probe* a = Probe::make("a", &j, false, false);
    Probe* b = Probe::make("b", &j, false, false);
    // Enabled before the layers enter the scene, so they are registered on entering. "a" enters
    // first and is called first, unlike touches of equal priority, where the later layer leads.
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    scene->addChild(a);
    scene->addChild(b);
    // "b" leaves the scene while its own call is still due; that call must be dropped.
    a->onBack = [&](Probe*) { b->removeFromParent(); };
    director->injectBackKey();
    director->step(0);
    EXPECT_EQ(j.joined(), "a.back");
    // Only "a" is left: leaving the scene took "b" off the list without setKeypadEnabled(false).
    EXPECT_EQ(director->getBackKeyDispatcher()->delegateCount(), 1);
}

}  // namespace
