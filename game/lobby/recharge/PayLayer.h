// The recharge screen: the shop's nine diamond packages in a grid of shop cells; choosing one opens the
// pay-method panel (PayItemLayer), whose trade goes to a payment plug-in; the payment's result is told
// with its analytics event and dialog, and an SMS payment's result is reported to the payment gateway.
// The diamonds themselves are credited by the servers, never here.
#pragma once

#include <string>

#include "game/lobby/recharge/PayItemLayer.h"
#include "game/lobby/shop/CShopItem.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/widgets/MyScrollView.h"

namespace eng {
class LayerColor;
class MenuItem;
}  // namespace eng
class CShopInfo;
class ShopBottomLayer;

class PayLayer : public BaseLayer,
                 public MyScrollViewDelegate,
                 public PayItemLayerListener,
                 public CShopItemListener {
public:
    // Children and codes of the screen.
    enum { kZBottomBar = 10, kZCell = 2 };
    static constexpr float kTopBar = 97.5f;
    static constexpr float kBottomBar = 78;
    static constexpr float kGridLift = 8;
    static constexpr float kFillDelay = 0.2f;
    static constexpr float kDialogDelay = 0.2f;
    static constexpr float kWaitDelay = 0.1f;
    static constexpr float kWaitTimeout = 20;
    static constexpr int kColumns = 3;

    static PayLayer* create();
    ~PayLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void setTouchPriority(int priority) override;
    // Closes the screen from the grid; from the panel it goes back to the grid and stays.
    bool baseKeyBackClicked() override;

    // The payment library's result (a NotificationResult).
    void onPayResultCallback(eng::Ref* object);
    void ShopItemListener_OnBuy(CShopInfo* package) override;
    void PayItemLayerOnReturn() override;
    void createTrade() override;
    void createTradeComplete() override;

    // The grid needs none of its scroll view's notices.
    void endScrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidZoom(MyScrollView*) override {}

    void fillGrid(float dt);
    void onBack(eng::Ref* sender);
    void showResultDialog(float dt);

    // State for tests.
    MyScrollView* getScrollView() const { return m_pScrollView; }
    eng::LayerColor* getContainer() const { return m_pContainer; }
    PayItemLayer* getPayItemLayer() const { return m_pPayItem; }
    ShopBottomLayer* getBottomLayer() const { return m_pBottom; }
    CShopInfo* getSelected() const { return m_pSelected; }
    eng::MenuItem* getBackButton() const { return m_pBack; }
    float getRowHeight() const { return m_fRowHeight; }
    float getCellWidth() const { return m_fCellWidth; }
    bool isPanelShown() const;

    using BaseLayer::init;

private:
    void showGrid();

    MyScrollView* m_pScrollView = nullptr;
    eng::LayerColor* m_pContainer = nullptr;
    PayItemLayer* m_pPayItem = nullptr;
    ShopBottomLayer* m_pBottom = nullptr;
    float m_fGridWidth = 0;
    float m_fCellWidth = 0;
    float m_fRowHeight = 0;
    CShopInfo* m_pSelected = nullptr;
    eng::MenuItem* m_pBack = nullptr;
    // The dialog a payment's result shows 0.2 s after it came.
    std::string m_sResultText;
};
