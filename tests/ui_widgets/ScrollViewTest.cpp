// The scroll view driven by injected touches and stepped frames: the drag threshold, flings,
// spring-back, snapping to items, rest events, the pinch and the container swap.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/scene/Layer.h"
#include "game/ui/widgets/MyScrollView.h"
#include "tests/ui_widgets/WidgetFixture.h"

namespace widgettest {
namespace {

// Drives a scroll view with injected touches and hand-stepped frames, then checks the content
// offset and how often the delegate was told of scrolls, zooms and rests. Offsets run from view
// size minus content size up to 0: -700 to 0 for the vertical content, -600 to 0 for the
// horizontal. Tests that count notices usually place the content first and then assign a fresh
// delegate value, which zeroes the counters in the same object the view already points to. The
// snapping cases run as a parameterised suite on the same fixture.
struct CountingScrollDelegate : MyScrollViewDelegate {
    int ends = 0, scrolls = 0, zooms = 0;
    void endScrollViewDidScroll(MyScrollView*) override { ++ends; }
    void scrollViewDidScroll(MyScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(MyScrollView*) override { ++zooms; }
};

// A 400 x 300 view at (100, 100) over content 400 x 1000 (vertical) or 1000 x 300 (horizontal).
class ScrollView : public WidgetFixture {
protected:
    // Passing no container makes the view supply its own, which later tests reach through
    // getContainer(). The closing step of zero seconds runs a frame without advancing time, before
    // any touch is sent.
    void build(int direction) {
        eng::Layer* root = runRoot(eng::Layer::create());
        view = MyScrollView::create(eng::Size(400, 300), nullptr);
        view->setDirection(direction);
        view->setContentSize(direction == MyScrollView::kDirectionVertical ? eng::Size(400, 1000)
                                                                           : eng::Size(1000, 300));
        view->setPosition(100, 100);
        view->setDelegate(&events);
        root->addChild(view);
        director->step(0);
    }
    float offsetY() const { return view->getContentOffset().y; }
    float offsetX() const { return view->getContentOffset().x; }

    MyScrollView* view = nullptr;
    CountingScrollDelegate events;
};

TEST_F(ScrollView, ShortMoveIsATapAndTheFirstRealMoveDoesNotJump) {
    build(MyScrollView::kDirectionVertical);
    // Halfway along the range, so the content could move either way.
    view->setContentOffset(eng::Point(0, -350), false);
    events = CountingScrollDelegate();
    // 160 dpi at 854 / 1280 pixels a point: the threshold is 10.5 points.
    drag(eng::Point(300, 250), eng::Point(0, 5), 2);
    // Two moves of 5 points add up to 10, just under the threshold, so the content stays put.
    EXPECT_FLOAT_EQ(offsetY(), -350);
    EXPECT_FALSE(view->isTouchMoved());
    steps(30);
    // A tap must leave no fling behind: thirty frames later there is neither a scroll nor a rest
    // to report.
    EXPECT_EQ(events.ends, 0);
    EXPECT_EQ(events.scrolls, 0);

    // 12 points passes the threshold and is swallowed; the next 12 move the content.
    eng::Point p = drag(eng::Point(300, 250), eng::Point(0, 12), 1, false);
    EXPECT_FLOAT_EQ(offsetY(), -350);
    EXPECT_TRUE(view->isTouchMoved());
    moveTo(p + eng::Point(0, 12));
    EXPECT_FLOAT_EQ(offsetY(), -338);
}

TEST_F(ScrollView, FlingSlowsDownAndRestsInsideTheRange) {
    build(MyScrollView::kDirectionVertical);
    view->setContentOffset(eng::Point(0, -600), false);
    events = CountingScrollDelegate();
    // The first 20 points only pass the threshold; four more steps move the content.
    drag(eng::Point(300, 150), eng::Point(0, 20), 5, false);
    // Five moves of 20, the first swallowed, leave 80 points of travel: -600 becomes -520.
    EXPECT_FLOAT_EQ(offsetY(), -600 + 4 * 20);
    up(eng::Point(300, 250));
    float o0 = offsetY();
    steps(1);
    // Two successive frame distances are needed to get the slowdown ratio. The first may be 20 or
    // 19, depending on whether the slowdown is applied before or after the first fling move.
    float o1 = offsetY();
    steps(1);
    float o2 = offsetY();
    // Each fling frame moves by 0.95 of the one before, starting from the last drag step.
    EXPECT_TRUE(o1 - o0 == 20 || o1 - o0 == 19) << o1 - o0;
    EXPECT_NEAR((o2 - o1) / (o1 - o0), 0.95f, 1e-4);
    EXPECT_EQ(events.ends, 0);
    // Shrinking by 0.95 a frame, a start of 20 points can cover at most 20 / 0.05 = 400, so from
    // -520 the content gets no further than -120. It therefore rests without meeting the end, and
    // one rest is reported.
    steps(120);
    EXPECT_EQ(events.ends, 1);
    EXPECT_LT(offsetY(), 0);
    EXPECT_GT(offsetY(), -700);
}

TEST_F(ScrollView, FlingPastTheEndStopsAtTheInsetAndSpringsBack) {
    build(MyScrollView::kDirectionVertical);
    view->setContentOffset(eng::Point(0, -40), false);
    events = CountingScrollDelegate();
    eng::Point last = drag(eng::Point(300, 150), eng::Point(0, 15), 4, false);
    // The first 15 points pass the threshold and are swallowed; the other three moves add 45 to
    // -40.
    EXPECT_FLOAT_EQ(offsetY(), 5);
    up(last);
    // Past the end by more than 20 % of the view (60 points) the fling stops at once.
    int frames = 0;
    // From 5, with steps of about 15 that shrink, the fling needs four or five frames to reach 60.
    // The limit of 30 turns a fling that stops short into a failed check below instead of an
    // endless loop.
    while (offsetY() < 60 && frames < 30) {
        steps(1);
        ++frames;
    }
    EXPECT_GE(offsetY(), 60);
    float stopped = offsetY();
    steps(1);
    EXPECT_LT(offsetY(), stopped);  // already on its way back
    // Stopping at the inset is not a rest; the single notice comes once the spring-back has
    // reached 0.
    EXPECT_EQ(events.ends, 0);
    advance(0.2f);
    EXPECT_FLOAT_EQ(offsetY(), 0);
    EXPECT_EQ(events.ends, 1);
}

// An offset at which the content is left, and the item edge it should settle on.
struct SnapCase {
    float rest, snapped;
};
std::ostream& operator<<(std::ostream& os, const SnapCase& c) {
    return os << c.rest << " to " << c.snapped;
}

class ScrollSnap : public ScrollView, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(ScrollSnap, RestSnapsToTheNearerItem) {
    build(MyScrollView::kDirectionHorizontal);
    // Items of 100 points put the snap positions at multiples of -100.
    view->setItemSize(100);
    view->setContentOffset(eng::Point(GetParam().rest, 0), false);
    events = CountingScrollDelegate();
    view->relocateContainer(true);
    EXPECT_EQ(events.ends, 1);  // at once, and again when the snap ends
    advance(0.2f);
    EXPECT_FLOAT_EQ(offsetX(), GetParam().snapped);
    EXPECT_EQ(events.ends, 2);
}

// -130 is 30 points from -100 and 70 from -200, so it goes to -100, while -160 goes to -200. The
// ties -150 and -550 go to the edge nearer zero.
INSTANTIATE_TEST_SUITE_P(Offsets, ScrollSnap,
                         ::testing::Values(SnapCase{-130, -100}, SnapCase{-160, -200}, SnapCase{-150, -100},
                                           SnapCase{-550, -500}),
                         // The offsets run leftward: "Left130_To100" rests 130 points left, snaps to 100.
                         [](const ::testing::TestParamInfo<SnapCase>& info) {
                             // Test names may not hold a minus sign, hence the negation.
                             return "Left" + std::to_string(static_cast<int>(-info.param.rest)) + "_To" +
                                    std::to_string(static_cast<int>(-info.param.snapped));
                         });

TEST_F(ScrollView, DragDuringAnimationStopsTheScrollNotices) {
    build(MyScrollView::kDirectionVertical);
    view->setContentOffset(eng::Point(0, -500), true);
    steps(2);
    EXPECT_GT(events.scrolls, 0);
    down(eng::Point(300, 250));
    // Read after the touch lands, so a notice sent by the touch itself would not disturb the
    // comparison.
    int before = events.scrolls;
    steps(3);
    EXPECT_EQ(events.scrolls, before);
    up(eng::Point(300, 250));
}

TEST_F(ScrollView, TouchOutsideTheViewIsRefused) {
    build(MyScrollView::kDirectionVertical);
    // The view covers 100 to 500 across and 100 to 400 up, so this point misses it on both axes.
    down(eng::Point(50, 50));
    EXPECT_EQ(view->trackedTouches(), 0u);
    up(eng::Point(50, 50));
}

TEST_F(ScrollView, ViewTakenOffMidDragForgetsTheTouch) {
    build(MyScrollView::kDirectionVertical);
    eng::Node* parent = view->getParent();
    // Removal drops the parent's reference; this extra one keeps the view alive until addChild
    // takes hold of it again.
    view->retain();
    drag(eng::Point(300, 150), eng::Point(0, 20), 3, false);
    EXPECT_TRUE(view->isDragging());
    view->removeFromParentAndCleanup(false);
    EXPECT_EQ(view->trackedTouches(), 0u);
    EXPECT_FALSE(view->isDragging());
    parent->addChild(view);
    view->release();
    // The finger lifts where the drag ended, after the view has forgotten it. The next touch must
    // then count as one; a leftover entry would make it two.
    up(eng::Point(300, 210));
    down(eng::Point(300, 150));
    EXPECT_EQ(view->trackedTouches(), 1u);
    up(eng::Point(300, 150));
}

TEST_F(ScrollView, NullContainerLeavesTheViewAsItWas) {
    build(MyScrollView::kDirectionVertical);
    eng::Node* container = view->getContainer();
    // A null container is ignored, so both the old container and its content size stay.
    view->setContainer(nullptr);
    EXPECT_EQ(view->getContainer(), container);
    EXPECT_EQ(view->getContentSize(), eng::Size(400, 1000));

    eng::Layer* other = eng::Layer::create();
    other->setContentSize(eng::Size(400, 500));
    view->setContainer(other);
    EXPECT_EQ(view->getContainer(), other);
    EXPECT_EQ(other->getParent(), view);
    // One child means the old container was taken out, not merely covered by the new one.
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

TEST_F(ScrollView, SecondFingerReportsZoomButNeverScales) {
    build(MyScrollView::kDirectionVertical);
    down(eng::Point(200, 200), 0);
    down(eng::Point(300, 300), 1);
    // With a second finger down the gesture counts as a pinch, no longer as a drag.
    EXPECT_FALSE(view->isDragging());
    moveTo(eng::Point(350, 350), 1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1);
    EXPECT_GE(events.zooms, 1);
    up(eng::Point(350, 350), 1);
    up(eng::Point(200, 200), 0);
    EXPECT_EQ(view->trackedTouches(), 0u);
}

TEST_F(ScrollView, ChildrenGoIntoTheContainer) {
    build(MyScrollView::kDirectionVertical);
    eng::Node* child = eng::Node::create();
    view->addChild(child, 3, 77);
    EXPECT_EQ(child->getParent(), view->getContainer());
    EXPECT_EQ(view->getContainer()->getChildByTag(77), child);
    child->setContentSize(eng::Size(10, 10));
    // The child sits at the container's origin, which is now 700 points below the view's lower
    // edge; at offset 0 it lies in the view's lower left corner.
    view->setContentOffset(eng::Point(0, -700), false);
    EXPECT_FALSE(view->isNodeVisible(child));
    view->setContentOffset(eng::Point(0, 0), false);
    EXPECT_TRUE(view->isNodeVisible(child));
}

TEST_F(ScrollView, ViewRectFollowsAncestorScales) {
    build(MyScrollView::kDirectionVertical);
    eng::Rect r = view->getViewRect();
    EXPECT_EQ(r, eng::Rect(100, 100, 400, 300));
    // Mirrored about its centre the view covers the same screen, origin at its far corner.
    view->setScaleX(-1);
    // The local origin now lies on the right edge, 100 + 400. The view rectangle must still start
    // at the left edge with a positive width.
    EXPECT_FLOAT_EQ(view->convertToWorldSpace(eng::Point(0, 0)).x, 500);
    r = view->getViewRect();
    EXPECT_EQ(r, eng::Rect(100, 100, 400, 300));
    // A parent's scale counts as well.
    view->setScaleX(1);
    view->getParent()->setScale(0.5f);
    r = view->getViewRect();
    // Half of 400 by 300.
    EXPECT_FLOAT_EQ(r.size.width, 200);
    EXPECT_FLOAT_EQ(r.size.height, 150);
}

}  // namespace
}  // namespace widgettest
