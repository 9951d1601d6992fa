// The information of one match, opened from its card: the reward table, and once the match is over its
// club and user result rankings, with a tip for rewards beyond the badges and one for a ranked player.
#pragma once

#include <string>
#include <vector>

#include "game/modes/ls/core/LSRecords.h"
#include "game/ui/CDlgBaseRank.h"

namespace GameLS {

class CMatchUserRankTip;
class CRewardTip;

class CDlgMatchInfo : public CDlgBaseRank {
public:
    enum { kTagUserTip = 3001, kTagRewardTip = 3002 };
    // The reward rows a dialog keeps: a group's 100 rank rewards and its base reward.
    static constexpr int kMaxRewards = kMaxRewardRows + 1;
    static constexpr float kRewardLeft = 46, kRewardsGap = 240, kRewardsScale = 0.75f;
    static constexpr int kRewardFont = 22, kLineFont = 28, kRewardColumns = 5;
    static constexpr float kHeadScale = 0.46f;
    // The row's columns on a kDesignWidth-wide row (RankRows.h).
    static constexpr float kRankX = 76, kClubNameX = 282, kMembersX = 508, kJoinsX = 714, kPointsX = 916;
    static constexpr float kNickX = 260, kUserClubX = 508, kScoreX = 726, kHeadX = 902;

    // nickname: the player's (UTF-8), to find the own row. The match and the rows are copied.
    static CDlgMatchInfo* create(const char* nickname, const tagMATCH_INFO* match, const tagREWARD_ITEM* rows,
                                 int count);
    virtual bool init(const char* nickname, const tagMATCH_INFO* match, const tagREWARD_ITEM* rows,
                      int count);

    // The result rankings (the own club first when the room lists it so); at most kMaxRankRows each.
    void UpdateMatchClubRank(const tagMATCH_CLUB_RANK* rows, int n);
    void UpdateMatchUserRank(const tagMATCH_USER_RANK* rows, int n);
    // The whole coach of the open user tip.
    void UpdateMatchUserRankTip(const tagCOACH_INFO* coach);
    void ShowUserRankTip(bool show, int row);
    void ShowRewardTip(bool show, int row);

    void Reset() override;
    void OnBtnTypeSelect(eng::Ref* sender) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) override;
    void tableCellHighlight(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellUnhighlight(MyTableView* table, MyTableViewCell* cell) override;
    void tableCellTouched(MyTableView* table, MyTableViewCell* cell) override;

    // The tabs in order: club, user, reward once the match is over; the reward tab alone before.
    enum Tab { kTabClub, kTabUser, kTabReward };
    Tab GetTab();
    const tagMATCH_INFO& GetMatchInfo() const { return m_match; }
    int GetRewardCount() const { return static_cast<int>(m_rewards.size()); }
    int GetClubCount() const { return static_cast<int>(m_clubs.size()); }
    int GetUserCount() const { return static_cast<int>(m_users.size()); }
    // The label of reward row i: "第n名" or "第a-b名", "基础奖" for the base reward.
    std::string RewardLabel(int i) const;

    using CDlgBaseRank::init;
    using CDlgBaseRank::tableCellAtIndex;

private:
    bool Over() const { return m_match.Status == 3; }
    void rewardRow(MyTableViewCell* cell, eng::Size size, int i);
    void clubRow(MyTableViewCell* cell, eng::Size size, int i);
    void userRow(MyTableViewCell* cell, eng::Size size, int i);

    std::string m_nickname;
    tagMATCH_INFO m_match{};
    std::vector<tagREWARD_ITEM> m_rewards;
    std::vector<tagMATCH_CLUB_RANK> m_clubs;
    std::vector<tagMATCH_USER_RANK> m_users;
    float m_fFit = 1;
};

}  // namespace GameLS
