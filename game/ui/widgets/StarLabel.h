// A row of stars cut from one strip (over an optional strip of empty stars), or in number mode
// one star and "x<count>".
#pragma once

#include "engine/scene/Sprite.h"

namespace eng {
class LabelTTF;
}

class StarLabel : public eng::Sprite {
public:
    // Image files or atlas frames; backgroundName may be empty. Null when the star picture is
    // missing or cells < 1.
    static StarLabel* create(const char* starFile, const char* backgroundFile, int cells);
    static StarLabel* createWithSpriteFrameName(const char* starFrame, const char* backgroundFrame,
                                                int cells);

    void setCount(int count);
    int getCount() const { return m_nCount; }
    void SetMaxCount(int maxCount);
    int GetMaxCount() const { return m_nMaxCount; }
    void SetNumberMode(bool on, const eng::Color3B& colour);

    eng::Sprite* getStars() const { return m_pStars; }
    eng::Sprite* getBackground() const { return m_pBackground; }
    eng::LabelTTF* getNumberLabel() const { return m_pNumber; }

protected:
    bool initWith(eng::Sprite* stars, eng::Sprite* background, int cells);

    int m_nCount = 0;
    int m_nMaxCount = 0;
    eng::Sprite* m_pStars = nullptr;
    eng::Sprite* m_pBackground = nullptr;
    eng::LabelTTF* m_pNumber = nullptr;
    float m_fStarWidth = 0;
    float m_fBackgroundWidth = 0;
    eng::Rect m_rcStrip;  // the whole star strip in its texture
};
