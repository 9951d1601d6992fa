// A number drawn from equal cells of one strip picture.
#include "game/ui/widgets/CSprNumber.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/resources/SpriteFrameCache.h"

// Shows a text as a row of child sprites, each cut to one cell of a strip picture. The factories
// load the picture once as a probe to learn its rectangle, and makeCell loads it again for each
// character and narrows it to a cell. SetNumber rebuilds the whole row, and GetNumber parses the
// stored text, which reads "0" before the first SetNumber although nothing is drawn yet.
CSprNumber::CSprNumber(const std::string& strip, int cells, const eng::Rect& rect, bool fromAtlas)
    : m_strStrip(strip), m_nCells(cells), m_rcStrip(rect), m_bFromAtlas(fromAtlas) {}

static CSprNumber* finish(CSprNumber* n) {
    n->autorelease();
    return n;
}

CSprNumber* CSprNumber::create(const char* imageFile, int cells) {
    if (!imageFile || cells < 1) return nullptr;
    eng::Sprite* probe = eng::Sprite::create(imageFile);
    if (!probe) return nullptr;
    CSprNumber* n = new CSprNumber(imageFile, cells, probe->getTextureRect(), false);
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    return finish(n);
}

CSprNumber* CSprNumber::createWithSpriteFrameName(const char* frameName, int cells) {
    if (!frameName || cells < 1) return nullptr;
    eng::Sprite* probe = eng::Sprite::createWithSpriteFrameName(frameName);
    if (!probe) return nullptr;
    CSprNumber* n = new CSprNumber(frameName, cells, probe->getTextureRect(), true);
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    return finish(n);
}

bool CSprNumber::init() {
    if (!eng::Sprite::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

eng::Sprite* CSprNumber::makeCell(int cell) {
    eng::Sprite* glyph =
        m_bFromAtlas ? eng::Sprite::createWithSpriteFrameName(m_strStrip) : eng::Sprite::create(m_strStrip);
    if (!glyph) return nullptr;
    float w = GetCellWidth();
    // The strip's own origin is added because an atlas frame may lie anywhere in its texture: a
    // strip at x 100, 140 wide with 14 cells, has cell 3 at x 130, 10 wide.
    glyph->setTextureRect(
        eng::Rect(m_rcStrip.origin.x + w * cell, m_rcStrip.origin.y, w, m_rcStrip.size.height));
    return glyph;
}

void CSprNumber::SetNumber(const char* text) {
    m_strText.assign(text ? text : "");
    if (m_strText.size() >= static_cast<std::size_t>(kTextLimit)) m_strText.resize(kTextLimit - 1);
    removeAllChildren();
    float w = GetCellWidth();
    // The width counts spaces and undrawable characters too, so the glyphs after them keep their
    // columns: "1 2" is three cells wide.
    setContentSize(eng::Size(w * m_strText.size(), m_rcStrip.size.height));
    for (std::size_t i = 0; i < m_strText.size(); ++i) {
        char ch = m_strText[i];
        if (ch == ' ') continue;
        int cell;
        switch (ch) {
            case '+':
                cell = 10;
                break;
            case '-':
                cell = 11;
                break;
            case '*':
                cell = 12;
                break;
            case '/':
                cell = 13;
                break;
            default:
                cell = ch - '0';
        }
        // A '.' gives -2 and is passed over, and a strip of ten cells draws no signs, as they
        // start at cell 10.
        if (cell < 0 || cell >= m_nCells) continue;
        eng::Sprite* glyph = makeCell(cell);
        if (!glyph) continue;
        glyph->setAnchorPoint(eng::Point(0, 0));
        glyph->setPosition(i * w, 0);
        glyph->setOpacity(getOpacity());
        addChild(glyph);
    }
}

void CSprNumber::SetNumber(int value, bool sign) {
    // The longest int takes 11 characters, so 32 bytes are enough. Zero gets no plus sign.
    char text[32];
    std::snprintf(text, sizeof text, sign && value > 0 ? "+%d" : "%d", value);
    SetNumber(text);
}

// Parsing stops at the first character that is not part of a number: "+25" answers 25, "12/30"
// answers 12 and "*5" answers 0.
int CSprNumber::GetNumber(char* out) {
    if (out) std::snprintf(out, kTextLimit, "%s", m_strText.c_str());
    // A shown text of many digits must not overflow the answer.
    long long v = std::strtoll(m_strText.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}
