// The first-recharge offer: the type-1 activity's dates, text and rewards on a panel, and a button
// that sends the player on to recharging while the activity runs.
#pragma once

#include "game/ui/BaseLayer.h"

class CMainTopLayerListener;
class CMenuCoach;

class CFirstPayLayer : public BaseLayer {
public:
    enum { kTagPanel = 2000, kTagBroker, kTagDates, kTagText, kTagRewards, kTagCoach, kTagPay };
    static constexpr int kFirstPayActivity = 1;
    static constexpr float kToastSeconds = 1.5f;
    // The part of the broker's picture shown, from its top.
    static constexpr float kBrokerShown = 0.7f;

    // The listener is the opener's and outlives the offer; null makes the button only close it.
    static CFirstPayLayer* create(CMainTopLayerListener* listener);
    explicit CFirstPayLayer(CMainTopLayerListener* listener) : m_pListener(listener) {}
    bool init() override;

    virtual void OnBtnFirstPay(eng::Ref* sender);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    using BaseLayer::init;

protected:
    void addActivity(eng::Point panelCentre);

    CMainTopLayerListener* m_pListener = nullptr;
};
