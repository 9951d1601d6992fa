// The League's result dialog: the table's result dialog with the game's numbers in the match, and the two
// reset cards that set the match's rank score back, used from the player's stock or bought on the spot.
#pragma once

#include "game/modes/ls/core/LSRecords.h"
#include "game/table/CDlgGameResult.h"

class CGameScene;
class CShopInfo;
class MyMenuItemSprite;

namespace GameLS {

class CDlgGameResultEx : public CDlgGameResult {
public:
    enum {
        kTagHPChange = 3001,
        kTagRankChange = 3002,
        kTagMatchRank = 3003,
        kTagSide = 3004,      // landlord or farmer
        kTagCard0 = 3005,     // + slot
        kTagPriceTag = 3007,  // on a card
        kTagCardTip = 3008,
        kTagGames = 3009,  // the base's banner holds 3000
    };
    static constexpr int kSlots = 2;
    // The goods codes of the two cards, by slot.
    static constexpr int kCardCodes[kSlots] = {1, 2};
    static constexpr float kToastSeconds = 2.0f, kGrowSeconds = 0.4f, kGrowFrom = 5.0f;

    struct Slot {
        tagGOODS_PARAM goods{};  // goods code 0: no card in this slot
        int owned = 0;
    };

    // Null when init fails; the match is copied.
    static CDlgGameResultEx* create(const tagMATCH_INFO* match);
    // The table's result dialog when it is this kind.
    static CDlgGameResultEx* Find(CGameScene* table);
    virtual bool init(const tagMATCH_INFO* match);

    // The banner and the numbers of chair's game, then the buttons. Missing records change nothing.
    void SetGameResult(int chair, const tagPLAYER_INFO* player, const tagGAME_WIN_RESULT* result);
    // Continue and stamina shown and enabled (or hidden and disabled), leave shown or hidden.
    void BTN_ShowButtons(bool show, const tagPLAYER_INFO* player);
    // The cards of the goods list, when the session's hidden goods hold both codes; none otherwise.
    void SetGoodsParam(const tagGOODS_PARAM* list, int n);
    // How many of each card the player owns and the rank score now; the cards appear.
    void SetUserGoods(const tagUSER_GOODS* list, int n, int rankScore);
    // Each card usable (the rank score below its limit) or not, its price tag, light and count.
    void BTN_EnableGoods();
    // The table's answers: one more card of the chosen slot; one card used, the rank score back at the
    // card's reset score (also given back in rankScore).
    void RES_BuyGoods();
    void RES_UseGoods(int& rankScore);

    void OnBtnUseCard(eng::Ref* sender);
    void OnBtnCardDown(eng::Ref* sender);
    void OnBtnCardUp(eng::Ref* sender);
    void OnUseGoodsOK(eng::Ref* sender, unsigned int how);
    void OnBuyGoodsOK(eng::Ref* sender, unsigned int how);

    const Slot& GetSlot(int slot) const { return m_slots[slot]; }
    int GetRankScore() const { return m_nRankScore; }
    int GetSelected() const { return m_nSelected; }
    MyMenuItemSprite* GetCard(int slot);
    bool IsUsable(int slot) const;

    // The icon of a currency by price type: 1 diamonds, 2 gold, 3 medals.
    static const char* PriceIcon(int priceType);

    using CDlgGameResult::init;
    using CDlgGameResult::SetGameResult;

private:
    int slotOf(eng::Ref* card);
    void placeCard(int slot);
    CShopInfo* shopItem(int slot) const;

    tagMATCH_INFO m_match{};
    int m_nRankScore = 0;
    Slot m_slots[kSlots];
    int m_nSelected = -1;
};

}  // namespace GameLS
