// The game's scrolling viewport: a clipped rectangle through which a larger container is
// dragged, flung, sprung back into range and, with an item size, brought to rest on whole items.
#pragma once

#include <map>
#include <vector>

#include "engine/scene/Layer.h"

class MyScrollView;

class MyScrollViewDelegate {
public:
    virtual ~MyScrollViewDelegate() = default;
    // A scroll has come to rest.
    virtual void endScrollViewDidScroll(MyScrollView* view) = 0;
    virtual void scrollViewDidScroll(MyScrollView* view) = 0;
    virtual void scrollViewDidZoom(MyScrollView* view) = 0;
};

// Offsets are the container's position in the view: from (0, 0), the start, down to the minimum
// (view size - scaled container size). Touches are heard without swallowing, at the layer's
// priority, so menus in the content still get them.
class MyScrollView : public eng::Layer {
public:
    enum Direction {
        kDirectionNone = -1,
        kDirectionHorizontal = 0,
        kDirectionVertical = 1,
        kDirectionBoth = 2
    };
    static constexpr float kAnimationSeconds = 0.15f;
    static constexpr float kDeceleration = 0.95f;
    // A finger must travel this far before a touch becomes a drag.
    static constexpr float kDragInches = 0.04375f;
    static constexpr float kInsetFactor = 0.2f;
    static constexpr int kMaxTouches = 3;

    // 200 x 200 with its own container.
    static MyScrollView* create();
    // A null container gives the view a new layer as its container.
    static MyScrollView* create(const eng::Size& viewSize, eng::Node* container);
    ~MyScrollView() override;

    bool init() override;
    virtual bool initWithViewSize(const eng::Size& viewSize, eng::Node* container);

    virtual void setDirection(int direction) { m_eDirection = direction; }
    int getDirection() const { return m_eDirection; }
    virtual void setItemSize(float size) { m_fItemSize = size; }
    float getItemSize() const { return m_fItemSize; }
    void setDelegate(MyScrollViewDelegate* d) { m_pDelegate = d; }
    MyScrollViewDelegate* getDelegate() const { return m_pDelegate; }
    void setBounceable(bool on) { m_bBounceable = on; }
    bool isBounceable() const { return m_bBounceable; }
    void setClippingToBounds(bool on) { m_bClippingToBounds = on; }
    bool isClippingToBounds() const { return m_bClippingToBounds; }
    bool isDragging() const { return m_bDragging; }
    bool isTouchMoved() const { return m_bTouchMoved; }
    std::size_t trackedTouches() const { return m_vTouches.size(); }

    eng::Node* getContainer() const { return m_pContainer; }
    // Null is ignored; otherwise every child of the view goes and the node takes its place.
    void setContainer(eng::Node* container);
    eng::Size getViewSize() const { return m_tViewSize; }
    void setViewSize(const eng::Size& size);
    // The container's size (the view's own node size is the view size).
    eng::Size getContentSize() const;
    void setContentSize(const eng::Size& size) override;

    void addChild(eng::Node* child) override;
    void addChild(eng::Node* child, int zOrder) override;
    void addChild(eng::Node* child, int zOrder, int tag) override;

    eng::Point getContentOffset() const;
    void setContentOffset(const eng::Point& offset, bool animated);
    void setContentOffsetInDuration(const eng::Point& offset, float seconds);
    eng::Point maxContainerOffset() const { return eng::Point(0, 0); }
    eng::Point minContainerOffset() const;
    eng::Point getMaxInset() const { return m_tMaxInset; }
    eng::Point getMinInset() const { return m_tMinInset; }
    void updateInset();
    void relocateContainer(bool animated);
    bool isNodeVisible(eng::Node* node) const;
    // The view's rectangle on the screen (world points).
    eng::Rect getViewRect() const;
    float getZoomScale() const;
    void setZoomScale(float scale);
    void setMinScale(float s) { m_fMinScale = s; }
    void setMaxScale(float s) { m_fMaxScale = s; }
    // Freeze and unfreeze the content's timers and actions.
    void pause(eng::Ref* sender);
    void resume(eng::Ref* sender);

    void setTouchEnabled(bool enabled) override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void visit(eng::RenderContext& context) override;
    // A view taken off the screen mid-drag never hears that touch end: it forgets its touches.
    void onExit() override;

    // Kept for the scripting hooks; nothing in the game registers one.
    void registerScriptHandler(int kind, int handler) { m_mScriptHandlers[kind] = handler; }
    void unregisterScriptHandler(int kind) { m_mScriptHandlers.erase(kind); }
    int getScriptHandler(int kind) const;

    using eng::Layer::init;

protected:
    void deaccelerateScrolling(float dt);
    void performedAnimatedScroll(float dt);
    void stoppedAnimatedScroll();
    void endScroll();
    bool isTracked(eng::Touch* touch) const;
    void untrack(eng::Touch* touch);
    void clearTouches();
    // Inches the screen shows per point, from the device's density; never infinite.
    static float inchesPerPoint();

    float m_fItemSize = 0;
    MyScrollViewDelegate* m_pDelegate = nullptr;
    int m_eDirection = kDirectionBoth;
    bool m_bDragging = false;
    eng::Node* m_pContainer = nullptr;
    bool m_bTouchMoved = false;
    eng::Point m_tMaxInset, m_tMinInset;
    bool m_bBounceable = true;
    bool m_bClippingToBounds = true;
    eng::Point m_tScrollDistance;
    eng::Point m_tTouchPoint;
    float m_fTouchLength = 0;
    std::vector<eng::Touch*> m_vTouches;  // retained
    eng::Size m_tViewSize;
    float m_fMinScale = 1, m_fMaxScale = 1;
    std::map<int, int> m_mScriptHandlers;
};
