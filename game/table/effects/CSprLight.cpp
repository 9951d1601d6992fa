// The ray light: each ray stands on the centre, turned by whole degrees.
#include "game/table/effects/CSprLight.h"

CSprLight* CSprLight::createWithSpriteFrameName(const char* frame, int rays, float scaleX, float scaleY) {
    CSprLight* light = new CSprLight();
    if (!light->initWithSpriteFrameName(frame, rays, scaleX, scaleY)) {
        delete light;
        return nullptr;
    }
    light->autorelease();
    return light;
}

bool CSprLight::initWithSpriteFrameName(const char* frame, int rays, float scaleX, float scaleY) {
    if (!eng::Sprite::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // The turn is whole degrees; rays below 1 would divide by zero.
    if (rays < 1) return true;
    const int turn = 360 / rays;
    for (int i = 0; i < rays; ++i) {
        eng::Sprite* ray = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame ? frame : "");
        ray->setAnchorPoint(eng::Point(0.5f, 0));
        ray->setRotation(static_cast<float>(i * turn));
        ray->setScaleX(scaleX);
        ray->setScaleY(scaleY);
        addChild(ray);
    }
    return true;
}
