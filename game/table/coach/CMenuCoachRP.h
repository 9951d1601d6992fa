// The own coach's head with its luck meter: a ring that fills around the frame with a point running
// at its end, and four fires while the luck is full.
#pragma once

#include "game/table/coach/CMenuCoach.h"

namespace eng {
class ProgressTimer;
class Sprite;
}  // namespace eng

class CMenuCoachRP : public CMenuCoach {
public:
    enum { kTagFire0 = 3000, kFires = 4 };
    // The meter moves this many percent per second when animated.
    static constexpr float kSpeed = 100;

    static CMenuCoachRP* create(const tagCOACH_INFO* coach, eng::Ref* target, eng::SEL_MenuHandler down,
                                eng::SEL_MenuHandler up = nullptr);
    ~CMenuCoachRP() override;

    void update(float dt) override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void SetCoachInfo(const tagCOACH_INFO* coach) override;

    // A maximum below 1 leaves nothing to fill: the meter stays empty and never burns.
    void setMaxRP(int max);
    // Clamped to 0..maximum; without animate the meter lands on the value at once.
    void setCurRP(int value, bool animate);

    int getMaxRP() const { return m_nMaxRP; }
    int getCurRP() const { return m_nCurRP; }
    bool IsAnimating() const { return m_bAnimating; }
    eng::ProgressTimer* GetTimer() const { return m_pTimer; }
    eng::Sprite* GetPoint() const { return m_pPoint; }

protected:
    CMenuCoachRP() = default;
    void tint(unsigned char grey);
    void addFires();
    void removeFires();

    int m_nMaxRP = 100;
    int m_nCurRP = 0;
    bool m_bAnimating = false;
    eng::ProgressTimer* m_pTimer = nullptr;
    eng::Sprite* m_pPoint = nullptr;
};
