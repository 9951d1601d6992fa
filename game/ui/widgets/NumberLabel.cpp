// A number made of one atlas frame per character.
#include "game/ui/widgets/NumberLabel.h"

#include <cstdio>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/SpriteBatchNode.h"

// Spells a string with one sprite per character, all of them children of one batch node. The
// number setters only format their value and hand it to setString, which drops the old glyphs and
// has layout build the new row. The batch and the prefix must be in place before setString runs,
// so initWith sets both up first.
NumberLabel* NumberLabel::createWithString(const char* text, const char* plistFile, const char* textureFile,
                                           const char* prefix) {
    NumberLabel* n = new NumberLabel();
    if (!n->initWith(text, plistFile, textureFile, prefix)) {
        delete n;
        return nullptr;
    }
    n->autorelease();
    return n;
}

NumberLabel* NumberLabel::create(const char* plistFile, const char* textureFile, const char* prefix) {
    return createWithString("", plistFile, textureFile, prefix);
}

bool NumberLabel::initWith(const char* text, const char* plistFile, const char* textureFile,
                           const char* prefix) {
    if (!plistFile || !textureFile || !eng::Sprite::init()) return false;
    if (!eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plistFile, textureFile)) return false;
    m_pBatch = eng::SpriteBatchNode::create(textureFile, 29);
    if (!m_pBatch) return false;
    addChild(m_pBatch);
    m_strPrefix = prefix ? prefix : "";
    setString(text);
    return true;
}

void NumberLabel::setString(const char* text) {
    m_pBatch->removeAllChildren();
    m_strText.assign(text ? text : "");
    layout();
}

// Moves x on by each glyph's own width, so characters may differ in width, and takes the tallest
// glyph as the height. Text without any glyphs ends with a size of 0 by 0.
void NumberLabel::layout() {
    float x = 0, h = 0;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (char ch : m_strText) {
        std::string name = m_strPrefix + ch + ".png";
        if (!frames->hasFrame(name)) continue;
        eng::Sprite* glyph = eng::Sprite::createWithSpriteFrameName(name);
        if (!glyph) continue;
        glyph->setAnchorPoint(eng::Point(0, 0));
        glyph->setPosition(x, 0);
        m_pBatch->addChild(glyph);
        x += glyph->getContentSize().width;
        if (glyph->getContentSize().height > h) h = glyph->getContentSize().height;
    }
    setContentSize(eng::Size(x, h));
}

void NumberLabel::setNumber(int value) {
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    setString(text);
}

std::string NumberLabel::withCommas(long long value) {
    // Leaving here for 0 and below also means the loop stores at least one group, which groups[n -
    // 1] relies on.
    if (value <= 0) return "0";
    // Groups of three from the right; the first without leading zeros.
    long long groups[8];
    int n = 0;
    // 1234567 is stored as 567, 234, 1 and then written from the last group back as "1,234,567".
    // Eight groups hold 24 digits, more than the 19 of the largest 64-bit value.
    while (value > 0 && n < 8) {
        groups[n++] = value % 1000;
        value /= 1000;
    }
    char part[16];
    std::snprintf(part, sizeof part, "%lld", groups[n - 1]);
    std::string out = part;
    for (int i = n - 2; i >= 0; --i) {
        // The padding keeps zeros inside the number: 1000005 gives "1,000,005".
        std::snprintf(part, sizeof part, ",%03lld", groups[i]);
        out += part;
    }
    return out;
}

void NumberLabel::setNumber2(int value) {
    setString(withCommas(value).c_str());
}
