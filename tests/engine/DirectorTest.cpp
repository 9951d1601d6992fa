// Scene switches in the frame's scene phase, composition within one frame, transitions, view sizes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <thread>

#include "engine/director/Transition.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/input/Touch.h"
#include "tests/engine/EngineFixture.h"

namespace {

using namespace eng;
using engtest::EngineFixture;
using engtest::Journal;

// Each hook below writes its line before calling the base class, so the joined journal is the
// order in which the director called the scenes. The journal is a borrowed raw pointer and has to
// outlive the last hook, cleanup included.
class NamedScene : public Scene {
public:
    // The scene comes back autoreleased: a test that looks at it after the director has let go of
    // it must retain it first. The name and journal are set before the pointer is handed out, so
    // no director call can meet a null journal.
    static NamedScene* make(const std::string& name, Journal* j) {
        NamedScene* s = new NamedScene();
        s->init();
        s->name = name;
        s->journal = j;
        s->autorelease();
        return s;
    }
    void onEnter() override {
        journal->add("enter:" + name);
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        journal->add("entered:" + name);
        Scene::onEnterTransitionDidFinish();
    }
    void onExit() override {
        journal->add("exit:" + name);
        Scene::onExit();
    }
    void cleanup() override {
        journal->add("cleanup:" + name);
        Scene::cleanup();
    }
    std::string name;
    Journal* journal = nullptr;
};

class TouchLayer : public Layer {
public:
    // Returning true claims the touch, so a delivered touch is both counted and taken by this
    // layer.
    bool onTouchBegan(Touch*, Event*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

using Scenes = EngineFixture;

TEST_F(Scenes, SwitchWaitsForTheScenePhase) {
    Journal& j = journal;
    NamedScene* a = NamedScene::make("a", &j);
    director->runWithScene(a);
    // runWithScene() has only queued the scene here. The step that follows performs the switch,
    // and a step of 0 does so without advancing time.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    director->step(0);
    EXPECT_EQ(director->getRunningScene(), a);
    director->replaceScene(NamedScene::make("b", &j));
    EXPECT_EQ(director->getRunningScene(), a);
    EXPECT_EQ(j.joined(), "enter:a entered:a");
    // A plain replacement finishes with the old scene, cleanup included, before the new one
    // enters.
    director->step(0);
    EXPECT_EQ(j.joined(), "enter:a entered:a exit:a cleanup:a enter:b entered:b");
}

TEST_F(Scenes, PushKeepsWithoutCleanupAndPopReenters) {
    Journal& j = journal;
    director->runWithScene(NamedScene::make("hall", &j));
    director->step(0);
    director->pushScene(NamedScene::make("room", &j));
    director->step(0);
    // The hall was pushed over, so it exited without a cleanup line and can enter again. The
    // popped room is gone for good and gets its cleanup before the hall re-enters.
    director->popScene();
    director->step(0);
    EXPECT_EQ(j.joined(),
              "enter:hall entered:hall exit:hall enter:room entered:room exit:room cleanup:room enter:hall "
              "entered:hall");
}

TEST_F(Scenes, PopThenReplaceInOneFrameCompose) {
    Journal& j = journal;
    director->runWithScene(NamedScene::make("hall", &j));
    director->step(0);
    director->pushScene(NamedScene::make("room", &j));
    director->step(0);
    director->pushScene(NamedScene::make("table", &j));
    director->step(0);
    // Drops the lines of the three set-up steps, so the expectation covers the composed frame
    // alone.
    j.lines.clear();
    director->popScene();                                   // the table leaves...
    director->replaceScene(NamedScene::make("hall2", &j));  // ...and the room is replaced by the hall
    // Both requests apply to the stack in order: hall, room, table becomes hall, room and then
    // hall, hall2. The room does not enter in between, so it gets a cleanup line but no enter or
    // exit.
    director->step(0);
    EXPECT_EQ(j.joined(), "exit:table cleanup:table enter:hall2 entered:hall2 cleanup:room");
    EXPECT_EQ(director->sceneStackSize(), 2u);
}

TEST_F(Scenes, SlideTransitionsOrderPositionsAndNoTouches) {
    // From the left the incoming scene starts one width to the left and the outgoing one leaves
    // to the right; from the right, the mirror image.
    struct Case {
        const char* name;
        TransitionScene* (*make)(float, Scene*);
        // Sign of the incoming scene's starting offset: -1 puts it at x = -1280 and 1 at x = 1280.
        // The outgoing scene moves by the opposite sign.
        float side;
    } cases[] = {
        {"left", [](float d, Scene* s) -> TransitionScene* { return TransitionSlideInL::create(d, s); }, -1},
        {"right", [](float d, Scene* s) -> TransitionScene* { return TransitionSlideInR::create(d, s); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This journal lives for one pass of the loop, so both scenes that write to it must have
        // left before the pass ends.
        Journal j;
        NamedScene* a = NamedScene::make("a", &j);
        a->retain();  // looked at after it has left
        TouchLayer* layer = new TouchLayer();
        layer->init();
        layer->setTouchEnabled(true);
        a->addChild(layer);
        // Gives up the reference from new. The parent keeps the layer alive, and the parent is
        // itself retained, so the touch count can still be read below.
        layer->release();
        director->replaceScene(a);
        director->step(0);
        j.lines.clear();
        NamedScene* b = NamedScene::make("b", &j);
        director->replaceScene(c.make(0.2f, b));
        // A step of 0 starts the transition at progress zero: the incoming scene is a full width
        // away and the outgoing one has not moved.
        director->step(0);
        EXPECT_EQ(j.joined(), "enter:b");  // b enters while a still runs
        EXPECT_TRUE(a->isRunning());
        EXPECT_FLOAT_EQ(b->getPositionX(), c.side * 1280);
        EXPECT_FLOAT_EQ(a->getPositionX(), 0);
        // 0.1 of 0.2 seconds is half the way, so both scenes stand 640 from their resting places.
        director->step(0.1f);
        EXPECT_NEAR(b->getPositionX(), c.side * 640, 1e-3);
        EXPECT_NEAR(a->getPositionX(), -c.side * 640, 1e-3);
        director->injectTouchBegan(1, Point(10, 10));
        // The transition is now at 0.15 of 0.2 seconds, still under way, so the touch must not
        // reach the outgoing scene's layer.
        director->step(0.05f);
        EXPECT_EQ(layer->touches, 0);
        director->injectTouchEnded(1, Point(10, 10));
        // The total of 0.25 seconds passes the end. The outgoing scene leaves and the incoming one
        // gets its finish hook in this one step, after which the running scene is b and not the
        // transition.
        director->step(0.1f);
        EXPECT_EQ(j.joined(), "enter:b exit:a cleanup:a entered:b");
        EXPECT_EQ(director->getRunningScene(), b);
        EXPECT_FLOAT_EQ(b->getPositionX(), 0);
        EXPECT_FLOAT_EQ(a->getPositionX(), 0);  // put back for a later entry
        a->release();
        director->replaceScene(Scene::create());  // b leaves before its journal does
        director->step(0);
    }
}

TEST_F(Scenes, ReplacingDuringATransitionEndsItFirst) {
    Journal& j = journal;
    director->runWithScene(NamedScene::make("a", &j));
    director->step(0);
    director->replaceScene(TransitionSlideInL::create(0.2f, NamedScene::make("b", &j)));
    director->step(0.05f);
    // Asked for at 0.05 of 0.2 seconds. The unfinished transition is completed first, so a still
    // gets its exit and cleanup and b its finish hook before b itself leaves for c.
    director->replaceScene(NamedScene::make("c", &j));
    director->step(0.05f);
    EXPECT_EQ(j.joined(),
              "enter:a entered:a enter:b exit:a cleanup:a entered:b exit:b cleanup:b enter:c entered:c");
    EXPECT_EQ(director->sceneStackSize(), 1u);
}

TEST_F(Scenes, WindowedViewOpensStepsAndEnds) {
    // Under the dummy video driver a window exists without a display; with no OpenGL there it draws in
    // software, into a frame of the window's size.
    ASSERT_TRUE(director->initWindow("ddz", 320, 180));
    EXPECT_TRUE(director->hasView());
    EXPECT_TRUE(director->isSoftwareWindow());
    // A fatal check, because the next two lines dereference the surface.
    ASSERT_NE(director->frameSurface(), nullptr);
    EXPECT_EQ(director->frameSurface()->w, 320);
    EXPECT_EQ(director->frameSurface()->h, 180);
    director->runWithScene(Scene::create());
    director->step(1.0f / 60);
    EXPECT_NE(director->getRunningScene(), nullptr);
    director->stopAnimation();
    // Steps once with the animation stopped. Nothing is compared here; the call just has to return
    // and leave the director able to start again.
    director->step(1.0f / 60);
    director->startAnimation();
    director->end();
    director->step(1.0f / 60);
    EXPECT_TRUE(director->isEnded());
}

TEST_F(Scenes, WorkPostedFromAnotherThreadRunsInTheNextStepEvenWhenPaused) {
    int ran = 0;
    std::thread worker([&ran] { MainThreadQueue::shared().post([&ran] { ++ran; }); });
    // Joining before the counter is read means the plain int needs no lock, and it shows that
    // posting alone does not run the work on the worker.
    worker.join();
    EXPECT_EQ(ran, 0);
    director->pause();
    director->step(0.1f);
    EXPECT_EQ(ran, 1);
}

TEST_F(Scenes, NoBorderViewSizes) {
    struct Case {
        int w, h;
        // NoBorder takes the larger of the two ratios, so the frame is filled and the design is
        // cropped. For 1920 x 1200 these are 1.5 and 1.6667: 1920 / 1.6667 leaves 1152 of 1280
        // visible, and half the missing 128 gives an origin of 64.
        float scale, visibleW, visibleH, originX, originY;
    } cases[] = {{1280, 720, 1, 1280, 720, 0, 0},
                 {1920, 1200, 1.6666666f, 1152, 720, 64, 0},
                 {800, 600, 0.8333333f, 960, 720, 160, 0}};
    for (const Case& c : cases) {
        director->setFrameSize(c.w, c.h);
        director->setDesignResolutionSize(1280, 720, ResolutionPolicy::NoBorder);
        EXPECT_NEAR(director->getScaleX(), c.scale, 1e-4) << c.w;
        EXPECT_NEAR(director->getVisibleSize().width, c.visibleW, 1e-2) << c.w;
        EXPECT_NEAR(director->getVisibleSize().height, c.visibleH, 1e-2) << c.w;
        EXPECT_NEAR(director->getVisibleOrigin().x, c.originX, 1e-2) << c.w;
        EXPECT_NEAR(director->getVisibleOrigin().y, c.originY, 1e-2) << c.w;
        // Cropping changes the visible size and origin, while the window size stays the full
        // design.
        EXPECT_EQ(director->getWinSize(), Size(1280, 720));
    }
    // Only the frame size is set again, and the design size and policy from the loop stay in
    // force. Pixels count down from the top and points up from the bottom, so pixel row 1200 is y
    // = 0, and pixel column 0 lands on the cropped edge at x = 64.
    director->setFrameSize(1920, 1200);
    Point p = director->pixelsToPoints(Point(0, 1200));  // bottom-left pixel
    EXPECT_NEAR(p.x, 64, 1e-2);
    EXPECT_NEAR(p.y, 0, 1e-2);
}

}  // namespace
