// The ranking payment notice.
#include "game/modes/tz/room/CRankTip.h"

#include <cstdio>

namespace GameTZ {

// Shows a modal notice whose seconds are counted by its own timer, each tick lowering the count
// and rewriting the text.
CRankTip* CRankTip::create() {
    CRankTip* tip = new CRankTip();
    if (!tip->init()) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool CRankTip::init() {
    if (!CCommonTip::init(static_cast<float>(kSeconds), true, nullptr, nullptr)) return false;
    UpdateTipInfo();
    schedule(schedule_selector(CRankTip::UpdateLeftSec), 1.0f);
    return true;
}

void CRankTip::UpdateTipInfo() {
    char text[96];
    std::snprintf(text, sizeof text, "挑战赛正在派奖中, 请稍后(%d)...", m_nLeftSec);
    SetTipInfo(text);
}

void CRankTip::UpdateLeftSec(float) {
    --m_nLeftSec;
    // From 10, the tenth tick shows 0; the eleventh reaches -1, ends the timer and leaves the text
    // at 0.
    if (m_nLeftSec < 0) {
        unschedule(schedule_selector(CRankTip::UpdateLeftSec));
        return;
    }
    UpdateTipInfo();
}

}  // namespace GameTZ
