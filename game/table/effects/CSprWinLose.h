// The result dialog's win or lose banner with its particles: twinkling stars or falling drops.
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {
class ParticleSystem;
}

class CSprWinLose : public eng::Sprite {
public:
    enum { kTagParticles = 1000 };

    // Never null for a missing banner frame (the placeholder shows); null only when the engine
    // cannot build the particles.
    static CSprWinLose* create(bool win);
    virtual bool init(bool win);

    eng::ParticleSystem* GetParticles() const { return m_pParticles; }

    using eng::Sprite::init;

protected:
    CSprWinLose() = default;

    eng::ParticleSystem* m_pParticles = nullptr;
};
