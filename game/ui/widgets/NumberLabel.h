// A number made of one atlas frame per character (prefix + character + ".png"), batched on the
// glyphs' texture.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace eng {
class SpriteBatchNode;
}

class NumberLabel : public eng::Sprite {
public:
    static NumberLabel* createWithString(const char* text, const char* plistFile, const char* textureFile,
                                         const char* prefix);
    static NumberLabel* create(const char* plistFile, const char* textureFile, const char* prefix);

    // A character without a glyph frame takes no room.
    void setString(const char* text);
    void setNumber(int value);
    // Thousands separated by commas; 0 or below shows "0".
    void setNumber2(int value);

    const std::string& getString() const { return m_strText; }
    eng::SpriteBatchNode* getBatch() const { return m_pBatch; }

    // The text setNumber2 shows (shared with the other number displays).
    static std::string withCommas(long long value);

protected:
    bool initWith(const char* text, const char* plistFile, const char* textureFile, const char* prefix);
    void layout();

    std::string m_strText;
    std::string m_strPrefix;
    eng::SpriteBatchNode* m_pBatch = nullptr;
};
