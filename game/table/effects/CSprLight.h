// A ray light: copies of one ray picture turned evenly round a common centre.
#pragma once

#include "engine/scene/Sprite.h"

class CSprLight : public eng::Sprite {
public:
    // rays below 1 give an empty light.
    static CSprLight* createWithSpriteFrameName(const char* frame, int rays, float scaleX, float scaleY);
    virtual bool initWithSpriteFrameName(const char* frame, int rays, float scaleX, float scaleY);

protected:
    CSprLight() = default;
};
