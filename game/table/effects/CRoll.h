// The luck-roll reel: a vertical strip of equal cells scrolled through the sprite's texture
// rectangle, rolling at full speed and then slowing down onto the asked frame.
#pragma once

#include "engine/base/Callbacks.h"
#include "engine/scene/Sprite.h"

class CRoll : public eng::Sprite {
public:
    // The strip's top cell repeats its bottom one, so `cells` pictures show cells - 1 frames.
    // Cells below 2 count as 2. Null when the file cannot be read; a missing frame rolls the
    // placeholder picture.
    static CRoll* create(const char* file, int cells);
    static CRoll* createWithSpriteFrameName(const char* frame, int cells);

    virtual bool init(const char* file, int cells);
    virtual bool initWithSpriteFrameName(const char* frame, int cells);
    void update(float dt) override;

    // Called with the reel once an animated roll has stopped and the end delay is over.
    void SetCallFunc(eng::Ref* target, eng::SEL_CallFuncN callback);
    // Game seconds per real second.
    void SetSpeedRate(float rate) { m_fSpeedRate = rate; }
    // rollTime is the least time at full speed; the roll lasts the next whole lap position after it.
    void SetDelay(float startDelay, float rollTime, float endDelay);
    // Any integer is taken modulo the frame count.
    void SetCurFrame(int frame, bool animate);
    int GetCurFrame() const { return m_nCurFrame; }
    int GetTotalFrames() const { return m_nTotalFrames; }

    // What the reel is doing, for the table and its tests.
    bool IsRolling() const { return m_bRolling; }
    float GetSpeed() const { return m_fSpeed; }
    float GetRollTime() const { return m_fRollTime; }
    float GetCellHeight() const { return m_fCellHeight; }
    // Offset of the shown cell's top edge in the strip, in points.
    float GetShownY() const { return m_fY; }

    using eng::Sprite::init;

protected:
    CRoll() = default;
    bool Setup(int cells);
    void Show(float y);
    // Moves the strip down by `distance` points, wrapping round the lap.
    void Advance(float distance);
    float TargetY() const;

    int m_nCurFrame = 0;
    int m_nTotalFrames = 0;
    float m_fSpeed = 4.0f;
    float m_fSpeedRate = 1.0f;
    float m_fStartDelay = 0, m_fRollTime = 0, m_fEndDelay = 0;
    eng::Callback<eng::SEL_CallFuncN> m_end;

    eng::Rect m_strip;  // the whole strip in the texture, points
    float m_fCellHeight = 0;
    float m_fY = 0;
    bool m_bRolling = false;
};
