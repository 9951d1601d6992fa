// The Versus period ranking: the room's players by rank score, the room level's rank rewards on a side panel
// and the time to the period's end.
#pragma once

#include <vector>

#include "game/modes/cb/core/CBRecords.h"
#include "game/ui/CDlgBaseRank.h"

namespace GameCB {

class CDlgGameRank : public CDlgBaseRank {
public:
    // The end time, the reward panel, the reward labels (+ row) and their grids (+ row).
    enum { kTagEndTime = 3000, kTagPanel = 3001, kTagBandLabel0 = 3002, kTagBandGrid0 = 3103 };
    static constexpr int kMaxBands = 100;
    static constexpr float kViewWidth = 633, kViewHeight = 470, kPanelWidth = 398, kPanelGap = 10;
    static constexpr float kFrameInset = 30, kCloseClear = 60;
    static constexpr float kBandTop = 100, kBandStep = 50, kBandLeft = 30, kGridLeft = 130,
                           kGridScale = 0.75f;
    static constexpr float kRankX = 60, kNameX = 209, kClubX = 395, kScoreX = 556;
    static constexpr int kRowFont = 28, kBandFont = 22, kEndTimeFont = 24;
    static constexpr int kMedalRanks = 3;  // positions 0..2 have their medal picture

    static CDlgGameRank* create();
    bool init() override;

    // The rank rows (kind 16) of the room level's reward table, in their order; others are passed over.
    void SetRankReward(const tagREWARD_ITEM* rows, int n);
    // Appends the rows (at most kMaxRankRows in all) and refreshes the list.
    void SetGameRank(const tagRANK_INFO* rows, int n);
    // Negative seconds leave the last time shown.
    void SetRewardSec(int seconds);
    void Reset() override;

    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) override;

    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    int GetBandCount() const { return m_nBands; }
    eng::Node* GetPanel() { return getChildByTag(kTagPanel); }
    // 1 when the frame holds the list and the panel at their full widths, else how much both shrink.
    float GetFit() const { return m_fFit; }

    using CDlgBaseRank::init;
    using CDlgBaseRank::tableCellAtIndex;

private:
    std::vector<tagRANK_INFO> m_Rows;
    int m_nBands = 0;
    float m_fFit = 1;
};

}  // namespace GameCB
