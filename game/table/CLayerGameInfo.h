// The bar along the top of the table: bid, multiplier, and a centre panel switching between the bottom
// cards and the device's clock, signal and battery.
#pragma once

#include <string>

#include "engine/widgets/MenuItem.h"
#include "game/table/IBottomCardBar.h"
#include "game/ui/CMenuLayer.h"

class CMenuItemTime : public eng::MenuItem {
public:
    enum { kTagClock = 2000, kTagSignal = 2001, kTagPower = 2002 };

    static CMenuItemTime* create(const eng::Size& size, eng::Ref* target, eng::SEL_MenuHandler selector);
    bool init(const eng::Size& size, eng::Ref* target, eng::SEL_MenuHandler selector);
    // "HH+MM" of the local time: "+" is the strip's cell between hour and minute.
    static std::string GetTimeString();
    void updateTime(float dt);
};

class CLayerGameInfo : public CMenuLayer, public IBottomCardBar {
public:
    enum { kTagBid = 2000, kTagMultiple = 2001, kTagCenter = 2002, kTagTime = 2003 };
    static constexpr float kSwitchTime = 0.1f;

    static CLayerGameInfo* create();
    bool init() override;

    virtual void Reset();
    void SetGameInfo(int baseScore, int bid, int multiple, int doublings);
    void SetAuction(int bid);
    void SetDouble(int multiple, int doublings);
    void AddToCenter(eng::Node* node);
    eng::MenuItem* GetCenter() override;
    // The card view's bottom row goes into the centre item; the bar's origin is its position.
    void AddBottomRow(CCardsBatch* row) override;
    eng::Point GetBarOrigin() const override { return getPosition(); }
    void SwitchToCards(eng::Ref* sender);
    void SwitchToTime(eng::Ref* sender);

    int GetBaseScore() const { return m_nBaseScore; }

    // Folds `from` away and unfolds `to` after it, unless either is still moving: the flip of every bar
    // whose centre shows the bottom cards or the time.
    static void Switch(eng::MenuItem* from, eng::MenuItem* to);

protected:
    int m_nBaseScore = 1;
};
