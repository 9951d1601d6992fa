// The hall's fold-out tool bar: daily sign-in, settings, redeem code, help and about, each handed to
// the hall; the sign-in badge.
#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/CMenuLayer.h"

namespace eng {
class Sprite;
}

class CToolBar : public CMenuLayer {
public:
    enum { kTagSigninBadge = 2012 };

    static CToolBar* create();
    bool init() override;

    // The red dot of the hall and the bar: "all_tipe.png" at half size, pulsing forever.
    static eng::Sprite* makeBadge();

    // The sign-in badge shows while a sign-in is pending, never twice.
    void updateTip();

    void menuSign(eng::Ref* sender);
    void menuSetting(eng::Ref* sender);
    void menuCode(eng::Ref* sender);
    void menuHelp(eng::Ref* sender);
    void menuAbout(eng::Ref* sender);

    eng::Point getSignPosition() const { return m_tSign; }

    using CMenuLayer::init;

protected:
    eng::Point m_tSign;
};
