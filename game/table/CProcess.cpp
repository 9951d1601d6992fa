// The progress bar: cropping, limits, the animated fill and its value text.
#include "game/table/CProcess.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"

// Draws an integer as a share of a maximum by narrowing the bar sprite's texture rectangle. Two
// values drive it: m_nTarget is the value asked for and m_fShown the one drawn. SetProcessValue
// moves the target, then either jumps there or schedules update, which walks m_fShown towards it
// frame by frame and calls the handler on arrival. Crop and UpdateFont redraw from m_fShown, so
// bar and text move together.
CProcess* CProcess::create(const char* bar, const char* background, int barX, int fontSize) {
    CProcess* p = new CProcess();
    if (!p->init(false, bar, background, barX, fontSize)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

CProcess* CProcess::createWithSpriteFrameName(const char* bar, const char* background, int barX,
                                              int fontSize) {
    CProcess* p = new CProcess();
    if (!p->init(true, bar, background, barX, fontSize)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool CProcess::init(bool frames, const char* bar, const char* background, int barX, int fontSize) {
    if (!eng::Node::init() || !bar) return false;
    m_pBar = frames ? eng::Sprite::createWithSpriteFrameName(bar) : eng::Sprite::create(bar);
    if (!m_pBar) return false;
    // Anchored at the left edge, so cropping takes width off the right and the start of the bar
    // stays put.
    m_pBar->setAnchorPoint(eng::Point(0, 0.5f));
    m_pBar->setPosition(static_cast<float>(barX), 0);
    addChild(m_pBar, 1, kTagBar);
    // The uncropped measures are kept because Crop starts from them each time; cropping the
    // current rectangle would shrink it further with every call.
    m_fullRect = m_pBar->getTextureRect();
    m_fFullWidth = m_pBar->getContentSize().width;
    eng::Size size = m_pBar->getContentSize();
    if (background && *background) {
        eng::Sprite* back =
            frames ? eng::Sprite::createWithSpriteFrameName(background) : eng::Sprite::create(background);
        // A background that fails to load is left out and the bar's size is used, whereas a
        // missing bar picture fails init.
        if (back) {
            back->setAnchorPoint(eng::Point(0, 0.5f));
            addChild(back, 0);
            size = back->getContentSize();
        }
    }
    setContentSize(size);
    if (fontSize > 0) {
        m_pText = eng::LabelTTF::create("", "Arial", static_cast<float>(fontSize));
        m_pText->setAnchorPoint(eng::Point(0.5f, 0.5f));
        m_pText->setPosition(barX + m_fFullWidth * 0.5f, 0);
        m_pText->setVisible(false);
        addChild(m_pText, 2, kTagText);
    }
    SetProcessValue(m_nTarget, false);
    return true;
}

void CProcess::ApplyLimit() {
    if (!m_bLimit) return;
    if (m_nTarget < 0) m_nTarget = 0;
    if (m_nTarget > m_nMax) m_nTarget = m_nMax;
}

void CProcess::SetMaxValue(int max) {
    m_nMax = max;
    // Before the first value the bar stays full and the text hidden.
    if (!m_bValueSet) return;
    unscheduleUpdate();
    // A smaller maximum lowers the target for good: 80 under a new maximum of 50 becomes 50, and
    // raising the maximum later does not bring 80 back.
    ApplyLimit();
    m_fShown = static_cast<float>(m_nTarget);
    Crop();
    UpdateFont();
    m_done = eng::Callback<eng::SEL_CallFuncN>();
}

bool CProcess::SetProcessValue(int value, bool animate, eng::Ref* target, eng::SEL_CallFuncN handler) {
    // Compares the raw value with the limited target. With a maximum and target of 100, a value of
    // 130 passes, is cut to 100 and answers true although the bar does not move.
    if (value == m_nTarget) return false;
    unscheduleUpdate();
    m_nTarget = value;
    m_bValueSet = true;
    ApplyLimit();
    if (m_fShown != static_cast<float>(m_nTarget)) {
        if (animate) {
            // Runs on from whatever is shown, so a new value given mid-way does not make the bar
            // jump. The first animation starts at -1, which is drawn as empty.
            scheduleUpdate();
        } else {
            m_fShown = static_cast<float>(m_nTarget);
            Crop();
        }
    }
    UpdateFont();
    m_done = eng::Callback<eng::SEL_CallFuncN>(target, handler);
    return true;
}

void CProcess::update(float dt) {
    // Repeated here because the limit can be switched on after the target was set.
    ApplyLimit();
    const float goal = static_cast<float>(m_nTarget);
    // With a maximum of 100, one second in total and a frame of 0.02 seconds, the step is 2, so a
    // change of 50 takes half a second.
    const float step = static_cast<float>(m_nMax) * dt / m_fTotalSec;
    // A maximum of 0 (or below) would never move the bar: such a change arrives at once.
    if (m_nMax <= 0)
        m_fShown = goal;
    else if (m_fShown < goal)
        m_fShown = std::fmin(goal, m_fShown + step);
    else if (m_fShown > goal)
        m_fShown = std::fmax(goal, m_fShown - step);
    Crop();
    // Exact comparison works because fmin and fmax return the goal itself once a step would pass
    // it.
    if (m_fShown == goal) {
        unscheduleUpdate();
        // Copied and cleared before the call, so a handler that starts the next change can store a
        // new callback without it being wiped afterwards.
        eng::Callback<eng::SEL_CallFuncN> done = m_done;
        m_done = eng::Callback<eng::SEL_CallFuncN>();
        done(static_cast<eng::Node*>(this));
    }
    UpdateFont();
}

float CProcess::GetCurValueWidth(bool ofTarget) const {
    // Avoids a division by zero; with a maximum of 0 the bar is full.
    if (m_nMax == 0) return m_fFullWidth;
    float value = ofTarget ? static_cast<float>(m_nTarget) : m_fShown;
    float w = m_fFullWidth * value / static_cast<float>(m_nMax);
    // Holds the width within the picture even when the value limit is off. A full width of 200
    // with 20 of 50 gives 80.
    if (w > m_fFullWidth) w = m_fFullWidth;
    return w < 0 ? 0 : w;
}

float CProcess::GetCurValueHeight() const {
    return m_pBar ? m_pBar->getContentSize().height : 0;
}

void CProcess::Crop() {
    if (!m_pBar) return;
    eng::Rect rect = m_fullRect;
    // Applied as a ratio, so the texture rectangle need not be as wide as the content size: 80 of
    // 200 keeps 0.4 of it.
    rect.size.width = m_fullRect.size.width * (m_fFullWidth > 0 ? GetCurValueWidth(false) / m_fFullWidth : 1);
    m_pBar->setTextureRect(rect);
}

std::string CProcess::FormatValue(float value) {
    char text[48];
    // Clamped first: a float beyond the int range has no int value.
    const double clamped = std::fmax(-2147483648.0, std::fmin(2147483647.0, static_cast<double>(value)));
    // NaN needs its own test, since fmin returns the other operand and the clamp would turn it
    // into 2147483647.
    const int whole = std::isnan(value) ? 0 : static_cast<int>(clamped);
    // Fractions are dropped first. 9999 stays "9999", 20000 becomes "2万" and 12345 becomes
    // "1.23万"; negative values are written out in full.
    if (whole < 10000)
        std::snprintf(text, sizeof text, "%d", whole);
    else if (whole % 10000 == 0)
        std::snprintf(text, sizeof text, "%d万", whole / 10000);
    else
        std::snprintf(text, sizeof text, "%.2f万", whole / 10000.0);
    return text;
}

void CProcess::UpdateFont() {
    if (!m_pText) return;
    // Takes the shown value, not the target, so the number counts along with an animated bar.
    m_pText->setString(FormatValue(m_fShown) + " / " + FormatValue(static_cast<float>(m_nMax)));
    m_pText->setVisible(true);
}

// Like the two position setters below, has no effect on a bar built with font size 0.
void CProcess::SetTextColor(const eng::Color3B& color) {
    if (m_pText) m_pText->setColor(color);
}

void CProcess::SetTextPosX(int x) {
    if (m_pText) m_pText->setPositionX(static_cast<float>(x));
}

void CProcess::SetTextPosY(int y) {
    if (m_pText) m_pText->setPositionY(static_cast<float>(y));
}
