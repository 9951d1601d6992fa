// Picture buttons of the framework's own dialogs.
#pragma once

#include "engine/base/Callbacks.h"
#include "engine/widgets/MenuItem.h"

namespace ui {

// The game's picture button drawn from one atlas frame (tinted while pressed), calling target's selector with
// itself as sender. A missing frame gives an empty button of size 0 rather than null.
eng::MenuItemSprite* makeButton(const char* frame, eng::Ref* target, eng::SEL_MenuHandler selector);

}  // namespace ui
