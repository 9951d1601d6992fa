// The game's picture button.
#include "game/ui/widgets/MyMenuItemSprite.h"

// Buttons made here work in one of two modes, chosen by whether a release selector is set. Without
// one, pressing and lifting change only the look, and activate() leaves the tap to the base class.
// With one, selected() fires the first selector, unselected() fires the release selector and
// activate() does nothing. Both events go through fire(), which calls the handler on the shared
// target_ with the button as its argument.
MyMenuItemSprite* MyMenuItemSprite::create(eng::Node* normal, eng::Node* selected, eng::Node* disabled,
                                           eng::Ref* target, eng::SEL_MenuHandler selector,
                                           eng::SEL_MenuHandler releaseSelector) {
    MyMenuItemSprite* item = new MyMenuItemSprite();
    if (!item->init(normal, selected, disabled, target, selector, releaseSelector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MyMenuItemSprite::init(eng::Node* normal, eng::Node* selected, eng::Node* disabled, eng::Ref* target,
                            eng::SEL_MenuHandler selector, eng::SEL_MenuHandler releaseSelector) {
    if (!normal || !initWithNormalSprite(normal, selected, disabled, target, selector)) return false;
    m_pfnRelease = releaseSelector;
    return true;
}

void MyMenuItemSprite::setTarget(eng::Ref* target, eng::SEL_MenuHandler selector,
                                 eng::SEL_MenuHandler releaseSelector) {
    m_pfnRelease = releaseSelector;
    eng::MenuItemSprite::setTarget(target, selector);
}

void MyMenuItemSprite::fire(eng::SEL_MenuHandler handler) {
    eng::Callback<eng::SEL_MenuHandler> call(target_, handler);
    if (!call) return;
    retain();  // the handler may remove this item
    call(static_cast<eng::Ref*>(this));
    release();
}

void MyMenuItemSprite::selected() {
    eng::MenuItemSprite::selected();
    // Without a pressed picture the normal one is darkened instead, and cascading carries the tint
    // to its children.
    if (!selectedImage_ && normal_) {
        normal_->setCascadeColorEnabled(true);
        normal_->setColor(eng::Color3B(kPressedGrey, kPressedGrey, kPressedGrey));
    }
    if (m_pfnRelease) fire(selector_);
}

void MyMenuItemSprite::unselected() {
    eng::MenuItemSprite::unselected();
    if (!selectedImage_ && normal_) normal_->setColor(eng::Color3B(255, 255, 255));
    // A disabled button stays silent here, so disabling it in mid-press drops the release event.
    if (enabled_) fire(m_pfnRelease);
}

void MyMenuItemSprite::activate() {
    // The press and the release have already reported this touch, so passing the tap on would fire
    // the selector twice.
    if (m_pfnRelease) return;
    eng::MenuItemSprite::activate();
}

void MyMenuItemSprite::setEnabled(bool enabled) {
    eng::MenuItemSprite::setEnabled(enabled);
    if (!disabled_ && normal_) {
        normal_->setCascadeColorEnabled(true);
        unsigned char grey = enabled ? 255 : kDisabledGrey;
        setColor(eng::Color3B(grey, grey, grey));
    }
}

void MyMenuItemSprite::setSelected(bool selected) {
    if (selected)
        this->selected();
    else
        unselected();
}
