// The payment library: loads the payment plug-ins, pays with one, and posts its result to the screen.
#pragma once

#include "sdk/plugins/ProtocolIAP.h"

// Product information keys the library reads back from a result (the caller sets them).
namespace pay {
constexpr const char* kNotificationKey = "NotificationResult";
constexpr const char* kPayModeKey = "PayModeInfo";
constexpr const char* kOrderNoKey = "order_no";
constexpr const char* kOrderMoneyKey = "ORDER_MONEY";
}  // namespace pay

// The listener every payment plug-in answers: it may be called on any thread, and hands the result to the
// main thread, where the NotificationResult is made and posted under the map's "NotificationResult" (an
// absent name posts under the empty name, which no screen observes).
class MyPurchaseResult : public plugins::PayResultListener {
public:
    void onPayResult(plugins::PayResultCode code, const char* message,
                     const plugins::TProductInfo& product) override;
};

class MyPurchase {
public:
    // The value selects the plug-in; any other value pays with nothing.
    enum MyPayMode { kPayAlipay = 1, kPayUppay = 2, kPaySShell = 3 };

    // The one instance; the first call makes it and loads the plug-ins (so they load at the first payment).
    static MyPurchase* sharedPurchase();
    // Destroys the instance (unloading its plug-ins); the next sharedPurchase() loads them again. Call it
    // before the plug-in manager ends, which destroys the plug-ins it holds.
    static void purgePurchase();

    virtual ~MyPurchase();
    MyPurchase(const MyPurchase&) = delete;
    MyPurchase& operator=(const MyPurchase&) = delete;

    void loadIAPPlugin();
    void unloadIAPPlugin();
    // Hands a copy of the map to the mode's plug-in; the outcome comes later as the notification. A plug-in
    // that is not loaded answers a failure on the next frame, so the paying screen never waits in vain.
    void payByMode(plugins::TProductInfo product, MyPayMode mode);

    // The plug-in name of a mode ("IAPAlipay", "IAPUppay", "IAPSShellpay"); null for any other value.
    static const char* pluginName(MyPayMode mode);

private:
    MyPurchase() = default;
    plugins::ProtocolIAP** slot(MyPayMode mode);

    plugins::ProtocolIAP* alipay_ = nullptr;
    plugins::ProtocolIAP* uppay_ = nullptr;
    plugins::ProtocolIAP* sshell_ = nullptr;
    MyPurchaseResult* listener_ = nullptr;
};
