// The frame the shop screens share: the blue ground, the dark backdrop, the top band with its title
// and the back button.
#pragma once

#include "engine/widgets/MenuItem.h"

class CMenuLayer;

namespace shopframe {

enum { kTagBackground = 2001, kTagBackdrop, kTagTop, kTagTitle, kTagClose };

// The back button goes into the layer's menu at z 1 and runs the handler on the target.
void build(CMenuLayer* layer, const char* title, eng::Ref* target, eng::SEL_MenuHandler onClose);

}  // namespace shopframe
