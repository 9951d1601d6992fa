// One row of cards on the table (a hand, a seat's thrown cards, the bottom cards) on one sprite batch.
#pragma once

#include "engine/base/Array.h"
#include "engine/scene/SpriteBatchNode.h"

class CCard;

class CCardsBatch : public eng::SpriteBatchNode {
public:
    // Every width computation takes a card as this wide.
    static constexpr float kCardWidth = 142;
    static constexpr float kLift = 15;
    static constexpr float kLayoutTime = 0.2f, kSelectTime = 0.1f;
    enum { kTagLayout = 0, kTagSelect = 1 };
    // A card flying into the row carries this chair index; re-layouts leave it alone.
    static constexpr int kFlying = -2;

    // Null when the card texture cannot be loaded.
    static CCardsBatch* create(const eng::Point& origin, float space, float scale, float maxWidth);
    ~CCardsBatch() override;

    virtual void AddCards(const int* ids, int n, bool sort, bool animated);

    void Reset(bool show);
    void RemoveAllCards();
    void SetCards(const int* ids, int n);
    void AddBottomCards(const int* ids, int n);
    // A face-down row drops its last n cards whatever the ids; a shown row only listed ids, at most n.
    void RemoveCards(const int* ids, int n);
    int GetCardsCount() const { return static_cast<int>(m_pCards->count()); }
    int GetAllCards(int* out, int max) const;
    int GetSelectCards(int* out, int max) const;
    CCard* GetCard(int id) const;
    // An index outside the row gives the last card (null for an empty row).
    CCard* GetCardByIndex(int i) const;
    eng::Point CalcCardPos(int i) const;
    // n = -1 stands for the current count of a non-empty row.
    float CalcWidth(int n) const;
    float CalcHeight() const;
    float CalcSpaceByWidth(float width) const;
    void UpdatePos(bool animated);
    void SelectCards(const int* ids, int n, bool animated);
    void UnSelectCards(const int* ids, int n, bool animated);
    void SelectAllCards(bool select);
    void SetBottomFlags(const int* ids, int n);
    // Reads three ids whatever n is.
    void SetBottomCards(const int* ids, int n, bool flip);
    void FlyCardIn(CCard* card, float duration, bool selected);
    void FlyCardEnd(eng::Node* card);
    void SetEnable(bool enable);
    void SetBanker(bool banker);
    void ShowCards(bool show);

    bool IsShown() const { return m_bShow; }
    bool IsBanker() const { return m_bBanker; }
    const eng::Point& GetOrigin() const { return m_origin; }
    void SetOrigin(const eng::Point& origin) { m_origin = origin; }
    const eng::Point& GetInitOrigin() const { return m_initOrigin; }
    float GetSpace() const { return m_fSpace; }
    void SetSpace(float space) { m_fSpace = space; }
    float GetInitSpace() const { return m_fInitSpace; }
    float GetCardScale() const { return m_fScale; }
    void SetCardScale(float scale) { m_fScale = scale; }
    float GetMaxWidth() const { return m_fMaxWidth; }
    eng::Array* GetCards() const { return m_pCards; }
    eng::Array* GetFlipBacks() const { return m_pFlipBacks; }

protected:
    CCardsBatch() = default;
    bool init(const eng::Point& origin, float space, float scale, float maxWidth);
    // A new card at the current scale, shown as the row is, appended with that z-order.
    CCard* AppendCard(int id, int zOrder);
    void MoveCard(CCard* card, const eng::Point& target, float duration, int tag);

    eng::Array* m_pCards = nullptr;
    eng::Array* m_pFlipBacks = nullptr;
    bool m_bBanker = false;
    bool m_bShow = true;
    eng::Point m_initOrigin;
    float m_fInitSpace = 0, m_fInitScale = 1;
    eng::Point m_origin;
    float m_fSpace = 0, m_fScale = 1;
    float m_fMaxWidth = 0;
};
