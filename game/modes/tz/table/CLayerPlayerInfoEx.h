// The Challenge table's own player bar: the shared bar with the challenge's bout counter, the level's
// three stars and the star tip while the bar's left part is touched.
#pragma once

#include "game/modes/tz/core/TZRecords.h"
#include "game/modes/tz/table/TableParts.h"
#include "game/table/coach/CLayerPlayerInfo.h"

class CSprNumber;

namespace GameTZ {

class CLayerPlayerInfoEx : public CLayerPlayerInfo, public IChallengePlayerBar {
public:
    // Children: the bout number, the three stars, the star tip.
    enum { kTagBout = 3000, kTagStar0 = 3001, kTagStarTip = 3005 };
    static constexpr int kStars = 3;
    // Design x of the pieces (times the horizontal design scale), all at half the bar's height.
    static constexpr float kBoutX = kCounterX, kBoutNumberGap = 60;
    static constexpr float kStarX[kStars] = {480, 524, 568};
    static constexpr float kTipX = 216;
    static constexpr float kStarGrowSeconds = 0.4f, kStarSettleSeconds = 0.1f, kStarShrinkSeconds = 0.3f;
    static constexpr float kStarOvershoot = 1.3f;

    // The scene is not retained.
    static CLayerPlayerInfoEx* create(enGAME_TYPE type, BaseScene* scene);
    CLayerPlayerInfoEx(enGAME_TYPE type, BaseScene* scene);
    bool init() override;

    // "bout+count" on the bar.
    void UpdateBout(int bout, int count) override;
    // Keeps both records and shows as many stars as the player meets of the level's marks: new ones grow
    // in, lost ones shrink away.
    void UpdateStar(const tagPLAYER_INFO* player, const tagLEVEL_INFO* level) override;

    void ShowTip() override;
    void HideTip() override;

    int GetStarsShown() const { return m_nStars; }
    CSprNumber* GetBoutNumber();
    eng::Node* GetStar(int i);

    using CLayerPlayerInfo::init;

protected:
    // The star tip for the kept level, made on its first showing, and its filling with the kept player
    // record at every showing.
    virtual eng::Node* CreateStarTip(const tagLEVEL_INFO& level);
    virtual void FillStarTip(eng::Node* tip, const tagPLAYER_INFO& player);

private:
    tagPLAYER_INFO m_tPlayer{};
    tagLEVEL_INFO m_tLevel{};
    int m_nStars = 0;
};

}  // namespace GameTZ
