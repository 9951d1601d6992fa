// Frames that would show what is already on the screen are not drawn when the view skips them; the rest of
// the step still runs.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Scheduler.h"
#include "engine/director/Transition.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/text/LabelTTF.h"
#include "tests/engine/RenderFixture.h"

namespace {

using namespace eng;

// What a case may change: a sprite on show, a sprite under a hidden parent, a label.
struct Stage {
    Scene* scene = nullptr;
    Sprite* sprite = nullptr;
    Node* hidden = nullptr;
    Sprite* underHidden = nullptr;
    LabelTTF* label = nullptr;
};

// Three patterns occur in the table: a single visible change draws once (true, false), a change
// that can't be seen draws nothing (false, false), and something that goes on moving keeps drawing
// (true, true).
struct IdleCase {
    const char* name;
    // The director is passed as well as the stage because touches, scene replacement and frame
    // requests go through it and not through a node.
    std::function<void(Director*, Stage&)> change;
    bool firstDrawn;   // the step right after the change
    bool secondDrawn;  // the step after that, with nothing more done
};

// SetUp builds the same stage for each case, and settle() brings it to rest before the case makes
// its change. A frame drawn after that can then be put down to the change alone.
class IdleFrames : public engtest::RenderFixture, public ::testing::WithParamInterface<IdleCase> {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // Both files must be written before the sprites below are created from their names. Their
        // shapes differ, 40 by 30 against 30 by 40, so that putting one in place of the other is a
        // visible change.
        writePicture("a.png", 40, 30);
        writePicture("b.png", 30, 40);
        // Skipping has to be asked for; WithoutSkippingEveryStepDraws leaves this call out and
        // sees a frame in each step.
        director->setSkipUnchangedFrames(true);
        stage.scene = Scene::create();
        stage.sprite = Sprite::create("a.png");
        stage.sprite->setPosition(Point(200, 200));
        stage.scene->addChild(stage.sprite);
        stage.hidden = Node::create();
        // Only the parent is hidden. The sprite under it keeps its own visible flag, so a case
        // that moves it tests that visibility is judged through the ancestors.
        stage.hidden->setVisible(false);
        stage.underHidden = Sprite::create("b.png");
        stage.hidden->addChild(stage.underHidden);
        stage.scene->addChild(stage.hidden);
        stage.label = LabelTTF::create("12", "Arial", 40);
        stage.label->setPosition(Point(600, 300));
        stage.scene->addChild(stage.label);
        director->runWithScene(stage.scene);
    }
    // Steps until a step draws nothing; false when the screen never comes to rest.
    bool settle() {
        // The limit of ten steps turns a stage that redraws forever into a failed test instead of
        // an endless loop.
        for (int i = 0; i < 10; ++i) {
            director->step(1.0f / 60);
            if (!director->lastStepDrew()) return true;
        }
        return false;
    }
    Stage stage;
};

TEST_P(IdleFrames, DrawnOnlyWhenSomethingVisibleChanged) {
    const IdleCase& c = GetParam();
    // Nothing has been drawn for this scene yet, so the first step must draw even with skipping
    // on.
    director->step(1.0f / 60);
    EXPECT_TRUE(director->lastStepDrew()) << "the first frame";
    // An assertion and not an expectation: if the stage were still redrawing by itself, the two
    // checks after the change would prove nothing.
    ASSERT_TRUE(settle());
    c.change(director, stage);
    director->step(1.0f / 60);
    EXPECT_EQ(director->lastStepDrew(), c.firstDrawn) << "the step after the change";
    // A second step without a change tells a single redraw from a lasting one. NodeMoved goes
    // quiet here, while MoveRunning is still under way, with about 0.03 s of its 1 s used.
    director->step(1.0f / 60);
    EXPECT_EQ(director->lastStepDrew(), c.secondDrawn) << "the step after that";
}

const IdleCase kIdleCases[] = {
    {"Nothing", [](Director*, Stage&) {}, false, false},
    {"NodeMoved", [](Director*, Stage& s) { s.sprite->setPosition(Point(210, 200)); }, true, false},
    {"NodeSetWhereItIs", [](Director*, Stage& s) { s.sprite->setPosition(Point(200, 200)); }, false, false},
    {"NodeFaded", [](Director*, Stage& s) { s.sprite->setOpacity(128); }, true, false},
    {"NodeScaled", [](Director*, Stage& s) { s.sprite->setScale(2); }, true, false},
    {"NodeTinted", [](Director*, Stage& s) { s.sprite->setColor(Color3B(255, 0, 0)); }, true, false},
    {"NodeHidden", [](Director*, Stage& s) { s.sprite->setVisible(false); }, true, false},
    {"NodeUnderAHiddenParentMoved", [](Director*, Stage& s) { s.underHidden->setPosition(Point(5, 5)); },
     false, false},
    {"HiddenParentShown", [](Director*, Stage& s) { s.hidden->setVisible(true); }, true, false},
    {"PictureChanged",
     [](Director*, Stage& s) { s.sprite->setTexture(Sprite::create("b.png")->getTexture()); }, true, false},
    {"PictureFlipped", [](Director*, Stage& s) { s.sprite->setFlipX(true); }, true, false},
    {"ZOrderChanged", [](Director*, Stage& s) { s.sprite->setZOrder(5); }, true, false},
    {"ChildAdded", [](Director*, Stage& s) { s.scene->addChild(Sprite::create("b.png")); }, true, false},
    {"ChildRemoved", [](Director*, Stage& s) { s.sprite->removeFromParent(); }, true, false},
    {"LabelGivenItsOwnText", [](Director*, Stage& s) { s.label->setString("12"); }, false, false},
    {"LabelGivenAnotherText", [](Director*, Stage& s) { s.label->setString("11"); }, true, false},
    {"MoveRunning", [](Director*, Stage& s) { s.sprite->runAction(MoveBy::create(1, Point(100, 0))); }, true,
     true},
    // A wait moves nothing; what it runs afterwards raises its own changes.
    {"DelayRunning", [](Director*, Stage& s) { s.sprite->runAction(DelayTime::create(1)); }, false, false},
    {"ParticlesAlive",
     [](Director*, Stage& s) {
         ParticleRain* rain = ParticleRain::createWithTotalParticles(50);
         // A fixed seed gives the same particles in each run.
         rain->setSeed(7);
         rain->emissionRate = 600;  // particles from the first step on
         s.scene->addChild(rain);
     },
     true, true},
    {"Touch",
     [](Director* d, Stage&) {
         // Both ends of the touch are injected before the one step that follows, so nothing is
         // left over for the second step. No node of the stage has touches enabled, yet a frame is
         // still expected.
         d->injectTouchBegan(1, Point(10, 10));
         d->injectTouchEnded(1, Point(10, 10));
     },
     true, false},
    {"Transition",
     [](Director* d, Stage&) { d->replaceScene(TransitionSlideInL::create(1, Scene::create())); }, true,
     true},
    {"FrameAskedFor", [](Director* d, Stage&) { d->requestFrame(); }, true, false},
};

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores only, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(Changes, IdleFrames, ::testing::ValuesIn(kIdleCases),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return info.param.name; });

using IdleSteps = engtest::RenderFixture;

TEST_F(IdleSteps, WithoutSkippingEveryStepDraws) {
    Scene* scene = runScene();
    // Adding the layer is the only change, so the second and third steps have nothing new to show
    // and draw merely because skipping is off.
    scene->addChild(LayerColor::create(Color4B(10, 20, 30, 255)));
    for (int i = 0; i < 3; ++i) {
        director->step(1.0f / 60);
        EXPECT_TRUE(director->lastStepDrew()) << "step " << i;
    }
}

// Counts the calls of a timer and of an action without touching anything visible, so that the
// counting itself gives no reason to draw.
class Ticker : public Node {
public:
    static Ticker* create() { return createAutoreleased<Ticker>(); }
    void tick(float) { ++ticks; }
    void waited() { ++waits; }
    int ticks = 0, waits = 0;
};

TEST_F(IdleSteps, SkippedStepsStillRunTimersActionsAndWorkFromOtherThreads) {
    director->setSkipUnchangedFrames(true);
    Scene* scene = runScene();
    Ticker* ticker = Ticker::create();
    scene->addChild(ticker);
    ticker->schedule(schedule_selector(Ticker::tick), 0.25f);
    ticker->runAction(Sequence::createWithTwoActions(
        DelayTime::create(0.5f), CallFunc::create(ticker, callfunc_selector(Ticker::waited))));
    // Uses up the frame that adding the child causes, so the loop below can expect none at all. It
    // also moves the timer and the wait on by 1/60 s.
    director->step(1.0f / 60);  // the child added
    bool delivered = false;
    // As a reply handed over by the network's or the HTTP client's thread.
    std::thread sender([&] { MainThreadQueue::shared().post([&] { delivered = true; }); });
    // Joining here makes sure the post has been made before the loop starts, so the result does
    // not hang on thread timing.
    sender.join();
    int drawn = 0;
    for (int i = 0; i < 50; ++i) {
        director->step(1.0f / 60);
        drawn += director->lastStepDrew();
    }
    EXPECT_EQ(drawn, 0);
    EXPECT_EQ(ticker->ticks, 3);  // at 0.25, 0.5 and 0.75 s of the 51 steps' 0.85 s
    // The wait of 0.5 s ends inside the 0.85 s that are stepped, and the sequence then makes its
    // call once.
    EXPECT_EQ(ticker->waits, 1);
    EXPECT_TRUE(delivered);
    // One step(0) in runScene, one for the added child and 50 in the loop make 52: skipped steps
    // are counted too.
    EXPECT_EQ(director->frameCount(), 52u);
}

}  // namespace
