// One reward pop-up: an amount label and an icon side by side (a coach: the avatar alone).
#pragma once

#include "engine/scene/Sprite.h"

// Kinds: 1 diamond, 2 medal, 3 gold, 4 worth, 5 experience, 6 coach (value = avatar * 100 +
// quality * 10 + rarity).
struct AwardReceiveItemInfo {
    int kind;
    int value;
    int x;  // offset from the visible centre, in points
};

class AwardReceiveSprite : public eng::Sprite {
public:
    static AwardReceiveSprite* create(int kind, int value);
    bool init(int kind, int value);
    using eng::Sprite::init;
};
