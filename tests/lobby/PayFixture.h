// Fixture of the recharge screen's tests: the hall with the test web service as the payment service and its
// gateway, payment plug-ins of the test registered under the three ways' names (they answer at once, as
// scripted, and keep what they were asked), a Java side that may have a SIM card, and helpers to open the
// screen from the hall, choose a package and pay.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/MainThreadQueue.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/Control.h"
#include "game/app/GameDelegate.h"
#include "game/lobby/pay/MyPurchase.h"
#include "game/lobby/recharge/PayItemLayer.h"
#include "game/lobby/recharge/PayLayer.h"
#include "game/lobby/shop/CShopItem.h"
#include "game/session/Shop.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "sdk/plugins/PluginManager.h"
#include "sdk/plugins/ProtocolIAP.h"
#include "tests/lobby/HallFixture.h"
#include "tests/session/SessionTestKit.h"

namespace halltest {

// What the test's plug-ins answer and what they were asked, by plug-in name.
struct PayScript {
    int code = plugins::kPaySuccess;
    std::string message = "answered";
    std::vector<std::pair<std::string, plugins::TProductInfo>> asked;
};

class ScriptedPay : public plugins::ProtocolIAP {
public:
    ScriptedPay(const std::string& name, PayScript* script) : ProtocolIAP(name), script_(script) {}
    void payForProduct(plugins::TProductInfo product) override {
        script_->asked.emplace_back(getPluginName(), product);
        getResultListener()->onPayResult(static_cast<plugins::PayResultCode>(script_->code),
                                         script_->message.c_str(), product);
    }

private:
    PayScript* script_;
};

// The Java side with or without a SIM card.
class SimJava : public FakeJava {
public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override {
        if (method == "getIsSimCardSupported" && result) {
            result->number = sim;
            return true;
        }
        return FakeJava::callStatic(cls, method, signature, args, result);
    }
    int sim = 0;
};

// The hall's factory with the application's recharge screen.
class PayFactory : public HallFactory {
public:
    BaseLayer* getPayLayer() override {
        asked.push_back("pay");
        return GameDelegate::instance()->getPayLayer();
    }
};

class PayTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        JniUtils_setJavaCaller(&simJava);
        IGame::get()->m_pGameDelegate = &payFactory;
        MyPurchase::purgePurchase();
        plugins::PluginManager::end();
        for (const char* name : {"IAPAlipay", "IAPUppay", "IAPSShellpay"})
            plugins::PluginManager::getInstance()->registerPlugin(
                name, [this](const std::string& n) { return new ScriptedPay(n, &script); });
        prepareModeEntry();
        hall = enter();
        ASSERT_NE(hall, nullptr);
        // The account name the screens ask the platform for, as the launch installs it.
        Global::installSessionRecord();
        Global::instance()->AccountInfo->AccountName = "玩家&1";
    }
    void TearDown() override {
        hall = nullptr;
        HallTest::TearDown();
        MyPurchase::purgePurchase();
        plugins::PluginManager::end();
        eng::MainThreadQueue::shared().clear();
        web.reset();
    }

    // The test web service as the lobby's web service, the payment service and its gateway.
    void startWeb() {
        eng::HttpClient::getInstance()->setTransport(nullptr);
        web = std::make_unique<sessiontest::WebPeer>(std::vector<std::string>{"--chat", ""});
        ASSERT_GT(web->port(), 0) << "the test web service did not start";
        cfg::GameConfig::shared().set("web.service", web->address());
        // The shipped payment addresses are paths on the web service's.
        cfg::GameConfig::shared().set("pay.service", "/cz/");
        cfg::GameConfig::shared().set("pay.sms.callback", "/callback/wapsshellsms.aspx");
    }
    bool settle(int timeoutMs = 5000) {
        const bool done =
            frameUntil([] { return eng::HttpClient::getInstance()->pendingCount() == 0; }, timeoutMs);
        steps(2);
        return done;
    }

    // The hall's recharge button; the screen once its grid is filled.
    PayLayer* open() {
        hall->menuPay(nullptr);
        PayLayer* screen = topLayer<PayLayer>(hall);
        advance(PayLayer::kFillDelay + 0.5f);
        return screen;
    }
    // The cells of the grid in their order.
    static std::vector<CShopItem*> cells(PayLayer* screen) {
        std::vector<CShopItem*> out;
        for (eng::Node* child : screen->getContainer()->getChildren())
            if (auto* cell = dynamic_cast<CShopItem*>(child)) out.push_back(cell);
        return out;
    }
    // The package of that price, chosen.
    PayItemLayer* choose(PayLayer* screen, int price) {
        for (const auto& package : Shop::instance()->PayList)
            if (package->Price == price) screen->ShopItemListener_OnBuy(package.get());
        steps(1);
        return screen->getPayItemLayer();
    }
    // A pay button pressed by a touch on its centre.
    void press(eng::Node* button) { tap(centreOf(button)); }

    SimJava simJava;
    PayFactory payFactory;
    PayScript script;
    MainScene* hall = nullptr;
    std::unique_ptr<sessiontest::WebPeer> web;
};

}  // namespace halltest
