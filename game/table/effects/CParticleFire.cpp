// The coloured fire: every emitter value set here, the colour from the property.
#include "game/table/effects/CParticleFire.h"

#include <cstdio>

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "game/platform/SharedHelpers.h"

// Builds an endless gravity-mode fire tinted by a player property, all its settings made in
// initWithTotalParticles. The emitter's fields stay open to the caller, who can override them
// after create, as ShowBarFlame does.
CParticleFire* CParticleFire::create(const char* property, int value, int total) {
    CParticleFire* p = new CParticleFire();
    if (!p->initWithTotalParticles(property, value, total)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool CParticleFire::initWithTotalParticles(const char* property, int value, int total) {
    // A negative count would turn into a huge unsigned one.
    if (total < 0) total = 0;
    if (!eng::ParticleSystem::initWithTotalParticles(static_cast<unsigned int>(total))) return false;
    // Copied and cut to 127 characters; null becomes an empty key, so the colour lookup below does
    // not get a null pointer.
    std::snprintf(m_szProperty, sizeof m_szProperty, "%s", property ? property : "");
    m_nValue = value;
    eng::Color3B rgb = GetPropertyColor(m_szProperty);
    eng::Color4F colour(rgb.r / 255.0f, rgb.g / 255.0f, rgb.b / 255.0f, 1);

    setTexture(defaultTexture());
    // The base version is named to set the duration without the removal handling of the override.
    eng::ParticleSystem::setDuration(kDurationInfinity);
    mode = Mode::Gravity;
    gravity = eng::Point(0, 30);
    // A total of 40 emits 40 a second, which at a mean life of 0.8 seconds keeps about 32 alive.
    emissionRate = static_cast<float>(total);
    setBlendAdditive(true);
    life = 0.8f;
    lifeVar = 0.4f;
    speed = 10;
    speedVar = 5;
    angle = -90;
    angleVar = 360;
    startSize = 30;
    startSizeVar = 10;
    endSize = 20;
    endSizeVar = 10;
    posVar = eng::Point(5, 5);
    startColor = endColor = colour;
    startColorVar = endColorVar = eng::Color4F(0, 0, 0, 0);
    return true;
}

void CParticleFire::setDuration(float d) {
    eng::ParticleSystem::setDuration(d);
    // Stopped before the sign test, so a negative duration also cancels a pending removal.
    stopActionByTag(kTagRemoval);
    if (d < 0) return;
    eng::Action* removal =
        eng::Sequence::create(eng::DelayTime::create(d), eng::RemoveSelf::create(true), nullptr);
    // The tag is how a later call finds this action to stop it.
    removal->setTag(kTagRemoval);
    runAction(removal);
}
