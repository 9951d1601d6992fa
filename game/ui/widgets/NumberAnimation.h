// A number whose digits roll up from 0 to their value, right to left, one frame per 0.02 s.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

namespace eng {
class SpriteBatchNode;
}

class NumberAnimation : public eng::Sprite {
public:
    static constexpr float kFrameSeconds = 0.02f;
    static constexpr int kMaxDigits = 10;

    // Glyph frames are prefix + digit + ".png"; null when the sheet or the "0" glyph is missing.
    static NumberAnimation* create(int number, const char* plistFile, const char* textureFile,
                                   const char* prefix);

    // Rolls to the new number (its sign is dropped).
    void setNumber(int number);
    int getNumber() const { return m_nNumber; }
    // The digit now rolling, -1 when the roll is over.
    int getRollingIndex() const { return m_nIndex; }
    eng::SpriteBatchNode* getBatch() const { return m_pBatch; }

protected:
    bool initWith(int number, const char* plistFile, const char* textureFile, const char* prefix);
    void split(int number);
    eng::Sprite* digitSprite(int index, int digit);
    void showAtOnce();
    void rollNext();

    // A copy: the caller's text need not outlive the node.
    std::string m_strPrefix;
    eng::SpriteBatchNode* m_pBatch = nullptr;
    int m_nIndex = -1;
    int m_nNumber = 0;
    std::vector<int> m_vDigits;
    float m_fWidth = 0, m_fHeight = 0;
};
