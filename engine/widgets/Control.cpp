// Controls, buttons and sliders.
#include "engine/widgets/Control.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"

namespace eng {

// Turns touches into state changes and events for registered handlers. The state setters store a
// flag and call the virtual needsLayout, where a button picks caption, color and background for
// its state and a slider places its parts from its value. A touch first passes canTakeTouch; the
// subclasses then update their state before they send an event, so handlers see the new state.
// Both subclasses need their init method to succeed first, since until then needsLayout does
// nothing.
Control::Control() {
    swallows_ = true;
    ignoreAnchor_ = false;
    anchor_ = Point(0.5f, 0.5f);
    cascadeColor_ = cascadeOpacity_ = true;
}

bool Control::init() {
    touchEnabled_ = true;
    return true;
}

void Control::registerWithTouchDispatcher() {
    // The last argument asks for swallowing: a touch this control takes is not passed on to
    // delegates behind it.
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, true);
}

void Control::setEnabled(bool e) {
    enabled_ = e;
    needsLayout();
}
void Control::setSelected(bool s) {
    selected_ = s;
    needsLayout();
}
void Control::setHighlighted(bool h) {
    highlighted_ = h;
    needsLayout();
}

// The order decides when several flags are set: disabled hides the rest, and a selected button
// shows its highlighted look while pressed.
unsigned int Control::getState() const {
    if (!enabled_) return kControlStateDisabled;
    if (highlighted_) return kControlStateHighlighted;
    if (selected_) return kControlStateSelected;
    return kControlStateNormal;
}

// Adding the same pair twice calls it twice. The target has to outlive the last event this control
// can send, as nothing here removes a handler.
void Control::addTargetWithActionForControlEvents(Ref* target, SEL_CCControlHandler action,
                                                  unsigned int events) {
    if (!action) return;
    handlers_.push_back(Handler{target, action, events});
}

void Control::sendActionsForControlEvents(unsigned int events) {
    // A handler may drop the last outside reference to this control; the extra one keeps it alive
    // until the loop is done.
    retain();
    // Handlers may add further handlers, which could move the vector's storage. The copy keeps the
    // loop valid, and new entries are first called on the next send.
    std::vector<Handler> handlers = handlers_;
    // Each call carries a single bit, lowest first: a mask of 0x21 calls the handlers for
    // touch-down (1), then for touch-up-inside (0x20).
    for (unsigned int bit = 1; bit <= kControlEventValueChanged; bit <<= 1) {
        if (!(events & bit)) continue;
        for (const Handler& h : handlers)
            if ((h.events & bit) && h.target) (h.target->*h.action)(this, bit);
    }
    release();
}

bool Control::isTouchInside(Touch* touch) const {
    // boundingBox is in the parent's space, so the touch is converted by the parent and not by
    // this node.
    Point p = parent_ ? parent_->convertTouchToNodeSpace(touch) : touch->getLocation();
    return boundingBox().containsPoint(p);
}

bool Control::canTakeTouch(Touch* touch) const {
    if (!enabled_) return false;
    // The walk starts at the control itself, so hiding any ancestor also stops its touches.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return isTouchInside(touch);
}

ControlButton* ControlButton::create(LabelTTF* title, Scale9Sprite* background) {
    ControlButton* b = new ControlButton();
    if (!b->initWithLabelAndBackgroundSprite(title, background)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    // The empty caption measures 0 by 0, so with the default margins the background becomes 48 by
    // 24 until a preferred size is set or adjusting is turned off.
    return create(LabelTTF::create("", "Arial", 30), background);
}

ControlButton::~ControlButton() {
    // These references were taken in setBackgroundSpriteForState, on top of those the child list
    // holds.
    for (Scale9Sprite* s : backgrounds_)
        if (s) s->release();
}

// Expects a single state; a mask of several states falls to the normal slot 0.
int ControlButton::slot(unsigned int state) {
    switch (state) {
        case kControlStateHighlighted:
            return 1;
        case kControlStateDisabled:
            return 2;
        case kControlStateSelected:
            return 3;
        default:
            return 0;
    }
}

bool ControlButton::initWithLabelAndBackgroundSprite(LabelTTF* title, Scale9Sprite* background) {
    if (!title || !background || !Control::init()) return false;
    title_ = title;
    addChild(title_, 1);
    // Must be stored before the background is set: that runs needsLayout, which writes titles_[0]
    // back to the label and would otherwise blank it.
    titles_[0] = title->getString();
    hasTitle_[0] = true;
    titleColors_[0] = title->getColor();
    hasColor_[0] = true;
    setBackgroundSpriteForState(background, kControlStateNormal);
    needsLayout();
    return true;
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, unsigned int state) {
    int i = slot(state);
    if (backgrounds_[i]) {
        backgrounds_[i]->removeFromParent();
        backgrounds_[i]->release();
    }
    backgrounds_[i] = sprite;
    // Null just empties the slot, and the state then shows the normal background.
    if (sprite) {
        sprite->retain();
        addChild(sprite, 0);
    }
    needsLayout();
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(unsigned int state) const {
    Scale9Sprite* s = backgrounds_[slot(state)];
    return s ? s : backgrounds_[0];
}

void ControlButton::setAdjustBackgroundImage(bool on) {
    adjust_ = on;
    needsLayout();
}

void ControlButton::setPreferredSize(const Size& size) {
    preferred_ = size;
    // The preferred size has effect just while adjusting is on. A width of 0 goes back to caption
    // plus margins.
    adjust_ = true;
    needsLayout();
}

void ControlButton::setEnabled(bool e) {
    Control::setEnabled(e);
}
void ControlButton::setSelected(bool s) {
    Control::setSelected(s);
}
void ControlButton::setHighlighted(bool h) {
    Control::setHighlighted(h);
}

void ControlButton::needsLayout() {
    if (!title_) return;
    int i = slot(getState());
    // The caption comes before the sizes because its new content size feeds them.
    title_->setString(hasTitle_[i] ? titles_[i] : titles_[0]);
    title_->setColor(hasColor_[i] ? titleColors_[i] : titleColors_[0]);
    Scale9Sprite* bg = getBackgroundSpriteForState(getState());
    Size labelSize = title_->getContentSize();
    Size size;
    if (adjust_) {
        // A caption of 100 by 30 with margins 24 and 12 gives 148 by 54.
        size = preferred_.width > 0 ? preferred_
                                    : Size(labelSize.width + 2 * marginH_, labelSize.height + 2 * marginV_);
        // Hidden backgrounds are sized too, so a change of state does not change the button's
        // size.
        for (Scale9Sprite* s : backgrounds_)
            if (s) s->setContentSize(size);
    } else {
        size = bg ? bg->getContentSize() : labelSize;
    }
    // The touch box covers at least the caption: a preferred width of 80 under a caption 100 wide
    // gives 100.
    size = Size(std::max(size.width, labelSize.width), std::max(size.height, labelSize.height));
    setContentSize(size);
    title_->setPosition(Point(size.width / 2, size.height / 2));
    for (Scale9Sprite* s : backgrounds_) {
        if (!s) continue;
        s->setPosition(Point(size.width / 2, size.height / 2));
        s->setVisible(s == bg);
    }
}

bool ControlButton::onTouchBegan(Touch* touch, Event*) {
    if (!canTakeTouch(touch)) return false;
    pushed_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(kControlEventTouchDown);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch, Event*) {
    if (!pushed_ || !enabled_) return;
    bool inside = isTouchInside(touch);
    // Here highlighted_ remembers whether the last position was inside, so enter and exit are sent
    // on crossing the edge, while the inside or outside event below follows on every move.
    if (inside != highlighted_) {
        setHighlighted(inside);
        sendActionsForControlEvents(inside ? kControlEventTouchDragEnter : kControlEventTouchDragExit);
    }
    sendActionsForControlEvents(inside ? kControlEventTouchDragInside : kControlEventTouchDragOutside);
}

void ControlButton::onTouchEnded(Touch* touch, Event*) {
    if (!pushed_) return;
    // State is reset before the event goes out, so a handler finds the button at rest, and no
    // member is touched after the send.
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(isTouchInside(touch) ? kControlEventTouchUpInside
                                                     : kControlEventTouchUpOutside);
}

void ControlButton::onTouchCancelled(Touch*, Event*) {
    pushed_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(kControlEventTouchCancel);
}

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    ControlSlider* s = new ControlSlider();
    if (!s->initWithSprites(background, progress, thumb)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

ControlSlider::~ControlSlider() = default;

bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    if (!background || !progress || !thumb || !Control::init()) return false;
    background_ = background;
    progress_ = progress;
    thumb_ = thumb;
    // Taken before the first needsLayout crops the picture; later crops start from the whole
    // rectangle and not from an already shortened one.
    progressRect_ = progress->getTextureRect();
    Size bs = background->getContentSize();
    setContentSize(Size(bs.width, std::max(bs.height, thumb->getContentSize().height)));
    background_->setAnchorPoint(Point(0.5f, 0.5f));
    // Anchored at its left edge, so the bar grows to the right as the value rises.
    progress_->setAnchorPoint(Point(0, 0.5f));
    thumb_->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(background_, 0);
    addChild(progress_, 1);
    addChild(thumb_, 2);
    needsLayout();
    return true;
}

void ControlSlider::setValueNoEvent(float v) {
    value_ = std::clamp(v, min_, max_);
    needsLayout();
}

void ControlSlider::setValue(float v) {
    float old = value_;
    setValueNoEvent(v);
    // Compares clamped values: at a maximum of 1, setting 5 when the value is already 1 sends
    // nothing.
    if (value_ != old) sendActionsForControlEvents(kControlEventValueChanged);
}

void ControlSlider::setMinimumValue(float v) {
    min_ = v;
    // Pulling the other bound along keeps min_ <= max_, which std::clamp requires. The value is
    // clamped again without an event.
    if (max_ < min_) max_ = min_;
    setValueNoEvent(value_);
}

void ControlSlider::setMaximumValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    setValueNoEvent(value_);
}

void ControlSlider::needsLayout() {
    if (!background_) return;
    float w = background_->getContentSize().width, h = contentSize_.height;
    // An empty range gives 0 instead of dividing by zero. With 0 to 10, value 2.5 and a bar 200
    // wide, the fraction is 0.25: a quarter of the picture shows and the thumb sits at 50.
    float fraction = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0;
    background_->setPosition(Point(w / 2, h / 2));
    progress_->setPosition(Point(0, h / 2));
    const Rect& r = progressRect_;
    progress_->setTextureRect(Rect(r.origin.x, r.origin.y, r.size.width * fraction, r.size.height));
    thumb_->setPosition(Point(w * fraction, h / 2));
}

// The inverse of needsLayout: x 50 on a bar 200 wide gives 0.25, or 2.5 in a range of 0 to 10.
// Positions beyond the bar give the nearest end.
float ControlSlider::valueForTouch(Touch* touch) const {
    Point p = convertTouchToNodeSpace(touch);
    float w = background_->getContentSize().width;
    float fraction = w > 0 ? std::clamp(p.x / w, 0.0f, 1.0f) : 0;
    return min_ + fraction * (max_ - min_);
}

bool ControlSlider::onTouchBegan(Touch* touch, Event*) {
    if (!canTakeTouch(touch)) return false;
    setHighlighted(true);
    thumb_->setColor(Color3B::GRAY);
    // The value jumps to the touched place at once; the thumb need not be hit.
    setValue(valueForTouch(touch));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch, Event*) {
    // No inside test, so a drag goes on steering the value after the finger leaves the box.
    setValue(valueForTouch(touch));
}

void ControlSlider::onTouchEnded(Touch*, Event*) {
    thumb_->setColor(Color3B::WHITE);
    setHighlighted(false);
}

}  // namespace eng
