// The scene-graph node: children ordered by z then arrival, transform, colour, life cycle,
// and its own timers and actions.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Callbacks.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {

class Action;
class RenderContext;
class Touch;

// Orders the screens rely on:
// - children are kept sorted by (z-order, arrival); the arrival counter is renewed when a child
//   is added and on every z change, so equal z draws in the order the z was set;
// - getChildByTag answers the first match in that order;
// - onEnter: the node's timers and actions resume, then its children enter in child order
//   (a layer registers its touch and back key before calling this);
// - onExit: the node pauses its timers and actions and unregisters, then the children
//   exit in child order;
// - cleanup (removal with clean-up, replaced or popped scenes) stops all actions and timers of the
//   node and of its whole subtree;
// - invisible subtrees are not drawn but keep their timers and actions.
class Node : public Ref {
public:
    static const int kInvalidTag = -1;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    unsigned int getChildrenCount() const { return static_cast<unsigned int>(children_.size()); }
    Node* getParent() const { return parent_; }
    void setParent(Node* parent) { parent_ = parent; }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    virtual void setZOrder(int zOrder);
    int getZOrder() const { return zOrder_; }
    unsigned long getArrival() const { return arrival_; }

    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    void* getUserData() const { return userData_; }
    void setUserData(void* data) { userData_ = data; }
    void setUserObject(Ref* object);  // retained

    // Transform. Positions are in the parent's space, in points.
    virtual void setPosition(const Point& position);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Point(x, position_.y)); }
    void setPositionY(float y) { setPosition(Point(position_.x, y)); }
    virtual void setAnchorPoint(const Point& anchor);
    const Point& getAnchorPoint() const { return anchor_; }
    Point getAnchorPointInPoints() const {
        return Point(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    // When on, the position places the node's origin rather than its anchor point. Default off;
    // layers, scenes and menus turn it on.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().invert(); }
    // The axis-aligned box of the content in the parent's space.
    Rect boundingBox() const;
    Point convertToNodeSpace(const Point& world) const;
    Point convertToWorldSpace(const Point& local) const;
    // Relative to the anchor point rather than the origin.
    Point convertToNodeSpaceAR(const Point& world) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;

    // Visibility.
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Colour and opacity; displayed = own x parent's displayed where the parent cascades.
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    virtual void setOpacity(unsigned char opacity);
    unsigned char getOpacity() const { return opacity_; }
    unsigned char getDisplayedOpacity() const;
    void setCascadeColorEnabled(bool on);
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    // Life cycle.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Actions.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned int numberOfRunningActions() const;
    unsigned int getNumberOfRunningActions() const { return numberOfRunningActions(); }

    // Timers. The callback gets the seconds since its last call.
    void schedule(SEL_SCHEDULE selector) { schedule(selector, 0); }
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;
    void unscheduleAllSelectors();
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Both timers and actions, as exit and entry do.
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // Drawing: visit draws this node and its subtree; draw draws only this node's own content.
    virtual void visit(RenderContext& context);
    virtual void draw(RenderContext& context);

    // A readable one-line description for tests and the tree dump.
    virtual std::string describe() const;

protected:
    // Tells the director that what this node shows changed (a value really changed: callers compare first),
    // unless a hidden ancestor keeps it off the screen.
    void raiseFrameChange() const;
    // Neither this node nor an ancestor is hidden.
    bool seenUpTheTree() const;
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    void visitChildren(RenderContext& context, bool drawSelf);

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int zOrder_ = 0;
    unsigned long arrival_ = 0;
    int tag_ = kInvalidTag;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Point position_;
    Point anchor_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;

    bool visible_ = true;
    Color3B color_;
    unsigned char opacity_ = 255;
    bool cascadeColor_ = false;
    bool cascadeOpacity_ = false;

    bool running_ = false;
};

}  // namespace eng
