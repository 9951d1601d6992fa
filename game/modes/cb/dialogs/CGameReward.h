// The Versus award panel that slides in when a period's awards are settled (or when the period had too few
// players for any), and one line of it: an icon and its amount.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "game/modes/cb/core/CBRecords.h"

namespace GameCB {

// One reward line: the icon at the origin and "X%d" beside it.
class CGameRewardItem : public eng::Sprite {
public:
    enum Type { kExp = 1, kGold = 2, kMedal = 3, kDiamond = 4 };  // any other type is diamonds
    enum { kTagIcon = 3000, kTagAmount = 3001 };
    static constexpr float kExpScale = 0.7f, kIconScale = 0.9f, kGap = 5;
    static constexpr int kFont = 26;

    static CGameRewardItem* create(int type, int amount);
    bool init(int type, int amount);

    using eng::Sprite::init;
};

class CGameReward : public eng::Sprite {
public:
    enum {
        kTagBack = 3000,
        kTagTitle = 3001,
        kTagRank = 3002,
        kTagLine = 3003,
        kTagCaption = 3004,
        kTagItem0 = 3010,  // + line from the bottom
        kTagText0 = 3020
    };  // + line from the top, of the panels without a reward
    static constexpr float kWidth = 515, kFontScale = 0.9f;
    static constexpr float kTextX = 20, kItemX = 140, kStep = 40, kRankX = 192.5f, kLineX = 30,
                           kCaptionX = 60;
    static constexpr int kCaptionFont = 28;

    // The not-enough panel when notEnough is set, else the award's; null when the build fails. The
    // records are read, not kept.
    static CGameReward* create(const tagCALC_REWARD* award, const tagROOM_INFO* room, bool notEnough);
    // The award's lines under its rank, or the consolation when it holds no rank or nothing to give.
    bool init(const tagCALC_REWARD* award, const tagROOM_INFO* room);
    // Too few players in the period: no awards.
    bool init2(const tagROOM_INFO* room);

    // The lines shown, from the bottom: 0 for a panel without a reward.
    int GetLineCount() const { return m_nLines; }

    using eng::Sprite::init;

private:
    bool start();
    void text(const std::string& s, const eng::Point& at, int tag, const eng::Point& anchor);
    void finish(float height);

    int m_nLines = 0;
};

}  // namespace GameCB
