// The Challenge ranking: four period tabs, each with its rows, its reward bands on a side panel and a
// countdown to the payment of its rewards.
#pragma once

#include <vector>

#include "engine/base/Callbacks.h"
#include "game/modes/tz/core/TZRecords.h"
#include "game/modes/tz/table/TableParts.h"
#include "game/table/GameRecords.h"
#include "game/ui/CDlgBaseRank.h"

namespace GameTZ {

class CDlgGameRank : public CDlgBaseRank, public IChallengeRankDialog {
public:
    // The countdown, the band panel, the band labels (+ band) and the band grids (+ band).
    enum { kTagCountdown = 3000, kTagPanel = 3001, kTagBandLabel0 = 3002, kTagBandGrid0 = 3103 };
    static constexpr int kMaxBands = 100;
    static constexpr float kViewWidth = 633, kViewHeight = 470, kPanelWidth = 398, kPanelGap = 10;
    static constexpr float kFrameInset = 30, kCloseClear = 60;
    static constexpr float kBandTop = 100, kBandStep = 50, kBandLeft = 30, kGridLeft = 130;
    static constexpr float kGridScale = 0.75f;
    static constexpr float kRankX = 60, kNameX = 209, kClubX = 395, kScoreX = 556;
    static constexpr int kRowFont = 28, kBandFont = 22, kCountdownFont = 24;

    // Choosing a tab asks the target, through firstTabs for tabs 0 and 1 and lastTabs for 2 and 3, with
    // the tab as a float. The target is not retained; it opens the dialog and outlives it.
    static CDlgGameRank* create(eng::Ref* target, eng::SEL_SCHEDULE firstTabs, eng::SEL_SCHEDULE lastTabs);
    virtual bool init(eng::Ref* target, eng::SEL_SCHEDULE firstTabs, eng::SEL_SCHEDULE lastTabs);

    // Rows and bands of a tab that is not the chosen one are dropped.
    void SetGameRank(int tab, const tagRANK_INFO* rows, int n) override;
    void SetRankReward(int tab, const tagRANK_REWARD* bands, int n) override;
    // The four tabs' seconds until payment; the chosen tab's shows.
    void SetRewardSec(const int* seconds) override;
    void Reset() override;
    void OnBtnTypeSelect(eng::Ref* sender) override;

    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) override;

    int GetRowCount(int tab) const;
    eng::Node* GetPanel() { return getChildByTag(kTagPanel); }
    // 1 when the frame holds the list and the panel at their full widths, else how much both shrink.
    float GetFit() const { return m_fFit; }

    using CDlgBaseRank::init;
    using CDlgBaseRank::tableCellAtIndex;

private:
    float m_fFit = 1;
    eng::Ref* m_pTarget = nullptr;
    eng::SEL_SCHEDULE m_pfnFirstTabs = nullptr;
    eng::SEL_SCHEDULE m_pfnLastTabs = nullptr;
    std::vector<tagRANK_INFO> m_Rows[tz::kRankTabs];
};

}  // namespace GameTZ
