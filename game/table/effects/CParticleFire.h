// A coloured fire of soft particles whose colour comes from a player property.
#pragma once

#include "engine/scene/ParticleSystem.h"

class CParticleFire : public eng::ParticleSystem {
public:
    enum { kTagRemoval = 0x0F1E };

    // property: a player property key ("hp", "rp", ...) that gives the colour; value is kept for
    // the caller. total below 0 counts as 0. Null only when the engine cannot build the system.
    static CParticleFire* create(const char* property, int value, int total);

    virtual bool initWithTotalParticles(const char* property, int value, int total);
    // d >= 0 also takes the fire off its parent d seconds later; a later call replaces the earlier
    // removal (a negative one cancels it).
    void setDuration(float d) override;

    const char* GetProperty() const { return m_szProperty; }
    int GetValue() const { return m_nValue; }

    using eng::ParticleSystem::initWithTotalParticles;

protected:
    CParticleFire() = default;

    char m_szProperty[128] = {};
    int m_nValue = 0;
};
