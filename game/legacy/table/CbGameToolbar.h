// The legacy table's two top bars: the control bar (leave, auto-play, settings) and the score bar (stake,
// multiplier, and the bottom cards or the time behind a flip).
#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "game/table/IBottomCardBar.h"

namespace eng {
class Menu;
class MenuItem;
}  // namespace eng
class CCardsBatch;

// What the control bar's buttons ask of the table; every operation does nothing unless overridden.
class CbGameToolbarListener {
public:
    virtual ~CbGameToolbarListener() = default;
    virtual void onToolbarBack() {}
    virtual void onToolbarTg() {}
    virtual void onToolbarSetting() {}
};

// The control bar. Its content size is its background's; the table anchors it at its top centre.
class CbGameToolbar : public eng::Sprite {
public:
    enum { kTagMenu = 3000, kTagLeave = 3001, kTagTg = 3002, kTagSetting = 3003 };

    // listener is not owned and may be null (the buttons then only sound).
    static CbGameToolbar* create(CbGameToolbarListener* listener);
    bool init(CbGameToolbarListener* listener);

    // Button callbacks: the press sound, then the listener.
    virtual void onBack(eng::Ref* sender);
    virtual void onSetting(eng::Ref* sender);
    virtual void onTg(eng::Ref* sender);
    virtual void setEnableBack(bool enable);
    virtual void setEnableTg(bool enable);

    // The local time as "HH:MM". The bar shows no time of its own: the score bar's time item does.
    static std::string getTimeString();

    eng::MenuItem* GetButton(int tag) const;

private:
    CbGameToolbarListener* m_pListener = nullptr;
    eng::Menu* m_pMenu = nullptr;
};

// The score bar: the stake (base score times the bid) and the multiplier on either side of a centre that
// flips between the bottom cards and the time item. It holds the card view's bottom row.
class CbGameToolbar2 : public eng::Sprite, public IBottomCardBar {
public:
    enum { kTagStake = 3000, kTagMultiple = 3001, kTagCards = 3002, kTagTime = 3003, kTagMenu = 3004 };
    static constexpr float kFlipTime = 0.1f;

    static CbGameToolbar2* create(int baseScore);
    bool init(int baseScore);

    // Menu callbacks: the flip to either side, ignored while either item still moves.
    void SwitchToCards(eng::Ref* sender = nullptr);
    void SwitchToTime(eng::Ref* sender = nullptr);

    // The table's base score of this hand (the stake shows it times the bid).
    void setBaseScore(int baseScore) { m_nBaseScore = baseScore; }
    int getBaseScore() const { return m_nBaseScore; }
    // The stake: base score times the bid, a bid of 0 or less counting as 1.
    void setAuction(int bid);
    void setDouble(int multiple);
    void setDoubleTwo();
    int getDouble() const { return m_nDouble; }
    // No bid and no doubling.
    void setReset();
    // The card view's bottom row, into the cards item.
    void addBottomCard(CCardsBatch* row);

    // The stake's and the multiplier's texts as shown (empty before the first set).
    std::string GetStakeText() const;
    std::string GetDoubleText() const;
    eng::MenuItem* GetTimeItem() const;

    // IBottomCardBar.
    void AddBottomRow(CCardsBatch* row) override { addBottomCard(row); }
    eng::MenuItem* GetCenter() override;
    eng::Point GetBarOrigin() const override;

private:
    eng::Menu* m_pMenu = nullptr;
    eng::Sprite* m_pStakeCaption = nullptr;
    eng::Sprite* m_pDoubleCaption = nullptr;
    int m_nDouble = 1;
    int m_nBaseScore = 1;
};
