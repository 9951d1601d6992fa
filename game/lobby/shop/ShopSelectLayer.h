// The mall's entry: four big buttons that open the gold shop, the recharge screen, the medal shop
// and the coach shop over it, with the wealth bar below.
#pragma once

#include "game/lobby/shop/ShopFrame.h"
#include "game/ui/BaseLayer.h"

class ShopSelectLayer : public BaseLayer {
public:
    enum {
        kTagBackground = shopframe::kTagBackground,
        kTagBackdrop = shopframe::kTagBackdrop,
        kTagTop = shopframe::kTagTop,
        kTagTitle = shopframe::kTagTitle,
        kTagClose = shopframe::kTagClose,
        kTagBottom,
        kTagGold,
        kTagDiamond,
        kTagMedal,
        kTagCoach,
    };
    static constexpr float kDesignWidth = 1280;

    static ShopSelectLayer* create();
    bool init() override;

    void OnBtnBuyGold(eng::Ref* sender);
    void OnBtnBuyDiamond(eng::Ref* sender);
    void OnBtnBuyMedal(eng::Ref* sender);
    void OnBtnBuyCoach(eng::Ref* sender);
    void onClose(eng::Ref* sender);

    // The buttons' scale: the visible width over the design width.
    static float buttonScale(float visibleWidth) { return (visibleWidth / 2) / (kDesignWidth / 2); }

    using BaseLayer::init;

protected:
    void stack(BaseLayer* layer);
};
