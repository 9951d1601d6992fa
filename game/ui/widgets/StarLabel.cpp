// A row of stars cut from one strip.
#include "game/ui/widgets/StarLabel.h"

#include <algorithm>
#include <cstdio>

#include "engine/text/LabelTTF.h"

namespace {

// Shows a count as that many stars cut from the left of one strip, or as a single star followed by
// "x" and the count. Creation loads the pictures and divides the strip's width by the number of
// cells to get the width of one star; setCount then cuts the strip to fit. Whether m_pNumber
// exists decides the mode, so SetNumberMode creates or removes that label and setCount branches on
// it.
eng::Sprite* stripOf(const char* name, bool frame) {
    if (!name || !*name) return nullptr;
    return frame ? eng::Sprite::createWithSpriteFrameName(name) : eng::Sprite::create(name);
}

// Common end of both factories: it takes over s, deleting it on failure and autoreleasing it on
// success.
StarLabel* finish(StarLabel* s, bool ok) {
    if (!ok) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

}  // namespace

StarLabel* StarLabel::create(const char* starFile, const char* backgroundFile, int cells) {
    StarLabel* s = new StarLabel();
    eng::Sprite* stars = stripOf(starFile, false);
    eng::Sprite* background = stripOf(backgroundFile, false);
    return finish(s, s->initWith(stars, background, cells));
}

StarLabel* StarLabel::createWithSpriteFrameName(const char* starFrame, const char* backgroundFrame,
                                                int cells) {
    StarLabel* s = new StarLabel();
    eng::Sprite* stars = stripOf(starFrame, true);
    eng::Sprite* background = stripOf(backgroundFrame, true);
    return finish(s, s->initWith(stars, background, cells));
}

bool StarLabel::initWith(eng::Sprite* stars, eng::Sprite* background, int cells) {
    if (!stars || cells < 1 || !eng::Sprite::init()) return false;
    m_pStars = stars;
    // Kept before the first cut. Later cuts are worked out from this full rectangle, so the row
    // can grow again after it has shrunk.
    m_rcStrip = stars->getTextureRect();
    stars->setAnchorPoint(eng::Point(0, 0));
    addChild(stars, 1);
    if (background) {
        m_pBackground = background;
        background->setAnchorPoint(eng::Point(0, 0));
        addChild(background, 0);
        m_fBackgroundWidth = background->getContentSize().width / cells;
    }
    // A strip 150 wide with 5 cells gives stars 30 wide.
    m_fStarWidth = m_rcStrip.size.width / cells;
    m_nMaxCount = cells;
    setCount(0);
    return true;
}

void StarLabel::setCount(int count) {
    m_nCount = count;
    float h = m_rcStrip.size.height;
    // The count is held between 0 and the stars in the strip: with 5 cells, 7 shows 5 and -1 shows
    // none. Adding 0.5 rounds the division, so a quotient of 4.9999 still counts as 5. m_nCount
    // keeps the value as given.
    if (!m_pNumber) {
        // More stars than the strip holds would read past the picture.
        int shown =
            std::max(0, std::min(count, static_cast<int>(m_rcStrip.size.width / m_fStarWidth + 0.5f)));
        m_pStars->setTextureRect(eng::Rect(m_rcStrip.origin.x, m_rcStrip.origin.y, shown * m_fStarWidth, h));
        setContentSize(eng::Size(shown * m_fStarWidth, h));
        return;
    }
    m_pStars->setTextureRect(eng::Rect(m_rcStrip.origin.x, m_rcStrip.origin.y, m_fStarWidth, h));
    char text[24];
    std::snprintf(text, sizeof text, "x%d", count);
    m_pNumber->setString(text);
    m_pNumber->setPosition(m_fStarWidth, h / 2);
    if (m_pBackground) m_pBackground->setVisible(false);
    // Must follow setString, because the label's width depends on its text.
    setContentSize(eng::Size(m_fStarWidth + m_pNumber->getContentSize().width, h));
}

void StarLabel::SetMaxCount(int maxCount) {
    m_nMaxCount = maxCount;
    setCount(m_nCount);
}

void StarLabel::SetNumberMode(bool on, const eng::Color3B& colour) {
    if (on) {
        // Switching on twice keeps the existing label and its colour.
        if (m_pNumber) return;
        m_pNumber = eng::LabelTTF::create("", "Arial", 24);
        m_pNumber->setAnchorPoint(eng::Point(0, 0.5f));
        m_pNumber->setColor(colour);
        m_pNumber->setPosition(getContentSize().width, 0);
        addChild(m_pNumber);
    } else if (m_pNumber) {
        m_pNumber->removeFromParentAndCleanup(true);
        // Cleared before setCount below, which would otherwise take the number branch and use the
        // removed label.
        m_pNumber = nullptr;
        // Number mode hid the background; back in normal mode it shows again.
        if (m_pBackground) m_pBackground->setVisible(true);
        setCount(m_nCount);
    }
}
