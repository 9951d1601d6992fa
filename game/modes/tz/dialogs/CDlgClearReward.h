// The reward of a cleared level: the three star conditions counted up to their marks, the stars lit one
// after another, and the claim of the two reward blocks.
#pragma once

#include "game/modes/tz/core/ChallengeRules.h"
#include "game/modes/tz/core/TZRecords.h"
#include "game/ui/BaseLayer.h"

class CTopLayer;

namespace GameTZ {

class CDlgClearReward : public BaseLayer {
public:
    enum {
        kTagBack = 3000,
        kTagClaim = 3001,
        kTagStarLeft = 3002,  // the three places of the stars won, left, middle, right
        kTagStarMiddle = 3003,
        kTagStarRight = 3004,
        kTagRow0 = 3005,  // + 2 x row: the row's value label; + 1: its lit star
        kTagBlock0 = 3011,
        kTagBlock1 = 3012,
        kTagStarWon0 = 3013,     // + k: the k-th star won, over its place
        kTagBlockTitle0 = 3016,  // + block
    };
    // The dialog's tag on the table.
    static constexpr int kTableTag = 3003;
    static constexpr float kCloseDelay = 1.5f, kCollectSeconds = 0.35f;
    // Rows: the rank score, the stamina and the best win streak at clearing.
    static constexpr int kRows = 3;

    static CDlgClearReward* create();
    // What the table does to show the reward: every layer over it closes, then the dialog opens with the
    // records (copied) and starts counting. Null when a record is missing or the dialog cannot be built.
    static CDlgClearReward* Show(CTopLayer* table, const tagPLAYER_INFO* player, const tagLEVEL_INFO* level,
                                 const tagCLEAR_REWARD* reward);
    // The one open on the table, for the claim's answer.
    static CDlgClearReward* Find(CTopLayer* table);
    ~CDlgClearReward() override;
    bool init() override;

    // Keeps the reward, sets the three counters from zero and lays out the two reward blocks; the claim
    // button is enabled and the counting starts.
    void SetClearReward(const tagPLAYER_INFO* player, const tagLEVEL_INFO* level,
                        const tagCLEAR_REWARD* reward);
    // The counters advance; rows that reach their marks light their stars.
    void update(float dt) override;
    // The table claims the stored reward.
    void OnBtnGetReward(eng::Ref* sender);
    // The claim was answered (the table has applied the new wealth): the blocks fly to the wealth, the
    // claim button stays disabled and the dialog closes a moment later.
    void RES_GetClearReward();
    void OnTimeClose(float dt);

    const tagValue& GetValue(int row) const { return m_values[row]; }
    // Rows that have reached their marks.
    int GetReachedCount() const;
    const tagCLEAR_REWARD& GetReward() const { return m_reward; }
    bool IsCounting() const { return m_bCounting; }

    using BaseLayer::init;

private:
    void ShowRow(int row);

    tagCLEAR_REWARD m_reward{};
    tagValue m_values[kRows];
    bool m_bCounting = false;
    bool m_bClaimed = false;
    bool m_bLoadedSheet = false;  // the sheet was loaded for this dialog: it goes with it
};

}  // namespace GameTZ
