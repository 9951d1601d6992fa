// The goods screen of one shop (gold, medals or coaches): the goods grid from the shop service,
// buying with a question and the day's limit, and the award pop-up after a purchase.
#pragma once

#include "game/lobby/shop/CShopItem.h"
#include "game/lobby/shop/ShopFrame.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/IGameDelegate.h"
#include "game/ui/widgets/MyScrollView.h"

namespace eng {
class Array;
class LayerColor;
}  // namespace eng
class ShopBottomLayer;

class ShopLayer : public BaseLayer, public MyScrollViewDelegate, public CShopItemListener {
public:
    enum {
        kTagBackground = shopframe::kTagBackground,
        kTagBackdrop = shopframe::kTagBackdrop,
        kTagTop = shopframe::kTagTop,
        kTagTitle = shopframe::kTagTitle,
        kTagClose = shopframe::kTagClose,
        kTagBottom,
        kTagScroll,
    };
    // The goods PropTypes this screen reads.
    enum { kPropGold = 1, kPropCoach = 3, kPropMedal = 4 };
    static constexpr float kListDelay = 0.11f;
    static constexpr float kWaitDelay = 0.1f;
    static constexpr float kWaitTimeout = 15;
    static constexpr float kToastSeconds = 2;

    static ShopLayer* create(enSHOP_TYPE kind);
    explicit ShopLayer(enSHOP_TYPE kind);
    ~ShopLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void setTouchPriority(int priority) override;

    void getShopListCallback(eng::Ref* object);
    void buyShopCallback(eng::Ref* object);
    void buyCoachSuccessCallback(eng::Ref* object);

    void ShopItemListener_OnBuy(CShopInfo* goods) override;
    void buySure(eng::Ref* sender, unsigned int how);
    void buyCancel(eng::Ref* sender, unsigned int how);
    void onClose(eng::Ref* sender);
    void MyInitLoad(float dt);

    void endScrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidZoom(MyScrollView*) override {}

    enSHOP_TYPE getShopType() const { return m_nShopType; }
    MyScrollView* getScrollView() const { return m_pScrollView; }
    eng::Node* getContainer() const { return m_pContainer; }
    eng::Array* getShopList() const { return m_pShopList; }
    float getRowHeight() const { return m_fRowHeight; }

    using BaseLayer::init;

protected:
    void buildFrame();
    // Lays the grid out afresh from the goods held.
    void bindShopList();

    float m_fGridWidth = 0;
    float m_fCellWidth = 0;
    float m_fRowHeight = 0;
    enSHOP_TYPE m_nShopType;
    eng::LayerColor* m_pContainer = nullptr;
    MyScrollView* m_pScrollView = nullptr;
    eng::Array* m_pShopList = nullptr;  // retained
    CShopInfo* m_pBuyInfo = nullptr;    // one of the goods held
};
