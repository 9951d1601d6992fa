// The legacy stamina shop: the potions the room sells for gold, up to six laid out and the first four
// selectable, buying the selected one, the gold with the way to the gold shop, and playing on.
#pragma once

#include <vector>

#include "game/legacy/core/CbRecords.h"
#include "game/legacy/core/CbScenes.h"
#include "game/ui/BaseLayer.h"

namespace eng {
class Label;
class LabelTTF;
class MenuItem;
class SpriteBatchNode;
}  // namespace eng
class CSprNumber;
class CbResultLayerListener;

class CbSupplyLayer : public BaseLayer, public legacy::ICbSupplyLayer {
public:
    enum {
        kTagBack = 3000,
        kTagStamina = 3001,
        kTagGold = 3002,
        kTagSelect = 3003,
        kTagPotion0 = 3010,  // + i, in the batch
        kTagPotionText0 = 3020,
        kTagPotionPrice0 = 3030,
        kTagClose = 3040,  // the buttons, menu items of the layer
        kTagBuy = 3041,
        kTagNext = 3042,
        kTagShop = 3043,
    };
    static constexpr int kLaidOut = 6, kSelectable = 4;
    static constexpr float kPotionStep = 227, kLoadDelay = 0.5f;

    // closable: the back key and the close button close the layer (the rest scene); otherwise closing
    // leaves for the legacy room (the table). Null when init fails.
    static CbSupplyLayer* create(CbResultLayerListener* listener, bool closable);
    ~CbSupplyLayer() override;

    void onEnter() override;
    void onExit() override;
    // The potions, 0.5 s after entry.
    void load(float dt);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    void enableBuy();
    void onBuy(eng::Ref* sender);
    void onShop(eng::Ref* sender);
    void onShowGoldLayer(eng::Ref* sender, unsigned int how);
    void onNext(eng::Ref* sender);
    void onClose(eng::Ref* sender);
    bool baseKeyBackClicked() override { return m_bClosable; }

    void NTF_UpdateHp() override;
    void NTF_UpdateWealth() override;
    void NTF_BurDrugNO() override;
    // "GLOBAL_OB_UpdateWealth": the session's gold becomes the legacy wealth record's.
    void OB_UpdateWealth(eng::Ref* sender);

    int GetSelected() const { return m_nSelected; }
    bool IsLoaded() const { return m_bLoaded; }
    int GetPotionCount() const { return static_cast<int>(m_potions.size()); }
    eng::MenuItem* GetBuyButton() const { return m_pBuy; }
    std::string StaminaText() const;
    std::string GoldText() const;

    using BaseLayer::init;

protected:
    CbSupplyLayer() = default;
    bool init(CbResultLayerListener* listener, bool closable);
    void showStamina();
    void showGold();

    CbResultLayerListener* m_pListener = nullptr;
    std::vector<ZP_REWARD_ITEM> m_potions;  // as laid out, at most six
    int m_nSelected = -1;
    bool m_bClosable = false;
    bool m_bLoaded = false;
    CSprNumber* m_pGold = nullptr;
    eng::LabelTTF* m_pStamina = nullptr;
    eng::MenuItem* m_pClose = nullptr;
    eng::MenuItem* m_pBuy = nullptr;
    eng::MenuItem* m_pNext = nullptr;
    eng::SpriteBatchNode* m_pBatch = nullptr;
    eng::Node* m_pSelect = nullptr;
};
