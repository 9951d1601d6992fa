// The legacy award panel that slides in when a ranking period is settled (the rank with its rewards, the
// regret that nothing was won, or too few players for awards), and one reward line of it. They are the
// Versus panel and line, filled from the legacy session's current room.
#pragma once

#include "game/legacy/core/CbRecords.h"
#include "game/modes/cb/dialogs/CGameReward.h"

class CbGameAwardItem : public GameCB::CGameRewardItem {
public:
    // Type 1 experience, 2 gold, 3 medals, any other diamonds; null when init fails.
    static CbGameAwardItem* create(int type, int count);
};

class CbGameAward : public GameCB::CGameReward {
public:
    // notEnough: too few players took part (init2); otherwise the award (init). Null when building fails.
    static CbGameAward* create(const ZP_CALC_REWARD& reward, bool notEnough);
    // The rank with its reward lines, or the regret when no rank or nothing was won.
    virtual bool init(const ZP_CALC_REWARD& reward);
    // With the current room's least number of players for awards.
    virtual bool init2();

    using GameCB::CGameReward::init;
    using GameCB::CGameReward::init2;
};
