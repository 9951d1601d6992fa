// The payment library.
#include "game/lobby/pay/MyPurchase.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "game/lobby/pay/NotificationResult.h"
#include "sdk/plugins/PluginManager.h"

namespace {

// Keeps one lazily created purchase object that loads the payment plug-ins and hands a payment to
// the one chosen by mode. Results take a single path: the shared listener, or payByMode itself
// when the plug-in is not loaded, calls postLater, which reads the order fields from the product
// map and queues the notification for the main thread. The plug-ins hold the listener as a plain
// pointer, so it has to outlive them.
MyPurchase* g_purchase = nullptr;

// A missing key reads as an empty string. The lookup uses find because the map is const and
// operator[] would insert.
std::string valueOf(const plugins::TProductInfo& product, const char* key) {
    auto it = product.find(key);
    return it == product.end() ? std::string() : it->second;
}

// Runs on the main thread's next frame: the result object and the post never leave it.
void postLater(int code, std::string message, const plugins::TProductInfo& product) {
    // The fields are copied out now because product is only a reference and the queued lambda runs
    // after this call has returned.
    std::string name = valueOf(product, pay::kNotificationKey);
    std::string payMode = valueOf(product, pay::kPayModeKey);
    std::string orderNo = valueOf(product, pay::kOrderNoKey);
    const int money = readOrderMoney(valueOf(product, pay::kOrderMoneyKey));
    eng::MainThreadQueue::shared().post([code, message, name, payMode, orderNo, money] {
        NotificationResult* result = NotificationResult::create(code, message, payMode, orderNo, money);
        eng::NotificationCenter::getInstance().postNotification(name, result);
    });
}

}  // namespace

void MyPurchaseResult::onPayResult(plugins::PayResultCode code, const char* message,
                                   const plugins::TProductInfo& product) {
    // A null message becomes an empty string, since a std::string must not be built from a null
    // pointer.
    postLater(code, message ? message : "", product);
}

MyPurchase* MyPurchase::sharedPurchase() {
    if (!g_purchase) {
        g_purchase = new MyPurchase();
        g_purchase->loadIAPPlugin();
    }
    return g_purchase;
}

void MyPurchase::purgePurchase() {
    delete g_purchase;
    // Cleared so that the next sharedPurchase builds a new object instead of returning the deleted
    // one.
    g_purchase = nullptr;
}

MyPurchase::~MyPurchase() {
    // The plug-ins first: unloading one waits for an answer it is giving, which may still use the listener.
    unloadIAPPlugin();
    delete listener_;
}

const char* MyPurchase::pluginName(MyPayMode mode) {
    switch (mode) {
        case kPayAlipay:
            return "IAPAlipay";
        case kPayUppay:
            return "IAPUppay";
        case kPaySShell:
            return "IAPSShellpay";
    }
    return nullptr;
}

// Returns the address of the member, so that loading and unloading can write the pointer through
// it. Null means an unknown mode, which is different from a known mode whose pointer is null.
plugins::ProtocolIAP** MyPurchase::slot(MyPayMode mode) {
    switch (mode) {
        case kPayAlipay:
            return &alipay_;
        case kPayUppay:
            return &uppay_;
        case kPaySShell:
            return &sshell_;
    }
    return nullptr;
}

void MyPurchase::loadIAPPlugin() {
    if (!listener_) listener_ = new MyPurchaseResult();
    plugins::PluginManager* manager = plugins::PluginManager::getInstance();
    for (MyPayMode mode : {kPayAlipay, kPayUppay, kPaySShell}) {
        const char* name = pluginName(mode);
        // A plug-in that loads but is not a payment plug-in also becomes null here, and payByMode
        // then answers with a failure.
        plugins::ProtocolIAP* plugin = dynamic_cast<plugins::ProtocolIAP*>(manager->loadPlugin(name));
        *slot(mode) = plugin;
        if (!plugin) {
            eng::log("payment: the plug-in %s cannot be loaded as a payment plug-in", name);
            // One plug-in that fails to load does not keep the others from loading.
            continue;
        }
        plugin->setDebugMode(false);
        plugins::DeveloperInfo info;
        if (mode == kPayAlipay) info["AlipayPluginName"] = "alipay_plugin.apk";
        plugin->configDeveloperInfo(info);
        plugin->setResultListener(listener_);
    }
}

void MyPurchase::unloadIAPPlugin() {
    for (MyPayMode mode : {kPayAlipay, kPayUppay, kPaySShell}) {
        // A reference to the member itself, so setting it to null below makes a second unload skip
        // this plug-in.
        plugins::ProtocolIAP*& plugin = *slot(mode);
        if (!plugin) continue;
        plugins::PluginManager::getInstance()->unloadPlugin(pluginName(mode));
        plugin = nullptr;
    }
}

void MyPurchase::payByMode(plugins::TProductInfo product, MyPayMode mode) {
    plugins::ProtocolIAP** held = slot(mode);
    if (!held) {
        // An unknown mode is only logged: no result is posted for it.
        eng::log("payment: no payment way %d; nothing is paid", static_cast<int>(mode));
        return;
    }
    if (!*held) {
        eng::log("payment: the plug-in %s is not loaded; the payment fails", pluginName(mode));
        postLater(plugins::kPayFail, "payment plug-in not available", product);
        return;
    }
    (*held)->payForProduct(product);
}
