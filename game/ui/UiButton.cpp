// Picture buttons.
#include "game/ui/UiButton.h"

#include "engine/scene/Sprite.h"

namespace ui {

namespace {
// Darkens the picture while the finger is on it, as buttons without a pressed picture do.
class TintButton : public eng::MenuItemSprite {
public:
    void selected() override {
        eng::MenuItemSprite::selected();
        if (normal_) normal_->setColor(eng::Color3B(175, 175, 175));
    }
    void unselected() override {
        eng::MenuItemSprite::unselected();
        if (normal_) normal_->setColor(eng::Color3B(255, 255, 255));
    }
};
}  // namespace

eng::MenuItemSprite* makeButton(const char* frame, eng::Ref* target, eng::SEL_MenuHandler selector) {
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame ? frame : "");
    auto* item = new TintButton();
    if (!item->initWithNormalSprite(normal, nullptr, nullptr, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

}  // namespace ui
