// The tip of the League player bar that explains the player's club title: his rank inside the club and
// what his games are worth to it, or how many games are left before he is ranked.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/scene/Node.h"
#include "game/modes/ls/core/LSRecords.h"

namespace GameLS {

class CLayerPlayerInfoEx;

class CSprClubTitleTip : public eng::Node {
public:
    enum { kTagBack = 3000, kTagText = 3001 };
    static constexpr float kWidth = 534, kHeight = 140, kTextLeft = 30, kTextDown = 15;
    static constexpr float kUnrankedScaleX = 0.5f, kUnrankedScaleY = 0.7f;
    static constexpr int kFont = 26, kTipFont = 22;

    static CSprClubTitleTip* create();
    bool init() override;

    // "【王牌】" ... "【替补】" for titles 1..5, "【---】" for any other; and their colours.
    static std::string GetClubTitle(int title);
    static eng::Color3B GetClubTitleColor(int title);
    // The line under a title, "" for none; title 5's names the rank bound of the club-title reward row.
    static std::string GetClubTitleTip(int title, const tagREWARD_ITEM* titleReward);

    // The text from the bar's match, games played, live rank and club-title reward.
    void UpdateClubTitle(const CLayerPlayerInfoEx* bar);
    void UpdateClubTitle(int clubId, const tagMATCH_INFO& match, int played, const tagS_GET_USER_RANK& rank,
                         const tagREWARD_ITEM& titleReward);

    using eng::Node::init;
};

}  // namespace GameLS
