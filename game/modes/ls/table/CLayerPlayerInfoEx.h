// The League table's own player bar: the shared bar with the club title, the games played and won in the
// match, and the club-title tip while the bar's left part is touched.
#pragma once

#include "game/modes/ls/core/LSRecords.h"
#include "game/modes/ls/table/TableParts.h"
#include "game/table/coach/CLayerPlayerInfo.h"

class CSprNumber;

namespace GameLS {

class CSprClubTitleTip;

class CLayerPlayerInfoEx : public CLayerPlayerInfo, public ILeaguePlayerBar {
public:
    enum { kTagPlayed = 3000, kTagWon = 3001, kTagClubTitle = 3002, kTagTitleTip = 3003 };
    // Design x of the pieces (times the horizontal design scale), at half the bar's height.
    static constexpr float kPlayedX = 280, kWonX = 480, kNumberGap = 90, kNumberScale = 0.88f;
    static constexpr float kTitleInset = 4, kTipX = 216;

    // The scene is not retained.
    static CLayerPlayerInfoEx* create(enGAME_TYPE type, BaseScene* scene);
    CLayerPlayerInfoEx(enGAME_TYPE type, BaseScene* scene);
    bool init() override;

    void UpdateBout(int played, int won) override;
    // Keeps the four; the club title's picture, and the tip again when it shows.
    void UpdateUserRank(int clubId, const tagMATCH_INFO* match, const tagS_GET_USER_RANK* rank,
                        const tagREWARD_ITEM& titleReward) override;
    void ShowTip() override;
    void HideTip() override;

    int GetClubID() const { return m_nClubID; }
    int GetPlayed() const { return m_nPlayed; }
    const tagMATCH_INFO& GetMatchInfo() const { return m_match; }
    const tagS_GET_USER_RANK& GetUserRank() const { return m_rank; }
    const tagREWARD_ITEM& GetTitleReward() const { return m_titleReward; }
    CSprNumber* GetNumber(int tag);
    CSprClubTitleTip* GetTitleTip();

    using CLayerPlayerInfo::init;

private:
    tagMATCH_INFO m_match{};
    int m_nClubID = 0;
    int m_nPlayed = 0;
    tagS_GET_USER_RANK m_rank{};
    tagREWARD_ITEM m_titleReward{};
};

}  // namespace GameLS
