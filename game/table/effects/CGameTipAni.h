// The waiting tip of jumping letters: a row of letter pictures and three dots, each letter
// jumping up in turn.
#pragma once

#include <vector>

#include "engine/scene/Sprite.h"

class CGameTipAni : public eng::Sprite {
public:
    // Letters "<prefix><i>.png" for i = first..last, then three "<dotName>.png"; a letter rises by
    // `jump` points and falls back, each move taking `interval` seconds.
    static CGameTipAni* create(const char* prefix, const char* dotName, int first, int last, float interval,
                               float jump);
    ~CGameTipAni() override;

    virtual bool init(const char* prefix, const char* dotName, int first, int last);
    void Step(float dt);

    const std::vector<eng::Sprite*>& GetLetters() const { return m_letters; }
    int GetCurIndex() const { return m_nCurIndex; }

    using eng::Sprite::init;

protected:
    CGameTipAni() = default;

    int m_nCurIndex = 0;
    std::vector<eng::Sprite*> m_letters;  // retained
    float m_fInterval = 0;
    float m_fJump = 0;
};
