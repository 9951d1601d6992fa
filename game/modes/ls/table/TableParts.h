// What the League table needs of its player bar and of its in-match ranking, as small interfaces, and the
// factory functions that make them, so that the table's sources need none of their headers.
#pragma once

#include "game/modes/ls/core/LSRecords.h"

class BaseScene;
class CLayerPlayerInfo;
class CTopLayer;

namespace GameLS {

// The League's player bar: the games of the match and the club standing of the live rank.
class ILeaguePlayerBar {
public:
    virtual ~ILeaguePlayerBar() = default;
    virtual void UpdateBout(int played, int won) = 0;
    // The club title's reward row: the last of the match's group of kind kRewardClubTitle (zero without).
    virtual void UpdateUserRank(int clubId, const tagMATCH_INFO* match, const tagS_GET_USER_RANK* rank,
                                const tagREWARD_ITEM& titleReward) = 0;
};

// The in-match ranking (its tabs ask the table, its parent, through ILeagueTableDialogHost).
class ILeagueRankDialog {
public:
    virtual ~ILeagueRankDialog() = default;
    virtual void UpdateUserRank(const tagGAME_USER_RANK* rows, int n) = 0;
    virtual void UpdateClubRank(const tagGAME_CLUB_RANK* rows, int n) = 0;
    virtual void UpdateCoachTip(const tagCOACH_INFO* coach) = 0;
    // Seconds until the match ends.
    virtual void SetRewardSec(float seconds) = 0;
};

namespace parts {

// New autoreleased objects, or null for none.
CLayerPlayerInfo* MakePlayerBar(BaseScene* scene);
CTopLayer* MakeRankDialog();
// The match-end reward (tag 3001), filled from the reward for the table.
CTopLayer* MakeRewardDialog(const tagLS_RANK_REWARD* reward);

}  // namespace parts

}  // namespace GameLS
