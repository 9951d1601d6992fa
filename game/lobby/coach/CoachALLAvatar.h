// The lucky draw's strip of coach avatars in random quality frames, whose last three cells repeat
// its first three so that a scroll can wrap without a jump.
#pragma once

#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"

class CoachALLAvatar : public eng::Sprite {
public:
    static constexpr int kMaxAvatars = 20;
    static constexpr int kRepeats = 3;
    static constexpr int kSelectCell = 10;

    // The qualities come from a generator of the strip's own, seeded from the clock.
    static CoachALLAvatar* create(float cellWidth);
    // A seeded strip (tests, and a screen replaying one).
    static CoachALLAvatar* create(float cellWidth, long seed);
    virtual bool init(float cellWidth, long seed);

    // Puts the avatar into cell min(n, 10) and answers that cell's right edge in strip coordinates.
    float setSelectAvatar(int avatarId, int quality, int rare);

    float getAvatarSize() const { return m_fAvatarSize; }
    int getAvatarCount() const { return m_nAvatarCount; }
    float getCellWidth() const { return m_fAvatarSize + 30; }

    using eng::Sprite::init;

protected:
    eng::Node* makeCell(int avatarId, int quality, int rare, int index);

    float m_fAvatarSize = 0;
    int m_nAvatarCount = 0;
    eng::Random48 m_random;
};
