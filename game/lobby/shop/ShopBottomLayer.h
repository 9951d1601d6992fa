// The wealth bar under the shop and recharge screens: the user's diamonds, medals and gold, redrawn
// at every wealth broadcast while the bar is on screen.
#pragma once

#include "engine/scene/Layer.h"

class NumberLabel;

class ShopBottomLayer : public eng::Layer {
public:
    enum { kTagBar = 1, kTagDiamondBox, kTagMedalBox, kTagGoldBox };
    static constexpr float kBoxWidth = 200;
    static constexpr float kBoxHeight = 50;
    static constexpr float kBoxLift = 10;
    static constexpr float kSideBoxOffset = 200;
    static constexpr float kCounterGap = 30;

    static ShopBottomLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void OB_UpdateWealth(eng::Ref* sender);

    NumberLabel* getDiamond() const { return m_pDiamond; }
    NumberLabel* getGold() const { return m_pGold; }
    NumberLabel* getMedal() const { return m_pMedal; }

protected:
    // A box with its icon on its right edge and its counter left of the icon; answers the counter.
    NumberLabel* addBox(int tag, eng::Point anchor, eng::Point at, const char* icon);

    NumberLabel* m_pDiamond = nullptr;
    NumberLabel* m_pGold = nullptr;
    NumberLabel* m_pMedal = nullptr;
};
