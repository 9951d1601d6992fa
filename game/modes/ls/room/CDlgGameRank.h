// The ranking of the match being played, opened at the table: its users and its clubs live, the time left
// and the tip of a ranked player's coach.
#pragma once

#include <vector>

#include "game/modes/ls/core/LSRecords.h"
#include "game/modes/ls/table/TableParts.h"
#include "game/ui/CDlgBaseRank.h"

class CSprCoachTip;

namespace GameLS {

class CDlgGameRank : public CDlgBaseRank, public ILeagueRankDialog {
public:
    enum { kTagEndTime = 3000, kTagCoachTip = 3001 };
    enum Tab { kTabUser, kTabClub };
    static constexpr int kEndTimeFont = 24;
    static constexpr float kHeadScale = 0.46f;
    // Columns on a kDesignWidth-wide row (RankRows.h).
    static constexpr float kRankX = 76, kNickX = 260, kUserClubX = 508, kScoreX = 726, kHeadX = 902;
    static constexpr float kClubNameX = 314, kClubX = 596, kPointsX = 882;

    static CDlgGameRank* create();
    bool init() override;

    // At most kMaxRankRows rows each; until a list's first reply (and after a tab change) it has none.
    void UpdateUserRank(const tagGAME_USER_RANK* rows, int n) override;
    void UpdateClubRank(const tagGAME_CLUB_RANK* rows, int n) override;
    void UpdateCoachTip(const tagCOACH_INFO* coach) override;
    void SetRewardSec(float seconds) override;
    void ShowCoachTip(bool show, int row);

    void Reset() override;
    void OnBtnTypeSelect(eng::Ref* sender) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) override;
    void tableCellHighlight(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellUnhighlight(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellTouched(MyTableView* table, MyTableViewCell* cell) override;

    Tab GetTab();
    // -1 before a reply.
    int GetUserCount() const { return m_nUsers; }
    int GetClubCount() const { return m_nClubs; }
    CSprCoachTip* GetCoachTip();

    using CDlgBaseRank::init;
    using CDlgBaseRank::tableCellAtIndex;

private:
    std::vector<tagGAME_USER_RANK> m_users;
    std::vector<tagGAME_CLUB_RANK> m_clubs;
    int m_nUsers = -1;
    int m_nClubs = -1;
    float m_fFit = 1;
};

}  // namespace GameLS
