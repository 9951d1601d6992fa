// The season dialog of the League room: the season's club and user rankings and its reward table, fetched
// through the room.
#pragma once

#include <string>
#include <vector>

#include "game/modes/ls/core/LSRecords.h"
#include "game/ui/CDlgBaseRank.h"

namespace GameLS {

class CDlgLeagueReward : public CDlgBaseRank {
public:
    enum Tab { kTabClub, kTabUser, kTabReward };
    static constexpr int kNumerals = 20;  // titles with a Chinese numeral; later ones with a figure
    static constexpr float kHeadScale = 0.32f, kRewardScale = 0.8f;
    static constexpr int kTitleFont = 32, kRewardColumns = 2;
    // Columns on a kDesignWidth-wide row (RankRows.h).
    static constexpr float kRankX = 76, kClubNameX = 284, kMembersX = 510, kJoinsX = 720, kPointsX = 914;
    static constexpr float kHeadRight = 220, kNickX = 340, kUserClubX = 540, kMatchesX = 730,
                           kUserPointsX = 900;
    static constexpr float kTitleX = 110, kRangeX = 280, kRewardX = 400;

    // nickname: the player's (UTF-8), to find the own row.
    static CDlgLeagueReward* create(const char* nickname);
    virtual bool init(const char* nickname);

    // At most kMaxRankRows club and user rows, kMaxRewardRows reward rows.
    void UpdateLeagueClubRank(const tagLEAGUE_CLUB_RANK* rows, int n);
    void UpdateLeagueUserRank(const tagLEAGUE_USER_RANK* rows, int n);
    void UpdateLeagueReward(const tagLEAGUE_REWARD* rows, int n);

    void Reset() override;
    void OnBtnTypeSelect(eng::Ref* sender) override;
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) override;

    Tab GetTab();
    int GetClubCount() const { return static_cast<int>(m_clubs.size()); }
    int GetUserCount() const { return static_cast<int>(m_users.size()); }
    int GetRewardCount() const { return static_cast<int>(m_rewards.size()); }
    // Reward row i's title and rank range.
    static std::string RewardTitle(int i);
    std::string RewardRange(int i) const;

    using CDlgBaseRank::init;
    using CDlgBaseRank::tableCellAtIndex;
    using CDlgBaseRank::tableCellSizeForIndex;

private:
    std::string m_nickname;
    std::vector<tagLEAGUE_CLUB_RANK> m_clubs;
    std::vector<tagLEAGUE_USER_RANK> m_users;
    std::vector<tagLEAGUE_REWARD> m_rewards;
    float m_fFit = 1;
};

}  // namespace GameLS
