// The payload of "BaseScene::showAwardReceive": the rewards that the mail, sign-in, shop and
// daily-task screens hand to the scene's reward pop-ups.
#pragma once

#include <cstring>

#include "engine/base/Ref.h"
#include "game/rules/CoachInfo.h"

class AwardReceiveActionInfo : public eng::Ref {
public:
    static AwardReceiveActionInfo* create() { return eng::createAutoreleased<AwardReceiveActionInfo>(); }
    bool init() {
        std::memset(&Coach, 0, sizeof(Coach));
        return true;
    }

    int Diamond = 0;
    int Medal = 0;
    int Gold = 0;
    int Price = 0;  // worth
    int Exp = 0;
    tagCOACH_INFO Coach;  // zero-filled when no coach is given
};
