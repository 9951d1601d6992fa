// The table's progress bar: a bar picture cropped to a value's share of a maximum, with an animated fill.
#pragma once

#include <string>

#include "engine/base/Callbacks.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
class LabelTTF;
}  // namespace eng

class CProcess : public eng::Node {
public:
    enum { kTagBar = 2000, kTagText = 2001 };

    // Empty background: none. fontSize 0: no text. Null when the bar picture is missing.
    static CProcess* create(const char* bar, const char* background, int barX, int fontSize);
    static CProcess* createWithSpriteFrameName(const char* bar, const char* background, int barX,
                                               int fontSize);

    void update(float dt) override;
    virtual bool init(bool frames, const char* bar, const char* background, int barX, int fontSize);
    virtual void UpdateFont();
    virtual void SetValueLimit(bool limit) { m_bLimit = limit; }
    // Seconds for a change of one whole maximum.
    virtual void SetTotalSec(float seconds) { m_fTotalSec = seconds > 0 ? seconds : 1; }
    // Redraws the current value for the new maximum at once (no animation, no callback); before
    // the first value it only stores the maximum.
    virtual void SetMaxValue(int max);
    // False when value is already the target (the earlier callback stays).
    virtual bool SetProcessValue(int value, bool animate, eng::Ref* target = nullptr,
                                 eng::SEL_CallFuncN handler = nullptr);
    virtual void SetTextColor(const eng::Color3B& color);
    virtual void SetTextPosX(int x);
    virtual void SetTextPosY(int y);
    virtual int GetProcessValue() const { return m_nTarget; }
    virtual int GetMaxValue() const { return m_nMax; }
    virtual float GetCurValueWidth(bool ofTarget) const;
    virtual float GetCurValueHeight() const;

    float GetShownValue() const { return m_fShown; }
    // "%d", "%d万" or "%.2f万" as the text writes a value.
    static std::string FormatValue(float value);

protected:
    CProcess() = default;
    void ApplyLimit();
    void Crop();

    bool m_bLimit = true;
    bool m_bValueSet = false;  // a value has been given since the bar was built
    int m_nTarget = -1;
    int m_nMax = 1;
    float m_fShown = -1;
    float m_fFullWidth = 0;
    float m_fTotalSec = 1;
    eng::Callback<eng::SEL_CallFuncN> m_done;
    eng::Sprite* m_pBar = nullptr;
    eng::LabelTTF* m_pText = nullptr;
    eng::Rect m_fullRect;
};
