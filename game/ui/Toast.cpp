// The toast.
#include "game/ui/Toast.h"

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/ui/widgets/VisibleRect.h"
#include "game/ui/UiTags.h"

// Builds a one-line message on a background as wide as its text and shows it over a parent node.
// The static show is the full path: it removes the parent's old toast, creates and places the new
// one, then starts its actions. A toast made with create alone stays hidden and squeezed to zero
// width until its own show runs.
Toast* Toast::create(const char* text, float seconds) {
    Toast* toast = new Toast();
    if (!toast->init(text, seconds)) {
        delete toast;
        return nullptr;
    }
    toast->autorelease();
    return toast;
}

Toast* Toast::create(float seconds) {
    return create("", seconds);
}

bool Toast::init(const char* text, float seconds) {
    if (!eng::Sprite::init()) return false;
    eng::LabelTTF* label = eng::LabelTTF::create(text ? text : "", "Arial", 28, eng::Size(0, 45),
                                                 eng::TextHAlignment::Center, eng::TextVAlignment::Center);
    if (!label) return false;
    // Leaves 50 units on each side of the text: a label 200 wide gives a toast 300 wide, with the
    // label centred at x = 150.
    float width = label->getContentSize().width + 100;
    eng::Node* background = eng::Scale9Sprite::createWithSpriteFrameName("all_toast_bg.png");
    if (!background) background = eng::Node::create();  // a missing picture leaves the text readable
    background->setContentSize(eng::Size(width, 45));
    background->setAnchorPoint(eng::Point(0, 0));
    background->setPosition(0, 0);
    addChild(background, 0, kTagBackground);
    label->setAnchorPoint(eng::Point(0.5f, 0.5f));
    label->setPosition(width / 2, 22);
    addChild(label, 0, kTagLabel);
    setContentSize(background->getContentSize());
    m_fDuration = seconds;
    setVisible(false);
    // Starting at zero width lets the scale action in show() open the toast sideways.
    setScaleX(0);
    return true;
}

void Toast::show() {
    setVisible(true);
    runAction(eng::EaseOut::create(eng::ScaleTo::create(0.3f, 1, 1), 2.5f));
    // The wait counts from this call and includes the 0.3 seconds of opening. The duration is read
    // here, so setDuration has an effect only before show().
    if (m_fDuration > 0)
        runAction(eng::Sequence::createWithTwoActions(eng::DelayTime::create(m_fDuration),
                                                      eng::RemoveSelf::create()));
}

Toast* Toast::show(const char* text, float seconds, eng::Node* parent) {
    if (!parent) return nullptr;
    // The old toast goes first because both use the same tag. It is gone even if creating the new
    // one then fails.
    dismiss(parent);
    Toast* toast = create(text, seconds);
    if (!toast) return nullptr;
    toast->setAnchorPoint(eng::Point(0.5f, 0.5f));
    toast->setPosition(VisibleRect::center());
    parent->addChild(toast, ui::kZToast, ui::kTagToast);
    toast->show();
    return toast;
}

void Toast::dismiss(eng::Node* parent) {
    if (parent) parent->removeChildByTag(ui::kTagToast, true);
}

std::string Toast::getText() const {
    auto* label = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagLabel));
    return label ? label->getString() : std::string();
}
