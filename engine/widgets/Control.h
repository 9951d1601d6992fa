// Controls: buttons and sliders with states, touch events and (target, member) handlers.
#pragma once

#include <vector>

#include "engine/scene/Layer.h"

namespace eng {

class LabelTTF;
class Scale9Sprite;
class Sprite;

typedef void (Ref::*SEL_CCControlHandler)(Ref* sender, unsigned int event);
#define cccontrol_selector(SEL) static_cast<eng::SEL_CCControlHandler>(&SEL)

enum ControlEvent : unsigned int {
    kControlEventTouchDown = 1 << 0,
    kControlEventTouchDragInside = 1 << 1,
    kControlEventTouchDragOutside = 1 << 2,
    kControlEventTouchDragEnter = 1 << 3,
    kControlEventTouchDragExit = 1 << 4,
    kControlEventTouchUpInside = 1 << 5,
    kControlEventTouchUpOutside = 1 << 6,
    kControlEventTouchCancel = 1 << 7,
    kControlEventValueChanged = 1 << 8,
};

enum ControlState : unsigned int {
    kControlStateNormal = 1 << 0,
    kControlStateHighlighted = 1 << 1,
    kControlStateDisabled = 1 << 2,
    kControlStateSelected = 1 << 3,
};

// Touches on (swallowing, priority 0 unless set); a touch is taken only when it begins inside
// the control's box and the control and its ancestors are visible and it is enabled. Handlers
// are called in the order they were added; targets are not retained.
class Control : public Layer {
public:
    Control();
    bool init() override;

    virtual void setEnabled(bool enabled);
    virtual void setSelected(bool selected);
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    unsigned int getState() const;

    void addTargetWithActionForControlEvents(Ref* target, SEL_CCControlHandler action, unsigned int events);
    virtual void sendActionsForControlEvents(unsigned int events);

    // The touch within the control's bounding box (parent space), edges included.
    virtual bool isTouchInside(Touch* touch) const;
    virtual void needsLayout() {}
    void registerWithTouchDispatcher() override;

protected:
    bool canTakeTouch(Touch* touch) const;
    struct Handler {
        Ref* target;
        SEL_CCControlHandler action;
        unsigned int events;
    };
    std::vector<Handler> handlers_;
    bool enabled_ = true, selected_ = false, highlighted_ = false;
};

// A caption over a nine-slice background, a background per state (normal when unset). With
// adjust-background on, the background is sized to the caption plus margins (or to the preferred
// size when one is set); otherwise it keeps its own size.
class ControlButton : public Control {
public:
    static ControlButton* create(LabelTTF* title, Scale9Sprite* background);
    static ControlButton* create(Scale9Sprite* background);
    ~ControlButton() override;
    bool initWithLabelAndBackgroundSprite(LabelTTF* title, Scale9Sprite* background);

    void setBackgroundSpriteForState(Scale9Sprite* sprite, unsigned int state);
    Scale9Sprite* getBackgroundSpriteForState(unsigned int state) const;
    void setAdjustBackgroundImage(bool on);
    void setPreferredSize(const Size& size);

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void needsLayout() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

private:
    static int slot(unsigned int state);
    LabelTTF* title_ = nullptr;
    Scale9Sprite* backgrounds_[4] = {};
    std::string titles_[4];
    Color3B titleColors_[4];
    bool hasTitle_[4] = {}, hasColor_[4] = {};
    bool adjust_ = true, pushed_ = false;
    Size preferred_;
    float marginH_ = 24, marginV_ = 12;
};

// A bar with a progress part and a thumb; value in [min, max].
class ControlSlider : public Control {
public:
    static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
    ~ControlSlider() override;
    bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);

    // Clamped; sends value-changed when it changes.
    void setValue(float value);
    // Same without the event (restoring a saved setting).
    void setValueNoEvent(float value);
    float getValue() const { return value_; }
    void setMinimumValue(float v);
    void setMaximumValue(float v);
    float getMinimumValue() const { return min_; }
    float getMaximumValue() const { return max_; }
    Sprite* getThumbSprite() const { return thumb_; }
    Sprite* getProgressSprite() const { return progress_; }
    Sprite* getBackgroundSprite() const { return background_; }
    void needsLayout() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;

private:
    float valueForTouch(Touch* touch) const;
    Sprite* background_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    Rect progressRect_;  // the whole progress picture; a part of it shows the value
    float value_ = 0, min_ = 0, max_ = 1;
};

}  // namespace eng
