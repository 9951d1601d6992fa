// The scene-graph node.
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/FrameMark.h"
#include "engine/director/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/render/RenderContext.h"

namespace eng {

namespace {
// Keeps the scene tree: child order and ownership, enter and exit, transforms, displayed colour
// and the drawing walk. A parent retains each child and holds children_ sorted by z-order, then
// arrival, which the visit relies on to draw back to front. Entering resumes a node's actions and
// schedules, exiting pauses them, and cleanup removes them. Walks that call handlers go over a
// retained copy of the list, because a handler may add or remove nodes. Setters that alter what is
// seen mark the frame changed unless the node is hidden.
unsigned long nextArrival() {
    static unsigned long counter = 0;
    return ++counter;
}
// Orders by z first and arrival second: with equal z, arrival 4 comes before arrival 7. Arrivals
// come from a rising counter, so siblings do not tie.
bool childBefore(const Node* a, const Node* b) {
    return a->getZOrder() != b->getZOrder() ? a->getZOrder() < b->getZOrder()
                                            : a->getArrival() < b->getArrival();
}
Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}
ActionManager* actions() {
    return Director::getInstance()->getActionManager();
}
// A plain function the scheduler can store; the cast holds because scheduleUpdateWithPriority
// registers it with a Node as target.
void updateHook(Ref* target, float dt) {
    static_cast<Node*>(target)->update(dt);
}
}  // namespace

Node* Node::create() {
    return createAutoreleased<Node>();
}

Node::Node() = default;

Node::~Node() {
    if (userObject_) userObject_->release();
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node, so its parent pointer is cleared before
        // the release.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    // Entries of a dying node (only possible when it had none retained) and its pause marks.
    if (Director::hasInstance()) {
        scheduler()->unscheduleAllForTarget(this);
    }
}

bool Node::init() {
    return true;
}

void Node::addChild(Node* child) {
    // The shorter forms keep the child's own z-order and tag. A null child is passed on for the
    // full form to ignore.
    addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder) {
    addChild(child, zOrder, child ? child->tag_ : kInvalidTag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child || child == this || child->parent_) {
        if (child && child->parent_) log("node: child already has a parent; not added again");
        return;
    }
    // The parent's own reference, given back by detachChild or the destructor.
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    raiseFrameChange();
    // A child joining a running parent has missed both calls, so it gets them now, after it is
    // linked and sorted in.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Needs children_ already sorted. The keys are set before the search because the comparison reads
// them; the fresh arrival is the highest, so the child lands after its siblings of equal z.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival();
    auto pos = std::upper_bound(children_.begin(), children_.end(), child, childBefore);
    children_.insert(pos, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (std::find(children_.begin(), children_.end(), child) == children_.end()) return;
    detachChild(child, cleanup);
}

// The child exits and is cleaned up while still linked, so its handlers can still reach the
// parent. The release comes after the unlinking because it may destroy the child, which must not
// be touched afterwards.
void Node::detachChild(Node* child, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Exit handlers may already have removed it.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
    raiseFrameChange();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = getChildByTag(tag);
    if (child) removeChild(child, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed inside the call, so nothing
    // may use it afterwards.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a retained copy: one child's exit handler may remove another, and the parent test
    // then skips that one without reading freed memory.
    std::vector<Node*> old = children_;
    for (Node* child : old) child->retain();
    for (Node* child : old) {
        if (child->parent_ == this) detachChild(child, cleanup);
    }
    for (Node* child : old) child->release();
}

void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // Taken out before insertChild changes its keys, since the search needs the remaining list
    // sorted. The parent's reference carries over, so there is no retain or release.
    children_.erase(it);
    insertChild(child, zOrder);
    raiseFrameChange();
}

void Node::setZOrder(int zOrder) {
    if (parent_)
        parent_->reorderChild(this, zOrder);
    else {
        // Without a parent there is no list to sort; addChild without a z-order picks this value
        // up later.
        zOrder_ = zOrder;
        arrival_ = nextArrival();
    }
}

void Node::setUserObject(Ref* object) {
    // Retained first, so setting the object already held cannot drop its last reference.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

void Node::setPosition(const Point& p) {
    // Setting an equal value leaves the frame unmarked; the other setters follow the same pattern.
    if (position_ == p) return;
    position_ = p;
    raiseFrameChange();
}
void Node::setAnchorPoint(const Point& a) {
    if (anchor_ == a) return;
    anchor_ = a;
    raiseFrameChange();
}
void Node::setContentSize(const Size& s) {
    if (contentSize_ == s) return;
    contentSize_ = s;
    raiseFrameChange();
}
void Node::ignoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchor_ == ignore) return;
    ignoreAnchor_ = ignore;
    raiseFrameChange();
}
void Node::setScale(float s) {
    setScaleX(s);
    setScaleY(s);
}
void Node::setScaleX(float sx) {
    if (scaleX_ == sx) return;
    scaleX_ = sx;
    raiseFrameChange();
}
void Node::setScaleY(float sy) {
    if (scaleY_ == sy) return;
    scaleY_ = sy;
    raiseFrameChange();
}
void Node::setRotation(float d) {
    if (rotation_ == d) return;
    rotation_ = d;
    raiseFrameChange();
}

AffineTransform Node::nodeToParentTransform() const {
    Point anchor = getAnchorPointInPoints();
    // Position puts the anchor point (or the origin when anchors are ignored) there; rotation and
    // scale (negative mirrors) turn about the anchor point.
    float x = position_.x, y = position_.y;
    // Adding the anchor here cancels its subtraction below when there is no scale or rotation, so
    // the origin sits at the position. With position 10, anchor 50 and scale 2, the origin lands
    // at 60 - 100 = -40, against 10 - 100 = -90 when the anchor counts.
    if (ignoreAnchor_) {
        x += anchor.x;
        y += anchor.y;
    }
    // The sign is turned round, so a positive angle in degrees is clockwise: 90 gives -pi/2, with
    // c about 0 and s about -1.
    float radians = -rotation_ * 3.14159265358979f / 180.0f;
    float c = 1, s = 0;
    if (rotation_ != 0) {
        c = std::cos(radians);
        s = std::sin(radians);
    }
    AffineTransform t = AffineTransform::make(c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, x, y);
    // Applied to a point before rotation and scale, which makes the anchor point the fixed centre
    // of both.
    if (anchor.x != 0 || anchor.y != 0) t = t.translate(-anchor.x, -anchor.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor's transform goes on the left, so a point passes through the nearest parent
    // first and the root last. Only parent_ is followed, which is why a clipping stencil works
    // here without being in the child list.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Point Node::convertToNodeSpace(const Point& world) const {
    return worldToNodeTransform().apply(world);
}
Point Node::convertToWorldSpace(const Point& local) const {
    return nodeToWorldTransform().apply(local);
}
Point Node::convertToNodeSpaceAR(const Point& world) const {
    // Measures from the anchor point instead of the node's origin.
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}
Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

// Does not use raiseFrameChange: when hiding, visible_ is already false, so a walk starting at
// this node would find it hidden and the change would go unmarked. The walk starts at the parent
// instead.
void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // Shown or hidden, the node itself counts only if its ancestors let it be seen.
    if (!frameChangedSinceDrawn() && (!parent_ || parent_->seenUpTheTree())) markFrameChanged();
}

void Node::setColor(const Color3B& color) {
    if (color_ == color) return;
    color_ = color;
    raiseFrameChange();
}
void Node::setOpacity(unsigned char opacity) {
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    raiseFrameChange();
}
void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    raiseFrameChange();
}
void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    raiseFrameChange();
}

bool Node::seenUpTheTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

void Node::raiseFrameChange() const {
    // A change under a hidden node shows nothing now, and the showing raises the mark itself. Once the mark
    // is up, the many changes of a busy frame need not walk up the tree again.
    if (!frameChangedSinceDrawn() && seenUpTheTree()) markFrameChanged();
}

Color3B Node::getDisplayedColor() const {
    // The recursion stops at the first ancestor whose parent does not cascade. Each step
    // multiplies and rounds down: 200 under a parent's 128 gives 200 * 128 / 255 = 100.
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return Color3B(static_cast<unsigned char>(color_.r * p.r / 255),
                   static_cast<unsigned char>(color_.g * p.g / 255),
                   static_cast<unsigned char>(color_.b * p.b / 255));
}

unsigned char Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    return static_cast<unsigned char>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

void Node::onEnter() {
    // Set before the children are walked, so a child added by a handler meanwhile is entered by
    // addChild. The running_ test below then keeps a child from being entered twice.
    running_ = true;
    resumeSchedulerAndActions();
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
    for (Node* child : children) child->release();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    for (Node* child : children) child->release();
}

void Node::onExitTransitionDidStart() {
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children)
        if (child->parent_ == this) child->onExitTransitionDidStart();
    for (Node* child : children) child->release();
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by an exit handler is not entered under a
    // node that is leaving.
    running_ = false;
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
    for (Node* child : children) child->release();
}

// Removes actions and schedules for the whole subtree, where onExit just pauses them. A child
// detached without cleanup can therefore carry on when it enters again.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    std::vector<Node*> children = children_;
    for (Node* child : children) child->retain();
    for (Node* child : children) child->cleanup();
    for (Node* child : children) child->release();
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node that is not running starts paused, and onEnter resumes it. The
    // schedule calls below pass the same flag.
    actions()->addAction(action, this, !running_);
    return action;
}
void Node::stopAllActions() {
    actions()->removeAllActionsFromTarget(this);
}
void Node::stopActionByTag(int tag) {
    actions()->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions()->getActionByTag(tag, this);
}
unsigned int Node::numberOfRunningActions() const {
    return actions()->numberOfRunningActionsInTarget(this);
}

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    scheduler()->schedule(selector, this, interval, kRepeatForever, 0, !running_);
}
void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    scheduler()->schedule(selector, this, interval, repeat, delay, !running_);
}
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) {
    // Interval 0 and repeat 0 leave a single call after the delay.
    scheduler()->schedule(selector, this, 0, 0, delay, !running_);
}
void Node::unschedule(SEL_SCHEDULE selector) {
    scheduler()->unschedule(selector, this);
}
bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler()->isScheduled(selector, this);
}
void Node::unscheduleAllSelectors() {
    scheduler()->unscheduleAllForTarget(this);
}
void Node::scheduleUpdateWithPriority(int priority) {
    scheduler()->scheduleUpdate(this, priority, !running_, &updateHook);
}
void Node::unscheduleUpdate() {
    scheduler()->unscheduleUpdate(this);
}
void Node::update(float) {}

void Node::pauseSchedulerAndActions() {
    scheduler()->pauseTarget(this);
    actions()->pauseTarget(this);
}
void Node::resumeSchedulerAndActions() {
    scheduler()->resumeTarget(this);
    actions()->resumeTarget(this);
}

void Node::visit(RenderContext& context) {
    if (!visible_) return;
    visitChildren(context, true);
}

void Node::visitChildren(RenderContext& context, bool drawSelf) {
    // The context is shared by the whole walk, so what is changed for this subtree is saved here
    // and put back at the end.
    AffineTransform saved = context.transform;
    unsigned char savedOpacity = context.parentOpacity;
    Color3B savedColor = context.parentColor;
    context.transform = saved.concat(nodeToParentTransform());
    // Children with negative z are behind this node's own content.
    std::size_t i = 0;
    const bool cascadeO = cascadeOpacity_, cascadeC = cascadeColor_;
    // Uses the parent's values from the context, giving the same product as getDisplayedOpacity
    // without climbing the tree for each node.
    unsigned char ownOpacity = static_cast<unsigned char>(opacity_ * savedOpacity / 255);
    Color3B ownColor(static_cast<unsigned char>(color_.r * savedColor.r / 255),
                     static_cast<unsigned char>(color_.g * savedColor.g / 255),
                     static_cast<unsigned char>(color_.b * savedColor.b / 255));
    context.displayedOpacity = ownOpacity;
    context.displayedColor = ownColor;
    AffineTransform mine = context.transform;
    // Run before each child, since the own draw resets these values. Without cascading the child
    // gets 255 and white, which leave its own values unchanged.
    auto enterChild = [&]() {
        context.parentOpacity = cascadeO ? ownOpacity : 255;
        context.parentColor = cascadeC ? ownColor : Color3B::WHITE;
    };
    // children_ is sorted, so the negative ones come first and the same index carries on after the
    // own draw. The size is read again on each pass.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        enterChild();
        children_[i]->visit(context);
        context.transform = mine;
    }
    if (drawSelf) {
        context.parentOpacity = savedOpacity;
        context.parentColor = savedColor;
        // Visited children have overwritten the displayed values with their own, so they are set
        // again for this node's draw.
        context.displayedOpacity = ownOpacity;
        context.displayedColor = ownColor;
        draw(context);
        context.transform = mine;
    }
    for (; i < children_.size(); ++i) {
        enterChild();
        children_[i]->visit(context);
        context.transform = mine;
    }
    context.transform = saved;
    context.parentOpacity = savedOpacity;
    context.parentColor = savedColor;
}

void Node::draw(RenderContext&) {}

std::string Node::describe() const {
    char line[160];
    // LayerColor and Scene cut the first five characters, "Node ", so that prefix must keep its
    // length. Text beyond the buffer is cut off, not overrun.
    std::snprintf(line, sizeof line, "Node tag=%d z=%d pos=(%.1f,%.1f) size=(%.1f,%.1f)%s", tag_, zOrder_,
                  position_.x, position_.y, contentSize_.width, contentSize_.height,
                  visible_ ? "" : " hidden");
    return line;
}

}  // namespace eng
