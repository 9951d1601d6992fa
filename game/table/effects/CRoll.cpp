// The luck-roll reel's lap arithmetic and its per-frame roll and slow-down.
#include "game/table/effects/CRoll.h"

#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/SpriteFrameCache.h"

namespace {
// Seconds per cell at full speed (4 cells a second).
constexpr float kCellTime = 0.25f;
// Cells before the target at which the slow-down starts: 7.5 while the speed falls from 4 to
// 1, then the last half cell at speed 1.
constexpr int kSlowCells = 8;
}  // namespace

CRoll* CRoll::create(const char* file, int cells) {
    CRoll* r = new CRoll();
    if (!r->init(file, cells)) {
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

CRoll* CRoll::createWithSpriteFrameName(const char* frame, int cells) {
    CRoll* r = new CRoll();
    if (!r->initWithSpriteFrameName(frame, cells)) {
        delete r;
        return nullptr;
    }
    r->autorelease();
    return r;
}

bool CRoll::init(const char* file, int cells) {
    if (!file || !*file) return false;
    eng::Texture2D* texture = eng::Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture || !initWithTexture(texture)) return false;
    return Setup(cells);
}

bool CRoll::initWithSpriteFrameName(const char* frame, int cells) {
    if (!frame || !*frame || !eng::Sprite::init()) return false;
    eng::SpriteFrame* f = eng::SpriteFrameCache::getInstance()->spriteFrameByName(frame);
    if (f) {
        if (!initWithSpriteFrame(f)) return false;
    } else {
        setDisplayFrameWithName(frame);  // the marked placeholder, so the table still rolls
    }
    return Setup(cells);
}

bool CRoll::Setup(int cells) {
    if (cells < 2) cells = 2;
    m_strip = getTextureRect();
    m_fCellHeight = std::floor(m_strip.size.height / static_cast<float>(cells));
    m_nTotalFrames = cells - 1;
    SetCurFrame(0, false);
    return true;
}

void CRoll::SetCallFunc(eng::Ref* target, eng::SEL_CallFuncN callback) {
    m_end = eng::Callback<eng::SEL_CallFuncN>(target, callback);
}

void CRoll::SetDelay(float startDelay, float rollTime, float endDelay) {
    m_fStartDelay = startDelay;
    m_fRollTime = rollTime;
    m_fEndDelay = endDelay;
}

void CRoll::Show(float y) {
    m_fY = y;
    setTextureRect(eng::Rect(m_strip.origin.x, m_strip.origin.y + y, m_strip.size.width, m_fCellHeight));
}

float CRoll::TargetY() const {
    return m_fCellHeight * static_cast<float>(m_nTotalFrames - m_nCurFrame);
}

void CRoll::Advance(float distance) {
    float y = m_fY - distance;
    const float lap = m_fCellHeight * static_cast<float>(m_nTotalFrames);
    if (y < 0 && lap > 0) {
        y = std::fmod(y, lap);
        if (y < 0) y += lap;
    }
    Show(y);
}

void CRoll::SetCurFrame(int frame, bool animate) {
    const int T = m_nTotalFrames;
    if (T <= 0) return;
    const int old = m_nCurFrame;
    // Taken into 0..T-1 also for a negative frame, which would otherwise index before the strip.
    m_nCurFrame = ((frame % T) + T) % T;
    unscheduleUpdate();
    m_bRolling = false;
    if (!animate) {
        Show(TargetY());
        return;
    }
    m_fSpeed = 4.0f;
    const int b = (((m_nCurFrame - kSlowCells) % T + T) % T - old + T) % T;
    // The first of b, b + T, b + 2T, ... cells whose time exceeds the roll time asked for; counted
    // in whole laps, so that a huge roll time cannot keep a loop going.
    const double lapTime = static_cast<double>(T) * kCellTime;
    double roll = static_cast<double>(b) * kCellTime;
    const double asked = std::isfinite(m_fRollTime) ? static_cast<double>(m_fRollTime) : 0;
    if (roll <= asked) roll += (std::floor((asked - roll) / lapTime) + 1) * lapTime;
    m_fRollTime = static_cast<float>(roll);
    m_bRolling = true;
    scheduleUpdate();
}

void CRoll::update(float dt) {
    if (!m_bRolling) return;
    dt *= m_fSpeedRate;
    if (m_fStartDelay > 0) {
        const float used = std::fmin(dt, m_fStartDelay);
        m_fStartDelay -= used;
        dt -= used;
        if (dt <= 0) return;
    }
    if (m_fRollTime > 0) {
        const float used = std::fmin(dt, m_fRollTime);
        Advance(m_fCellHeight * used * m_fSpeed);
        m_fRollTime -= used;
        dt -= used;
        if (m_fRollTime < 1e-6f) m_fRollTime = 0;
        if (dt <= 0) return;
    }
    const float target = TargetY();
    const float lap = m_fCellHeight * static_cast<float>(m_nTotalFrames);
    // The target of frame 0 is the strip's bottom cell, which shows the same as y = 0.
    auto arrived = [&] { return m_fY == target || (lap > 0 && m_fY == target - lap); };
    if (m_fSpeed > 1 || !arrived()) {
        const float step = m_fCellHeight * dt * (2 * m_fSpeed - dt) / 2;
        float left = lap > 0 ? std::fmod(m_fY - target + lap, lap) : 0;
        if (left < 0) left += lap;
        // Only the creep at speed 1 stops on the target; faster, the reel runs past it.
        if (m_fSpeed <= 1 && step >= left)
            Show(target);
        else
            Advance(step);
        m_fSpeed = std::fmax(1.0f, m_fSpeed - dt);
        if (!(m_fSpeed <= 1 && arrived())) return;
        dt = 0;
    }
    m_fEndDelay -= dt;
    if (m_fEndDelay > 0) return;
    m_fEndDelay = 0;
    unscheduleUpdate();
    m_bRolling = false;
    m_end(static_cast<eng::Node*>(this));
}
