// The game's scrolling viewport.
#include "game/ui/widgets/MyScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/RenderContext.h"
#include "engine/services/Device.h"

// Moves one container node behind a fixed rectangle, using the container's position as the scroll
// offset and its scale as the zoom. The touch handlers feed drags into setContentOffset() and
// pinches into setZoomScale(). Lifting the finger after a drag schedules deaccelerateScrolling(),
// which coasts until it is slow or too far out and then has relocateContainer() spring back or
// snap to an item. Coasting ends at insets worked out by updateInset(), which setContentSize()
// calls, so content should be sized through the view.
MyScrollView* MyScrollView::create() {
    return create(eng::Size(200, 200), nullptr);
}

MyScrollView* MyScrollView::create(const eng::Size& viewSize, eng::Node* container) {
    MyScrollView* view = new MyScrollView();
    if (!view->initWithViewSize(viewSize, container)) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

MyScrollView::~MyScrollView() {
    // Each tracked touch was retained in onTouchBegan(), so the references still held are given
    // back here.
    for (eng::Touch* t : m_vTouches) t->release();
}

bool MyScrollView::init() {
    return initWithViewSize(eng::Size(200, 200), nullptr);
}

bool MyScrollView::initWithViewSize(const eng::Size& viewSize, eng::Node* container) {
    if (!eng::Layer::init()) return false;
    // Set before the addChild() call below, which compares its argument with m_pContainer to tell
    // the container from ordinary content.
    m_pContainer = container;
    if (!m_pContainer) {
        m_pContainer = eng::Layer::create();
        m_pContainer->ignoreAnchorPointForPosition(false);
        m_pContainer->setAnchorPoint(eng::Point(0, 0));
    }
    setViewSize(viewSize);
    setTouchEnabled(true);
    clearTouches();
    // This drops any delegate set earlier, so a subclass that listens to its own scrolling must
    // register after this call.
    m_pDelegate = nullptr;
    m_bBounceable = true;
    m_bClippingToBounds = true;
    m_eDirection = kDirectionBoth;
    m_pContainer->setPosition(0, 0);
    m_fTouchLength = 0;
    addChild(m_pContainer);
    m_fMinScale = m_fMaxScale = 1;
    m_mScriptHandlers.clear();
    return true;
}

void MyScrollView::setContainer(eng::Node* container) {
    if (!container) return;
    removeAllChildrenWithCleanup(true);
    // The pointer changes before addChild(), otherwise the new node would be treated as content
    // and put inside the old container.
    m_pContainer = container;
    container->ignoreAnchorPointForPosition(false);
    container->setAnchorPoint(eng::Point(0, 0));
    addChild(container);
    setViewSize(m_tViewSize);
}

void MyScrollView::setViewSize(const eng::Size& size) {
    m_tViewSize = size;
    // The base version is named on purpose: this class's own setContentSize() resizes the
    // container, not the view.
    eng::Layer::setContentSize(size);
}

eng::Size MyScrollView::getContentSize() const {
    return m_pContainer ? m_pContainer->getContentSize() : eng::Size();
}

void MyScrollView::setContentSize(const eng::Size& size) {
    if (!m_pContainer) return;
    m_pContainer->setContentSize(size);
    // The insets depend on the container's size and would go stale without this, ending a fling at
    // the wrong place.
    updateInset();
}

void MyScrollView::addChild(eng::Node* child) {
    if (child) addChild(child, child->getZOrder(), child->getTag());
}

void MyScrollView::addChild(eng::Node* child, int zOrder) {
    if (child) addChild(child, zOrder, child->getTag());
}

// Everything except the container itself is redirected into the container, so callers can add
// content straight to the view. The child's anchor is forced to its lower left corner, and with no
// container the child is not added.
void MyScrollView::addChild(eng::Node* child, int zOrder, int tag) {
    if (!child) return;
    child->ignoreAnchorPointForPosition(false);
    child->setAnchorPoint(eng::Point(0, 0));
    if (child == m_pContainer)
        eng::Layer::addChild(child, zOrder, tag);
    else if (m_pContainer)
        m_pContainer->addChild(child, zOrder, tag);
}

eng::Point MyScrollView::getContentOffset() const {
    return m_pContainer ? m_pContainer->getPosition() : eng::Point();
}

// A 200 wide view over a 500 wide container gives -300, or -800 once the container is scaled to 2.
// Content smaller than the view gives a positive value: 150 wide gives 50.
eng::Point MyScrollView::minContainerOffset() const {
    if (!m_pContainer) return eng::Point();
    eng::Size c = m_pContainer->getContentSize();
    return eng::Point(m_tViewSize.width - c.width * m_pContainer->getScaleX(),
                      m_tViewSize.height - c.height * m_pContainer->getScaleY());
}

// Moves the container and reports the scroll. An animated call leaves through the timed path and
// skips the clamping, so its target must already be a wanted resting place.
void MyScrollView::setContentOffset(const eng::Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationSeconds);
        return;
    }
    eng::Point p = offset;
    if (!m_bBounceable) {
        eng::Point lo = minContainerOffset(), hi = maxContainerOffset();
        // The outer max lets the minimum win when content is smaller than the view. With lo 50 and
        // hi 0, an offset of 10 becomes 0 and then 50.
        p.x = std::max(lo.x, std::min(hi.x, p.x));
        p.y = std::max(lo.y, std::min(hi.y, p.y));
    }
    if (m_pContainer) m_pContainer->setPosition(p);
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void MyScrollView::setContentOffsetInDuration(const eng::Point& offset, float seconds) {
    if (!m_pContainer) return;
    // MoveTo changes the container's position without telling the delegate, so a scheduled
    // callback reports during the move. The sequence then stops that callback, sends a last scroll
    // report from the final position, and only after that announces the end.
    m_pContainer->runAction(eng::Sequence::create(
        eng::MoveTo::create(seconds, offset),
        eng::CallFunc::create(this, callfunc_selector(MyScrollView::stoppedAnimatedScroll)),
        eng::CallFunc::create(this, callfunc_selector(MyScrollView::endScroll)), nullptr));
    schedule(schedule_selector(MyScrollView::performedAnimatedScroll));
}

void MyScrollView::performedAnimatedScroll(float) {
    // Once a finger drags, setContentOffset() does the reporting, so this callback retires.
    if (m_bDragging) {
        unschedule(schedule_selector(MyScrollView::performedAnimatedScroll));
        return;
    }
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void MyScrollView::stoppedAnimatedScroll() {
    unschedule(schedule_selector(MyScrollView::performedAnimatedScroll));
    if (m_pDelegate) m_pDelegate->scrollViewDidScroll(this);
}

void MyScrollView::endScroll() {
    if (m_pDelegate) m_pDelegate->endScrollViewDidScroll(this);
}

// The insets extend the legal range by a fifth of the view on each side. A 200 high view over 500
// high content has offsets from -300 to 0 and insets of -340 and 40.
void MyScrollView::updateInset() {
    eng::Point hi = maxContainerOffset(), lo = minContainerOffset();
    m_tMaxInset =
        eng::Point(hi.x + m_tViewSize.width * kInsetFactor, hi.y + m_tViewSize.height * kInsetFactor);
    m_tMinInset =
        eng::Point(lo.x - m_tViewSize.width * kInsetFactor, lo.y - m_tViewSize.height * kInsetFactor);
}

// Brings an offset that is out of range back to the nearest edge, on the axes the direction
// allows. Only an offset already in range goes on to item snapping.
void MyScrollView::relocateContainer(bool animated) {
    if (!m_pContainer) return;
    eng::Point old = m_pContainer->getPosition();
    eng::Point p = old;
    eng::Point lo = minContainerOffset(), hi = maxContainerOffset();
    if (m_eDirection == kDirectionHorizontal || m_eDirection == kDirectionBoth)
        p.x = std::max(lo.x, std::min(hi.x, p.x));
    if (m_eDirection == kDirectionVertical || m_eDirection == kDirectionBoth)
        p.y = std::max(lo.y, std::min(hi.y, p.y));
    if (p != old) {
        setContentOffset(p, animated);
        return;
    }
    // A new finger has taken over, so neither snapping nor an end report is due.
    if (m_bDragging) return;
    if (m_fItemSize > 0) {
        float s = m_fItemSize;
        float v = m_eDirection == kDirectionVertical ? p.y : p.x;
        // trunc rounds towards zero, so for negative offsets r lies between -s and 0. With items
        // of 100, -130 gives g -100 and r -30 and rests at -100, while -170 gives r -70, past the
        // half, and rests at -200.
        float g = s * std::trunc(v / s);
        float r = v - g;
        if (r != 0) {
            if (r < -s / 2) g -= s;
            // The snapped offset is not clamped again: near the end it may rest past the minimum.
            setContentOffset(m_eDirection == kDirectionVertical ? eng::Point(0, g) : eng::Point(g, 0), true);
        }
    }
    if (m_pDelegate) m_pDelegate->endScrollViewDidScroll(this);
}

// Runs on each scheduler tick after a fling, adding the last drag step to the position and
// shrinking that step by 5 percent. A step of 20 points falls to 1 or less after 59 ticks.
void MyScrollView::deaccelerateScrolling(float) {
    if (m_bDragging || !m_pContainer) {
        unschedule(schedule_selector(MyScrollView::deaccelerateScrolling));
        return;
    }
    eng::Point p = m_pContainer->getPosition() + m_tScrollDistance;
    m_pContainer->setPosition(p);
    m_tScrollDistance = m_tScrollDistance * kDeceleration;
    // Passing the position through setContentOffset() clamps it when bouncing is off and reports
    // the scroll. It is read back below because clamping may have changed it.
    setContentOffset(p, false);
    eng::Point now = m_pContainer->getPosition();
    bool slow = std::fabs(m_tScrollDistance.x) <= 1 && std::fabs(m_tScrollDistance.y) <= 1;
    bool beyond =
        now.x <= m_tMinInset.x || now.x >= m_tMaxInset.x || now.y <= m_tMinInset.y || now.y >= m_tMaxInset.y;
    if (slow || beyond) {
        // Unscheduled before relocating, so that coasting does not fight the spring-back animation
        // over the container's position.
        unschedule(schedule_selector(MyScrollView::deaccelerateScrolling));
        relocateContainer(true);
    }
}

bool MyScrollView::isNodeVisible(eng::Node* node) const {
    if (!node) return false;
    eng::Point offset = getContentOffset();
    float zoom = getZoomScale();
    if (zoom == 0) return false;
    // This is the view rectangle in the container's own coordinates, so the node must be a direct
    // child of the container for its bounding box to be comparable. With offset -100, zoom 2 and a
    // view of 200, it starts at 50 and spans 100.
    eng::Rect viewRect(-offset.x / zoom, -offset.y / zoom, m_tViewSize.width / zoom,
                       m_tViewSize.height / zoom);
    return viewRect.intersectsRect(node->boundingBox());
}

eng::Rect MyScrollView::getViewRect() const {
    eng::Point origin = convertToWorldSpace(eng::Point(0, 0));
    float sx = getScaleX(), sy = getScaleY();
    // The view's size is in its own units, so the scale of each ancestor is multiplied in to get
    // its size on the screen.
    for (eng::Node* p = getParent(); p; p = p->getParent()) {
        sx *= p->getScaleX();
        sy *= p->getScaleY();
    }
    eng::Rect r(origin.x, origin.y, m_tViewSize.width * sx, m_tViewSize.height * sy);
    // A mirrored ancestor makes the width negative, which would break containment tests. An origin
    // of 300 with width -200 becomes origin 100 with width 200.
    if (sx < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (sy < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

float MyScrollView::getZoomScale() const {
    return m_pContainer ? m_pContainer->getScale() : 1;
}

void MyScrollView::setZoomScale(float scale) {
    if (!m_pContainer || m_pContainer->getScale() == scale) return;
    eng::Point centre = m_fTouchLength == 0
                            ? convertToWorldSpace(eng::Point(m_tViewSize.width / 2, m_tViewSize.height / 2))
                            : m_tTouchPoint;
    // Remembers which content point lies under the centre. After scaling, that point has moved,
    // and the difference is added to the offset to bring it back.
    eng::Point inContainer = m_pContainer->convertToNodeSpace(centre);
    // Both limits start at 1, so zooming has no effect until setMinScale() or setMaxScale() widens
    // the range.
    m_pContainer->setScale(std::max(m_fMinScale, std::min(m_fMaxScale, scale)));
    eng::Point correction = centre - m_pContainer->convertToWorldSpace(inContainer);
    if (m_pDelegate) m_pDelegate->scrollViewDidZoom(this);
    setContentOffset(m_pContainer->getPosition() + correction, false);
}

// Reaches the container and its direct children only; nodes nested deeper keep running unless they
// are paused separately.
void MyScrollView::pause(eng::Ref*) {
    if (!m_pContainer) return;
    m_pContainer->pauseSchedulerAndActions();
    for (eng::Node* child : m_pContainer->getChildren()) child->pauseSchedulerAndActions();
}

void MyScrollView::resume(eng::Ref*) {
    if (!m_pContainer) return;
    for (eng::Node* child : m_pContainer->getChildren()) child->resumeSchedulerAndActions();
    m_pContainer->resumeSchedulerAndActions();
}

void MyScrollView::clearTouches() {
    for (eng::Touch* t : m_vTouches) t->release();
    m_vTouches.clear();
}

void MyScrollView::setTouchEnabled(bool enabled) {
    eng::Layer::setTouchEnabled(enabled);
    if (!enabled) {
        m_bDragging = false;
        // onTouchBegan() refuses new touches while this flag is set, so leaving it on would make
        // the view deaf after it is enabled again.
        m_bTouchMoved = false;
        clearTouches();
    }
}

void MyScrollView::onExit() {
    m_bDragging = false;
    m_bTouchMoved = false;
    clearTouches();
    eng::Layer::onExit();
}

void MyScrollView::registerWithTouchDispatcher() {
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

bool MyScrollView::isTracked(eng::Touch* touch) const {
    return std::find(m_vTouches.begin(), m_vTouches.end(), touch) != m_vTouches.end();
}

// Releases only a touch that was found in the list, which keeps each release paired with the
// retain made when tracking began.
void MyScrollView::untrack(eng::Touch* touch) {
    auto it = std::find(m_vTouches.begin(), m_vTouches.end(), touch);
    if (it == m_vTouches.end()) return;
    m_vTouches.erase(it);
    touch->release();
}

float MyScrollView::inchesPerPoint() {
    eng::Director* d = eng::Director::getInstance();
    int dpi = eng::Device::getDPI();
    // A display that reports no density counts as the phone baseline rather than dividing by 0.
    if (dpi <= 0) dpi = 160;
    // Averages the two screen scales. At scale 2 and 160 dots per inch a point is 0.0125 inch, so
    // the drag threshold of 0.04375 inch is 3.5 points.
    return (d->getScaleX() + d->getScaleY()) / 2 / dpi;
}

bool MyScrollView::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!isVisible() || !m_pContainer) return false;
    // No finger can join once a drag has begun, so a pinch has to start before the first finger
    // passes the drag threshold.
    if (m_vTouches.size() >= static_cast<std::size_t>(kMaxTouches) || m_bTouchMoved) return false;
    eng::Point world = m_pContainer->convertToWorldSpace(m_pContainer->convertTouchToNodeSpace(touch));
    if (!getViewRect().containsPoint(world)) return false;
    if (!isTracked(touch)) {
        touch->retain();
        m_vTouches.push_back(touch);
    }
    if (m_vTouches.size() == 1) {
        m_tTouchPoint = convertTouchToNodeSpace(touch);
        m_bTouchMoved = false;
        // A fling still coasting sees this flag on its next tick and stops, so touching the
        // content catches it.
        m_bDragging = true;
        m_tScrollDistance = eng::Point(0, 0);
        m_fTouchLength = 0;
    } else if (m_vTouches.size() == 2) {
        m_tTouchPoint = (convertTouchToNodeSpace(m_vTouches[0]) + convertTouchToNodeSpace(m_vTouches[1])) / 2;
        // The starting distance is measured in container space, as is the one in onTouchMoved(),
        // so that their ratio can drive the zoom. A third finger is tracked but changes none of
        // this.
        m_fTouchLength = m_pContainer->convertTouchToNodeSpace(m_vTouches[0])
                             .getDistance(m_pContainer->convertTouchToNodeSpace(m_vTouches[1]));
        m_bDragging = false;
    }
    return true;
}

void MyScrollView::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (!isVisible() || !isTracked(touch) || !m_pContainer) return;
    if (m_vTouches.size() == 1 && m_bDragging) {
        eng::Point newPoint = convertTouchToNodeSpace(m_vTouches[0]);
        eng::Point move = newPoint - m_tTouchPoint;
        float distance = m_eDirection == kDirectionVertical     ? move.y
                         : m_eDirection == kDirectionHorizontal ? move.x
                                                                : move.getLength();
        if (!m_bTouchMoved) {
            // m_tTouchPoint stays at the starting point until the threshold is passed, so slow
            // movement adds up instead of being lost.
            if (std::fabs(distance * inchesPerPoint()) < kDragInches) return;
            // The content does not jump by the threshold.
            move = eng::Point(0, 0);
        }
        // Updated even when the finger is outside the view, so the content does not leap when the
        // finger returns.
        m_tTouchPoint = newPoint;
        m_bTouchMoved = true;
        if (getViewRect().containsPoint(convertToWorldSpace(newPoint))) {
            if (m_eDirection == kDirectionVertical) move = eng::Point(0, move.y);
            if (m_eDirection == kDirectionHorizontal) move = eng::Point(move.x, 0);
            // The latest step doubles as the starting speed of the fling.
            m_tScrollDistance = move;
            setContentOffset(m_pContainer->getPosition() + move, false);
        }
    } else if (m_vTouches.size() == 2 && !m_bDragging && m_fTouchLength > 0) {
        float len = m_pContainer->convertTouchToNodeSpace(m_vTouches[0])
                        .getDistance(m_pContainer->convertTouchToNodeSpace(m_vTouches[1]));
        // Container space shrinks as the scale grows, so the ratio corrects itself. Fingers 100
        // apart at scale 1 that spread to 150 give scale 1.5; they then measure 100 again, and the
        // scale holds, provided the limits allow it.
        setZoomScale(getZoomScale() * len / m_fTouchLength);
    }
}

void MyScrollView::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (!isVisible() || !isTracked(touch)) return;
    // Checked before untrack() empties the list. The flags cleared below let the scheduled
    // coasting run, since it gives up while m_bDragging is set.
    if (m_vTouches.size() == 1 && m_bTouchMoved)
        schedule(schedule_selector(MyScrollView::deaccelerateScrolling));
    untrack(touch);
    if (m_vTouches.empty()) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

// Same bookkeeping as a normal end, but a cancelled touch starts no fling.
void MyScrollView::onTouchCancelled(eng::Touch* touch, eng::Event*) {
    if (!isVisible() || !isTracked(touch)) return;
    untrack(touch);
    if (m_vTouches.empty()) {
        m_bDragging = false;
        m_bTouchMoved = false;
    }
}

void MyScrollView::visit(eng::RenderContext& context) {
    if (!isVisible()) return;
    // The flag is copied so that push and pop stay paired even if clipping is switched while the
    // children draw.
    bool clip = m_bClippingToBounds;
    // The context intersects nested scissors and restores the outer one when this one is popped.
    if (clip) context.pushScissor(getViewRect());
    eng::Layer::visit(context);
    if (clip) context.popScissor();
}

// Returns 0 when no handler is registered for the kind.
int MyScrollView::getScriptHandler(int kind) const {
    auto it = m_mScriptHandlers.find(kind);
    return it == m_mScriptHandlers.end() ? 0 : it->second;
}
