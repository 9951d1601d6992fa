// The stamina dialog between hands: stamina against its maximum, the player's diamonds or gold, the
// potions the game server offers as tabs, buying one, continuing while the stamina suffices, and
// the way to the shop when the money runs short. Closing it leaves the table.
#pragma once

#include "game/ui/CDlgBaseDialog.h"
#include "game/ui/CTab.h"

class CGameScene;
class CTabManager;

class CDlgBuyHP : public CDlgBaseDialog {
public:
    enum {
        kTagBuy = 2001,
        kTagContinue = 2002,
        kTagTabs = 2003,
        kTagWealth = 2004,
        kTagStamina = 2005,
        kTagSeparator0 = 2006,  // + i, between offers i and i + 1
        kTagOffers = 2020,      // the offers' captions and price plates
    };
    enum { kPayDiamond = 0, kPayGold = 1 };
    static constexpr int kMaxOffers = 10;
    static constexpr float kViewHeight = 340;

    // payType 0 pays in diamonds, 1 in gold.
    static CDlgBuyHP* create(int payType, int hp, int maxHp, int hpToContinue);
    ~CDlgBuyHP() override;

    bool init() override;
    void setTouchPriority(int priority) override;
    // Leaves the table; the layer stack must not close the dialog on its own.
    bool baseKeyBackClicked() override;
    // Claims every touch that reaches the dialog: a tap beside it does not close it.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // Leaves the table.
    void OnBtnClose(eng::Ref* sender) override;

    virtual void OB_UpdateWealth();
    // At most kMaxOffers are kept; a later call replaces the offers shown.
    virtual void SetDrugInfo(tagDRUG_INFO* drugs, int n);
    // The offer that was bought, or an all-zero record (and nothing changes) when none was sent.
    virtual tagDRUG_INFO OnBuyDrugOK(int newHp);
    virtual bool ValidBuyDrug(tagDRUG_INFO drug);
    virtual bool ValidContinue();
    virtual void OnBtnPay(eng::Ref* sender);
    virtual void OnBtnBuy(eng::Ref* sender);
    virtual void OnBtnContinue(eng::Ref* sender);
    virtual void OnBtnDrugSelect(eng::Ref* sender);
    virtual void ShowMoneyLow(const char* text);
    virtual void OnBtnMoneyLowOK(eng::Ref* sender, unsigned int how);
    virtual void OnBuyDrug(tagDRUG_INFO drug);

    int GetPayType() const { return m_nPayType; }
    int GetHP() const { return m_nHP; }
    int GetOfferCount() const { return m_nOffers; }
    const tagDRUG_INFO& GetOffer(int i) const { return m_drugs[i]; }
    int GetBoughtIndex() const { return m_nBought; }
    CTabManager* GetTabManager();

    using CDlgBaseDialog::init;

protected:
    CDlgBuyHP(int payType, int hp, int maxHp, int hpToContinue);
    CGameScene* Table() const;
    void ShowStamina();
    // The tab manager, made again when offers are laid out anew.
    CTabManager* MakeTabManager();

    tagDRUG_INFO m_drugs[kMaxOffers] = {};
    int m_nOffers = 0;
    int m_nBought = -1;
    int m_nPayType;
    int m_nHP;
    int m_nMaxHP;
    int m_nHPToContinue;
};
