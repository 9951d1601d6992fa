// The recharge screen's pay-method panel: the chosen package's price and name, and one button for each way
// to pay (Alipay, UnionPay and, for a small amount on a device with a SIM card, SMS). A button creates the
// trade with the payment service and hands its reply to the payment library.
#pragma once

#include <string>

#include "engine/scene/Sprite.h"

namespace eng {
class HttpClient;
class HttpResponse;
class LabelTTF;
class Ref;
}  // namespace eng
class CShopInfo;
class MyControlButton;

class PayItemLayerListener {
public:
    // The panel's way back to the package grid.
    virtual void PayItemLayerOnReturn() = 0;
    // A trade request went out / its reply came.
    virtual void createTrade() = 0;
    virtual void createTradeComplete() = 0;
};

class PayItemLayer : public eng::Sprite {
public:
    // The buttons' tags are the ways to pay (trade::Way).
    enum { kTagAlipay = 1, kTagUnionPay = 2, kTagSms = 3 };
    // Packages up to this price may be paid by SMS, on a device with a SIM card.
    static constexpr int kMaxSmsPrice = 15;

    static PayItemLayer* create(PayItemLayerListener* listener);
    bool init(PayItemLayerListener* listener);

    // The screen that goes clears it: a trade's reply may come after the screen has closed (the request keeps
    // the panel alive, not the screen).
    void setListener(PayItemLayerListener* listener) { m_pListener = listener; }
    void setPayIndex(CShopInfo* package);
    void setTouchPriority(int priority);
    // Whether a package of that price is offered the SMS way on this device.
    static bool smsOffered(int price);

    // A pay button: the trade for the way of its tag.
    void onPay(eng::Ref* sender, unsigned int event);
    void createTradeCompleted(eng::HttpClient* client, eng::HttpResponse* response);

    // State for tests.
    int getPrice() const { return m_nPrice; }
    MyControlButton* getButton(int way) const;
    eng::Sprite* getSmsTitle() const { return m_pSmsTitle; }
    eng::LabelTTF* getPriceLabel() const { return m_pPriceLabel; }
    eng::LabelTTF* getNameLabel() const { return m_pNameLabel; }
    eng::Sprite* getDiamondIcon() const { return m_pDiamond; }

    using eng::Sprite::init;

private:
    void createTrade(int way);
    // Where the refused trade's message is shown: the screen that holds the panel.
    void showRefusal(const std::string& message);

    int m_nPrice = 0;
    MyControlButton* m_pAlipay = nullptr;
    MyControlButton* m_pUnionPay = nullptr;
    MyControlButton* m_pSms = nullptr;
    eng::Sprite* m_pSmsTitle = nullptr;
    PayItemLayerListener* m_pListener = nullptr;
    eng::LabelTTF* m_pPriceLabel = nullptr;
    eng::LabelTTF* m_pNameLabel = nullptr;
    eng::Sprite* m_pDiamond = nullptr;
};
