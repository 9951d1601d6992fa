// The Challenge's potion dialog: the shared stamina dialog with the purchases left in this challenge and the
// Challenge's own purchase check, which comes before the price.
#pragma once

#include "game/modes/tz/core/TZRecords.h"
#include "game/table/dialogs/CDlgBuyHP.h"

namespace GameTZ {

class CDlgBuyHPEx : public CDlgBuyHP {
public:
    enum { kTagDrugCount = 3000, kTagDrugCountTitle = 3001 };
    // The answers of ValidBuyDrugEx besides the shared price check's 1 and 0.
    enum { kNoPurchasesLeft = -1, kHPNotLow = -2 };

    // The shared dialog with (payType, hp, maxHp, the level's stamina per hand).
    static CDlgBuyHPEx* create(int payType, int hp, int maxHp, int purchasesLeft, const tagLEVEL_INFO& level);
    bool init() override;

    // kNoPurchasesLeft before any price check; kHPNotLow while the stamina is not below the level's potion
    // mark; else the shared price check (1 can buy, 0 not).
    int ValidBuyDrugEx(tagDRUG_INFO drug);
    // Tells the player why a potion cannot be bought, or buys as the shared dialog does.
    void OnBuyDrug(tagDRUG_INFO drug) override;
    // One purchase fewer for a purchase this dialog sent, then the shared dialog's bookkeeping.
    tagDRUG_INFO OnBuyDrugOK(int newHp) override;
    // The server's count, when the table learns it.
    void SetDrugCount(int purchasesLeft);

    int GetDrugCount() const { return m_nDrugCount; }
    const tagLEVEL_INFO& GetLevel() const { return m_level; }

    using CDlgBuyHP::init;

protected:
    CDlgBuyHPEx(int payType, int hp, int maxHp, int purchasesLeft, const tagLEVEL_INFO& level);
    void ShowDrugCount();

    int m_nDrugCount;
    tagLEVEL_INFO m_level;
};

}  // namespace GameTZ
