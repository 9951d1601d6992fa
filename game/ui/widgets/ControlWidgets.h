// Control buttons and the slider of the lobby screens: a button that gives up its tap once the
// finger has travelled (so it can sit in a scrolling list), a button that darkens while pressed,
// and a slider that dims while disabled.
#pragma once

#include "engine/widgets/Control.h"

namespace eng {
class Scale9Sprite;
class Sprite;
}  // namespace eng

// Does not swallow its touches, so a scroll view beneath it hears the same finger.
class ScrollableButton2 : public eng::ControlButton {
public:
    // Points from the touch's start beyond which the touch is a drag, not a tap.
    static constexpr float kMoveLimit = 40;

    static ScrollableButton2* create(eng::Scale9Sprite* background);

    bool init() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    // False once the finger has travelled, so the drag un-highlights the button.
    bool isTouchInside(eng::Touch* touch) const override;
    void setHighlighted(bool highlighted) override;
    void needsLayout() override;
    // The state is not read: the sprite is shown while highlighted.
    void setHighlightedSpriteForState(eng::Scale9Sprite* sprite, unsigned int state);

    bool isMoved() const { return m_bMoved; }
    eng::Scale9Sprite* getHighlightSprite() const { return m_pHighlight; }

protected:
    bool m_bMoved = false;
    eng::Scale9Sprite* m_pHighlight = nullptr;
};

class MyControlButton : public eng::ControlButton {
public:
    static constexpr unsigned char kPressedGrey = 175;

    // pressed and disabled may be null; selector fires on touch-up-inside. extra is not read.
    static MyControlButton* create(eng::Scale9Sprite* normal, eng::Scale9Sprite* pressed,
                                   eng::Scale9Sprite* disabled, eng::Ref* target,
                                   eng::SEL_CCControlHandler selector,
                                   eng::SEL_CCControlHandler extra = nullptr);
    virtual bool init(eng::Scale9Sprite* normal, eng::Scale9Sprite* pressed, eng::Scale9Sprite* disabled,
                      eng::Ref* target, eng::SEL_CCControlHandler selector, eng::SEL_CCControlHandler extra);
    void setBackgroundSpriteForState(eng::Scale9Sprite* sprite, unsigned int state);
    void setHighlighted(bool highlighted) override;

    bool hasPressedPicture() const { return m_bHasPressed; }
    using eng::ControlButton::init;

protected:
    bool m_bHasPressed = false;
};

class CustomSlider : public eng::ControlSlider {
public:
    static CustomSlider* create(eng::Sprite* background, eng::Sprite* progress, eng::Sprite* thumb);
    void setEnabled(bool enabled) override;
    // Clamped into the range and laid out; no value-changed event (restoring a saved setting).
    void setValueNoEvent(float value);
};
