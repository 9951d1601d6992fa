// The tip of a player in a match's result ranking: nickname, club, the award and the coach.
#pragma once

#include "engine/scene/Node.h"
#include "game/rules/CoachInfo.h"

namespace GameLS {

class CMatchUserRankTip : public eng::Node {
public:
    enum { kTagNickName = 3000, kTagClub = 3001, kTagReward = 3002, kTagCoach = 3003 };
    static constexpr float kWidth = 554, kHeight = 320;
    static constexpr int kFont = 26;
    static constexpr int kAmounts = 8;  // the shared reward layout's kinds

    // The nickname is UTF-8; amounts holds kAmounts entries. Null when init fails.
    static CMatchUserRankTip* create(const char* nickname, int clubId, const int* amounts);
    virtual bool init();
    void UpdatePlayerInfo(const char* nickname, int clubId, const int* amounts);
    // The coach shown, replacing the one before.
    void UpdateCoachInfo(const tagCOACH_INFO* coach);

    using eng::Node::init;
};

}  // namespace GameLS
