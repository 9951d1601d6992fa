// A goods cell of the shops and the recharge grid: picture, badge, price block and buy button; a
// pressed cell shows its goods' tip beside it until the finger lifts.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "game/ui/CMenuLayer.h"

class CShopInfo;

// Told when a cell's buy button is pressed.
class CShopItemListener {
public:
    virtual void ShopItemListener_OnBuy(CShopInfo*) {}
};

class CShopItem : public CMenuLayer {
public:
    // Children of the cell, and the tip's tag on the cell's parent.
    enum {
        kTagBackground = 100,
        kTagBadge,
        kTagSplit,
        kTagName,
        kTagPictureBoard,
        kTagPicture,
        kTagPriceTitle,  // "原价：" or "售价："
        kTagPriceIcon,
        kTagPrice,
        kTagStrike,
        kTagNowTitle,  // "现价："
        kTagNowIcon,
        kTagNowPrice,
        kTagBuy,
        kTagSoldOut,
        kTagTip = 2000,
    };
    static constexpr int kTipZ = 10000;
    static constexpr float kTipSideShift = 100;
    static constexpr float kTipBelow = -100;
    static constexpr float kTipAbove = 150;
    // A cell whose y plus its parent's y is above this shows its tip below itself.
    static constexpr float kTipFlipHeight = 160;

    // goods and listener are not retained: the screen that holds the cell holds both.
    static CShopItem* create(CShopInfo* goods, int index, CShopItemListener* listener);
    bool init(CShopInfo* goods, int index, CShopItemListener* listener);

    void onBuy(eng::Ref* sender);
    void onShowTip(eng::Ref* sender);
    void onHideTip(eng::Ref* sender);

    // The first-purchase price, display only: the server charges what it charges.
    static int currentPrice(const CShopInfo& goods);

    CShopInfo* getShopInfo() const { return m_pShopInfo; }
    int getIndex() const { return m_nIndex; }

    using CMenuLayer::init;

protected:
    void addBadge(const CShopInfo& goods);
    void addPicture(const CShopInfo& goods);
    void addPrices(const CShopInfo& goods);
    // A price line: its title, the currency icon (none for money) and the figure; answers the icon.
    eng::Node* addPriceLine(float y, const char* title, const eng::Color3B& colour, const char* icon,
                            const std::string& figure, float gap, int titleTag, int iconTag, int figureTag);

    int m_nIndex = 0;
    CShopInfo* m_pShopInfo = nullptr;
    CShopItemListener* m_pListener = nullptr;
};
