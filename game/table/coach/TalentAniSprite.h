// What a talent-trigger animation is made of: the banner, the short tip, and the particles that carry
// the trigger from the talent button to the banner and on to the luck meter.
#pragma once

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/table/GameRecords.h"

// Copies at most the effects the record area holds; a count outside 0..10 is brought inside.
void CopyTriggerRecord(tagTRIGGER_TALENT* to, const tagTRIGGER_TALENT* from);

// The banner: the talent's title wiped in from the left over its light and background.
class TalentAniSprite : public eng::Sprite {
public:
    enum { kTagBack = 1, kTagLight = 2, kTagTitle = 3 };
    static TalentAniSprite* create(const tagTRIGGER_TALENT* trigger, int handNumber);
    const tagTRIGGER_TALENT& GetTrigger() const { return m_trigger; }
    int GetHandNumber() const { return m_nHand; }

protected:
    TalentAniSprite() = default;
    bool init(const tagTRIGGER_TALENT* trigger, int handNumber);

    tagTRIGGER_TALENT m_trigger{};
    int m_nHand = 0;
};

// The short tip of a talent that needs no banner.
class TalentAniSprite2 : public eng::Sprite {
public:
    static TalentAniSprite2* create();
    bool init() override;

protected:
    TalentAniSprite2() = default;
};

// Without its particle file it is an empty system that still carries the trigger.
class TalentParticleSprite : public eng::ParticleSystem {
public:
    static TalentParticleSprite* create(const tagTRIGGER_TALENT* trigger, int handNumber);
    static TalentParticleSprite* create(int first, int second);
    const tagTRIGGER_TALENT& GetTrigger() const { return m_trigger; }
    int GetHandNumber() const { return m_nHand; }

protected:
    TalentParticleSprite() = default;
    static TalentParticleSprite* make();

    int m_nFirst = 0;
    int m_nSecond = 0;
    tagTRIGGER_TALENT m_trigger{};
    int m_nHand = 0;
};
