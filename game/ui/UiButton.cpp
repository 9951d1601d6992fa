// Picture buttons.
#include "game/ui/UiButton.h"

#include "engine/scene/Sprite.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace ui {

// Wraps one atlas frame in a menu item without separate pressed or disabled pictures; a null name
// is treated as an empty one.
eng::MenuItemSprite* makeButton(const char* frame, eng::Ref* target, eng::SEL_MenuHandler selector) {
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame ? frame : "");
    return MyMenuItemSprite::create(normal, nullptr, nullptr, target, selector);
}

}  // namespace ui
