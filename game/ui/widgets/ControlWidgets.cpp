// Control buttons and the slider of the lobby screens.
#include "game/ui/widgets/ControlWidgets.h"

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"

// Adapts the engine's control button and slider in three independent classes. ScrollableButton2
// keeps one flag per touch: onTouchBegan clears it, onTouchMoved sets it once the finger is far
// enough away, and isTouchInside and onTouchEnded read it to drop the tap. MyControlButton
// remembers whether it was given a pressed picture and otherwise shows the press as a grey tint.
// CustomSlider recolours its parts when it is enabled or disabled.
ScrollableButton2* ScrollableButton2::create(eng::Scale9Sprite* background) {
    ScrollableButton2* b = new ScrollableButton2();
    if (!background ||
        !b->initWithLabelAndBackgroundSprite(eng::LabelTTF::create("", "Arial", 30), background) ||
        !b->init()) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool ScrollableButton2::init() {
    // The control button's own set-up ran in initWithLabelAndBackgroundSprite.
    return true;
}

void ScrollableButton2::registerWithTouchDispatcher() {
    // The last argument is the swallow flag; true would keep the finger from a list under the
    // button.
    eng::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, getTouchPriority(), false);
}

bool ScrollableButton2::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    // A drag ends with the flag still set, so it has to be cleared here; left set, it would make
    // isTouchInside answer false for the whole of the next touch.
    m_bMoved = false;
    return eng::ControlButton::onTouchBegan(touch, event);
}

void ScrollableButton2::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    // The distance is taken from the start of the touch, not from the last move, and the flag
    // stays set even if the finger comes back. A travel of exactly 40 points is still a tap, 41 is
    // a drag. The flag is set before the base handler runs, so isTouchInside already answers false
    // within this same move.
    if (!m_bMoved && touch->getLocation().getDistance(touch->getStartLocation()) > kMoveLimit)
        m_bMoved = true;
    eng::ControlButton::onTouchMoved(touch, event);
}

bool ScrollableButton2::isTouchInside(eng::Touch* touch) const {
    if (m_bMoved) return false;
    return eng::ControlButton::isTouchInside(touch);
}

void ScrollableButton2::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    // After a drag the base handler is not reached, so this release raises no touch-up event
    // through it.
    if (m_bMoved) return;
    eng::ControlButton::onTouchEnded(touch, event);
    m_bMoved = false;
}

void ScrollableButton2::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    eng::ControlButton::onTouchCancelled(touch, event);
    m_bMoved = false;
}

void ScrollableButton2::setHighlighted(bool highlighted) {
    // The base call goes first because needsLayout shows or hides the highlight sprite by the
    // state it finds.
    eng::ControlButton::setHighlighted(highlighted);
    needsLayout();
}

void ScrollableButton2::needsLayout() {
    eng::ControlButton::needsLayout();
    // Layout can run while no highlight sprite is set, as the sprite is optional and arrives after
    // creation.
    if (!m_pHighlight) return;
    m_pHighlight->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    m_pHighlight->setVisible(getState() == eng::kControlStateHighlighted);
}

void ScrollableButton2::setHighlightedSpriteForState(eng::Scale9Sprite* sprite, unsigned int) {
    // The old sprite leaves the button before the pointer is replaced, so at most one highlight
    // sprite is attached. Passing null just removes it.
    if (m_pHighlight) m_pHighlight->removeFromParentAndCleanup(true);
    m_pHighlight = sprite;
    if (!sprite) return;
    sprite->setVisible(false);
    sprite->setAnchorPoint(eng::Point(0.5f, 0.5f));
    addChild(sprite);
}

MyControlButton* MyControlButton::create(eng::Scale9Sprite* normal, eng::Scale9Sprite* pressed,
                                         eng::Scale9Sprite* disabled, eng::Ref* target,
                                         eng::SEL_CCControlHandler selector,
                                         eng::SEL_CCControlHandler extra) {
    MyControlButton* b = new MyControlButton();
    if (!b->init(normal, pressed, disabled, target, selector, extra)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool MyControlButton::init(eng::Scale9Sprite* normal, eng::Scale9Sprite* pressed, eng::Scale9Sprite* disabled,
                           eng::Ref* target, eng::SEL_CCControlHandler selector, eng::SEL_CCControlHandler) {
    if (!normal || !initWithLabelAndBackgroundSprite(eng::LabelTTF::create("", "Arial", 30), normal))
        return false;
    setAdjustBackgroundImage(false);
    // Lets the grey set in setHighlighted reach the button's child sprites.
    setCascadeColorEnabled(true);
    // This calls the class's own setBackgroundSpriteForState, which notes the pressed picture;
    // without that note setHighlighted would tint the picture as well.
    if (pressed) setBackgroundSpriteForState(pressed, eng::kControlStateHighlighted);
    if (disabled) setBackgroundSpriteForState(disabled, eng::kControlStateDisabled);
    if (selector) addTargetWithActionForControlEvents(target, selector, eng::kControlEventTouchUpInside);
    needsLayout();
    return true;
}

void MyControlButton::setBackgroundSpriteForState(eng::Scale9Sprite* sprite, unsigned int state) {
    eng::ControlButton::setBackgroundSpriteForState(sprite, state);
    // The flag is only ever raised: a null sprite passed later does not bring the tint back.
    if (sprite && state == eng::kControlStateHighlighted) m_bHasPressed = true;
}

void MyControlButton::setHighlighted(bool highlighted) {
    if (!m_bHasPressed) {
        // Grey 175 leaves about 69% of the brightness, and 255 restores the picture's own colours.
        unsigned char grey = highlighted ? kPressedGrey : 255;
        setColor(eng::Color3B(grey, grey, grey));
    }
    eng::ControlButton::setHighlighted(highlighted);
    needsLayout();
}

CustomSlider* CustomSlider::create(eng::Sprite* background, eng::Sprite* progress, eng::Sprite* thumb) {
    CustomSlider* s = new CustomSlider();
    if (!s->initWithSprites(background, progress, thumb)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

void CustomSlider::setEnabled(bool enabled) {
    eng::ControlSlider::setEnabled(enabled);
    if (eng::Sprite* thumb = getThumbSprite())
        thumb->setColor(enabled ? eng::Color3B(255, 255, 255) : eng::Color3B(147, 132, 88));
    // Disabled, the track and the progress bar fade to 60 of 255, about a quarter, while the thumb
    // stays opaque and is tinted instead. Each part is looked up and may be absent.
    unsigned char opacity = enabled ? 255 : 60;
    if (eng::Sprite* bg = getBackgroundSprite()) bg->setOpacity(opacity);
    if (eng::Sprite* progress = getProgressSprite()) progress->setOpacity(opacity);
}

void CustomSlider::setValueNoEvent(float value) {
    eng::ControlSlider::setValueNoEvent(value);
}
