// The strip along the top of the hall and the mode rooms: head, nickname, level and worth title,
// the three wealth boxes with their "+" buttons, the first-recharge button and a back button.
#pragma once

#include "game/ui/CMenuLayer.h"

class CSprNumber;

// Every operation has an empty default; the owner overrides the ones it serves.
class CMainTopLayerListener {
public:
    virtual void MainTopLayerListener_onHead() {}
    virtual void MainTopLayerListener_onAddDiamond() {}
    virtual void MainTopLayerListener_onAddMedal() {}
    virtual void MainTopLayerListener_onAddGold() {}
    virtual void MainTopLayerListener_onFirstPay() {}
    virtual void MainTopLayerListener_onBack() {}

protected:
    ~CMainTopLayerListener() = default;
};

class CMainTopLayer : public CMenuLayer {
public:
    enum {
        kTagHead = 2000,
        kTagNickname = 2001,
        kTagLevel = 2002,
        kTagWorthTitle = 2003,
        kTagFirstPay = 2004,
        kTagAddDiamond = 2005,
        kTagBack = 2006,
    };
    static constexpr int kNicknameBytes = 12;

    // hall = true: no back button.
    static CMainTopLayer* create(CMainTopLayerListener* listener, bool hall);
    ~CMainTopLayer() override;
    virtual bool init(bool hall);

    void onEnter() override;
    void onExit() override;

    // Both read the session's user record; the object is ignored.
    void UpdatePlayerInfo(eng::Ref* object);
    void UpdatePayBtn(eng::Ref* object);

    void onHead(eng::Ref* sender);
    void onAddDiamond(eng::Ref* sender);
    void onAddMedal(eng::Ref* sender);
    void onAddGold(eng::Ref* sender);
    void onFirstPay(eng::Ref* sender);
    void onBack(eng::Ref* sender);

    // The nickname as the bar shows it (UTF-8 in, UTF-8 out, at most 12 GBK bytes).
    static std::string ShortName(const std::string& utf8);

    CSprNumber* getDiamondCounter() const { return m_pDiamond; }
    CSprNumber* getGoldCounter() const { return m_pGold; }
    CSprNumber* getMedalCounter() const { return m_pMedal; }
    eng::Point getFirstPayPoint() const { return m_tFirstPay; }

    using CMenuLayer::init;

protected:
    explicit CMainTopLayer(CMainTopLayerListener* listener) : m_pListener(listener) {}
    void press(eng::Ref* sender);

    CMainTopLayerListener* m_pListener;
    eng::Point m_tFirstPay;
    CSprNumber* m_pDiamond = nullptr;
    CSprNumber* m_pGold = nullptr;
    CSprNumber* m_pMedal = nullptr;
};
