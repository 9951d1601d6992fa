// The notice that the Challenge's ranking rewards are being paid: a modal tip counting down ten seconds.
#pragma once

#include "game/ui/CCommonTip.h"

namespace GameTZ {

class CRankTip : public CCommonTip {
public:
    static constexpr int kSeconds = 10;

    static CRankTip* create();
    bool init() override;
    // "挑战赛正在派奖中, 请稍后(n)..." with the seconds left.
    void UpdateTipInfo();
    // Once a second: one second less, until the count has passed 0.
    void UpdateLeftSec(float dt);

    int GetLeftSec() const { return m_nLeftSec; }

    using CCommonTip::init;

private:
    int m_nLeftSec = kSeconds;
};

}  // namespace GameTZ
