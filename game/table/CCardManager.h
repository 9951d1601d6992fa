// Every card view of one table: hands, thrown cards, bottom cards, seat counts and warnings, the deal,
// touch selection of the own hand, hints and the automatic move.
#pragma once

#include "engine/base/Array.h"
#include "engine/scene/Node.h"
#include "game/rules/CSKTable.h"
#include "game/session/SessionTypes.h"
#include "game/table/CHandChooser.h"

namespace eng {
class Touch;
}
class BaseScene;
class CCard;
class CCardsBatch;
class CSprNumber;
class IBottomCardBar;

// Blinks beside a seat's card count while it holds one or two cards.
class CCardWarning : public eng::Node {
public:
    enum { kTagTint = 2000, kTagFade = 2001 };
    static CCardWarning* create();
    bool init() override;
    // Showing resumes its own blinking, hiding pauses it.
    void setVisible(bool visible) override;
};

class CCardManager : public eng::Ref {
public:
    static constexpr const char* kDealOver = "CardManager_DE_DealOver";
    static constexpr int kDeck = 54;
    static constexpr float kDealFly = 0.2f, kBottomFly = 0.3f;

    // The bottom-card row goes into the info bar, or into the score bar of a table that has no info bar.
    CCardManager(BaseScene* scene, IBottomCardBar* infoBar, IBottomCardBar* scoreBar, enGAME_TYPE type);
    ~CCardManager() override;
    // False when a row is missing, or when neither bar was given.
    virtual bool init();
    void reset();
    // The deck's flights end here, their callbacks with them: nothing of a deal cut short reaches the
    // manager or its rows afterwards. The table calls it before it lets the manager go.
    void StopFlights();

    // Deal.
    void DE_DealBegin(int luckCards, const int* ids, int n);
    int DE_DealCards();
    void DE_DealOver();
    void DE_Func(eng::Node* sprite);

    // Own hand and touch.
    bool TouchBegan(eng::Touch* touch);
    void TouchMoved(eng::Touch* touch);
    int TouchEnded(eng::Touch* touch, const tagUNITE_TYPE& current);
    int getSelectCards(int* out, int n);
    int GetAllCards(int* out, int n);
    void SelectCards(const int* ids, int n, bool animated);
    void selectAllCards(bool select);
    void SetEnable(bool enable);
    bool IsEnable() const { return m_bEnable; }
    int OnTipCards(tagUNITE_TYPE* current, int* out, int n);
    int OnAutoThrowCards(tagUNITE_TYPE* current, int* out, int n);
    bool HaveNoBigger(tagUNITE_TYPE& current);

    // Seats' cards; a view outside 0..2 is ignored unless stated.
    void SetHandCards(int view, const int* ids, int n);
    void RemoveHandCards(int view, const int* ids, int n);
    void InsertHandCards(int view, const int* ids, int n);
    void InsertHandCards(int view, eng::Array* cards);
    // The roll's luck cards (kMaxHandCards slots, non-cards passed over) fly into the own hand from a small
    // row across the reel standing at rollAt.
    void InsertLuckCards(const int* luck, const eng::Point& rollAt);
    void InsertBottomCards(int view, const int* ids);
    void UpdateHandSize(int view, int count);
    int GetCardsCount(int view) const;
    // Outside 0..2: every seat.
    void ShowHandCards(int view, bool show);
    // -1 takes the mark off every row.
    void SetBanker(int view);

    // Thrown cards.
    void SetThrowCards(int view, const int* ids, int n);
    void ThrowCards(int view, const int* ids, int n);
    void UpdateThrowSize(int view, int n);
    // -1: every seat.
    void clearThrowCards(int view);
    eng::Point GetThrowCardsCenter(int view) const;

    // Bottom cards.
    void SetBottomCards(const int* ids, bool flip);
    void ShowBottomCards(bool show);
    void SetBottomSpace(int space);
    void setBottomCardsZOrder(int z);
    void SwitchBottomCards(bool show, float duration);

    CCardsBatch* GetHandRow(int view) const { return IsView(view) ? m_pHands[view] : nullptr; }
    CCardsBatch* GetThrowRow(int view) const { return IsView(view) ? m_pThrows[view] : nullptr; }
    CCardsBatch* GetBottomRow() const { return m_pBottom; }
    // The bar holding the bottom row: the info bar, else the score bar.
    IBottomCardBar* GetBottomBar() const { return m_pInfoBar ? m_pInfoBar : m_pScoreBar; }
    CSprNumber* GetCountNumber(int side) const { return side == 0 || side == 1 ? m_pNumbers[side] : nullptr; }
    CCardWarning* GetWarning(int side) const { return side == 0 || side == 1 ? m_pWarnings[side] : nullptr; }
    eng::Array* GetDeck() const { return m_pDeck; }
    int GetRangeStart() const { return m_nRangeStart; }
    int GetRangeEnd() const { return m_nRangeEnd; }
    const int* GetHints() const { return m_chooser.GetHints(); }
    int GetDealt() const { return m_nDealt; }

    static bool IsView(int view) { return view >= 0 && view <= 2; }

protected:
    // The count number and warning of a side seat (views 0 and 2), or null for the own seat.
    void ShowCount(int view, int count, bool warnWithSound);
    int BottomIds(int* out) const;

    BaseScene* m_pScene;
    IBottomCardBar* m_pInfoBar;
    IBottomCardBar* m_pScoreBar;
    enGAME_TYPE m_nGameType;
    eng::Array* m_pDeck = nullptr;
    CCardsBatch* m_pHands[3] = {nullptr, nullptr, nullptr};
    CCardsBatch* m_pThrows[3] = {nullptr, nullptr, nullptr};
    CCardsBatch* m_pBottom = nullptr;
    CSprNumber* m_pNumbers[2] = {nullptr, nullptr};
    CCardWarning* m_pWarnings[2] = {nullptr, nullptr};
    int m_nRemain = 0, m_nLuckCards = 0, m_nDealt = 0;
    int m_nCounts[3] = {0, 0, 0};
    int m_nDealIds[kMaxHandCards];
    int m_nRangeStart = -1, m_nRangeEnd = -1;
    bool m_bEnable = true;
    CHandChooser m_chooser;
    eng::Point m_bottomHome;
};
