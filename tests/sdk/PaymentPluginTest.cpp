// Tests of the payment plug-in stand-ins: loaded by name, answering from their own thread as the settings
// store says, handing back the map they were given, and logging what they were asked without its secrets.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/services/UserDefault.h"
#include "sdk/plugins/PluginManager.h"
#include "sdk/plugins/ProtocolIAP.h"
#include "sdk/plugins/ProtocolUser.h"

namespace {

// The two table-driven tests loop over this list, so a name added here is also loaded by name and
// taken through the table of settings and result codes.
const char* const kPaymentPlugins[] = {"IAPAlipay", "IAPUppay", "IAPSShellpay"};

// What a listener heard, on which thread.
class Heard : public plugins::PayResultListener {
public:
    // Message and product are stored as copies, so a result stays readable after the pointer and
    // reference passed to the callback are gone.
    struct Result {
        int code;
        std::string message;
        plugins::TProductInfo product;
        std::thread::id thread;
    };
    // Runs on the plug-in's thread while the test thread may be reading, hence the lock. The
    // thread id has to be taken here, inside the callback, to show who called.
    void onPayResult(plugins::PayResultCode code, const char* message,
                     const plugins::TProductInfo& product) override {
        std::lock_guard<std::mutex> lock(mutex_);
        results_.push_back(Result{code, message, product, std::this_thread::get_id()});
    }
    // Returns a copy made under the lock, so a test can walk the results without holding the mutex
    // while further answers arrive.
    std::vector<Result> results() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return results_;
    }

private:
    // Mutable because results() is const and still has to lock it.
    mutable std::mutex mutex_;
    std::vector<Result> results_;
};

// A test loads a plug-in, picks the answer through the "plugin_pay_result" key, asks for payments
// and calls waitUntilAnswered() before reading what was heard. Both the plug-in manager and the
// settings store are shared by the whole process, which is why TearDown resets them.
class PaymentPlugin : public ::testing::Test {
protected:
    // Runs even when an ASSERT has ended the test early, so the setting one test wrote does not
    // choose the answers of the next.
    void TearDown() override {
        plugins::PluginManager::end();
        eng::UserDefault::getInstance().deleteValueForKey("plugin_pay_result");
    }
    // The cast gives null both when nothing was loaded and when the plug-in is of another kind, so
    // callers assert on the result before using it.
    static plugins::ProtocolIAP* load(const char* name) {
        return dynamic_cast<plugins::ProtocolIAP*>(plugins::PluginManager::getInstance()->loadPlugin(name));
    }
    // Null removes the key instead of writing an empty text, which lets a test reach the behaviour
    // for a setting that was never made.
    static void answerWith(const char* setting) {
        if (setting) {
            eng::UserDefault::getInstance().setStringForKey("plugin_pay_result", setting);
        } else {
            eng::UserDefault::getInstance().deleteValueForKey("plugin_pay_result");
        }
    }
};

TEST_F(PaymentPlugin, EachWayLoadsByItsNameAsAPaymentPlugin) {
    for (const char* name : kPaymentPlugins) {
        plugins::ProtocolIAP* plugin = load(name);
        ASSERT_NE(plugin, nullptr) << name;
        EXPECT_EQ(plugin->getPluginName(), name);
        EXPECT_TRUE(plugins::PluginManager::getInstance()->isLoaded(name));
    }
    // The user plug-in stays what it was.
    EXPECT_NE(
        dynamic_cast<plugins::ProtocolUser*>(plugins::PluginManager::getInstance()->loadPlugin("UserSDK")),
        nullptr);
}

TEST_F(PaymentPlugin, AnswersAsTheSettingSaysFromItsOwnThreadWithTheMapItWasGiven) {
    struct Row {
        const char* setting;  // null: not set
        int code;
    };
    // An unset key and an unknown word such as "later" both end as a cancel, so a mistyped setting
    // never counts as a payment.
    const Row rows[] = {{nullptr, plugins::kPayCancel},
                        {"success", plugins::kPaySuccess},
                        {"failure", plugins::kPayFail},
                        {"cancel", plugins::kPayCancel},
                        {"later", plugins::kPayCancel}};
    for (const char* name : kPaymentPlugins) {
        plugins::ProtocolIAP* plugin = load(name);
        ASSERT_NE(plugin, nullptr);
        Heard heard;
        plugin->setResultListener(&heard);
        // Its size numbers the orders and gives the expected count of results: the first order is
        // "IAPAlipay0" with one result due, the fifth "IAPAlipay4" with five.
        std::vector<plugins::TProductInfo> given;
        for (const Row& row : rows) {
            // The previous payment has been answered by now, so changing the setting cannot alter
            // its result.
            answerWith(row.setting);
            const plugins::TProductInfo product = {
                {"order_no", std::string(name) + std::to_string(given.size())},
                {"NotificationResult", "Screen::onPaid"},
                {"ORDER_MONEY", "15"}};
            given.push_back(product);
            plugin->payForProduct(product);
            // The answer comes from another thread; without this wait the count below would depend
            // on timing.
            plugin->waitUntilAnswered();
            const std::vector<Heard::Result> results = heard.results();
            // Has to be an ASSERT, since back() on an empty vector is undefined.
            ASSERT_EQ(results.size(), given.size()) << name << " " << (row.setting ? row.setting : "unset");
            EXPECT_EQ(results.back().code, row.code) << name << " " << (row.setting ? row.setting : "unset");
            EXPECT_FALSE(results.back().message.empty());
            EXPECT_EQ(results.back().product, product);
            EXPECT_NE(results.back().thread, std::this_thread::get_id());
        }
        EXPECT_EQ(plugin->productsAsked(), given);
        // The plug-in was given a pointer to this round's listener, so it is unloaded while that
        // listener still exists.
        plugins::PluginManager::getInstance()->unloadPlugin(name);
    }
}

TEST_F(PaymentPlugin, RecordsItsDeveloperInformation) {
    plugins::ProtocolIAP* plugin = load("IAPAlipay");
    ASSERT_NE(plugin, nullptr);
    eng::LogCapture log;
    plugin->configDeveloperInfo({{"AlipayPluginName", "alipay_plugin.apk"}});
    // The outer parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(plugin->developerInfo(), (plugins::DeveloperInfo{{"AlipayPluginName", "alipay_plugin.apk"}}));
    EXPECT_EQ(log.count("IAPAlipay: developer information {\"AlipayPluginName\": \"alipay_plugin.apk\"}"), 1);
}

TEST_F(PaymentPlugin, LogsEachPaymentOnOneLineWithoutItsSecrets) {
    plugins::ProtocolIAP* plugin = load("IAPSShellpay");
    ASSERT_NE(plugin, nullptr);
    answerWith("failure");
    eng::LogCapture log;
    plugin->payForProduct({{"order_no", "T0001"},
                           {"ORDER_MONEY", "15"},
                           {"AlipayServerTrade", "partner=\"p1\"&sign=\"SIGNED\""},
                           {"res_client_app_key", "APPKEY9"},
                           {"UppayServerTrade", "TRADE77"}});
    plugin->waitUntilAnswered();
    const std::vector<std::string> lines = log.lines();
    // One line carries both the request and its outcome, so the log is read only after the wait.
    // The ASSERT also guards the lines[0] accesses that follow.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("IAPSShellpay: pay for"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"order_no\": \"T0001\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"ORDER_MONEY\": \"15\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("payment failed"), std::string::npos) << lines[0];
    // "partner" is no secret by itself, but finding it would show that part of the signed trade
    // text had been printed.
    for (const char* secret : {"SIGNED", "APPKEY9", "TRADE77", "partner"})
        EXPECT_EQ(lines[0].find(secret), std::string::npos) << secret << " in " << lines[0];
    // A hidden value still leaves its key and length in the log: "APPKEY9" has 7 characters.
    EXPECT_NE(lines[0].find("\"res_client_app_key\": <7 bytes>"), std::string::npos) << lines[0];
}

TEST_F(PaymentPlugin, AnswersInTheOrderAskedAndNoneAfterItIsUnloaded) {
    plugins::ProtocolIAP* plugin = load("IAPUppay");
    ASSERT_NE(plugin, nullptr);
    Heard heard;
    plugin->setResultListener(&heard);
    answerWith("success");
    // Five payments are asked without waiting in between, so they can queue up and the order of
    // the answers means something.
    for (int i = 0; i < 5; ++i) plugin->payForProduct({{"order_no", std::to_string(i)}});
    plugin->waitUntilAnswered();
    std::vector<std::string> order;
    for (const Heard::Result& result : heard.results()) order.push_back(result.product.at("order_no"));
    EXPECT_EQ(order, (std::vector<std::string>{"0", "1", "2", "3", "4"}));

    // Payments still waiting when the plug-in goes are dropped with it; the thread is gone once unload
    // returns.
    for (int i = 0; i < 50; ++i) plugin->payForProduct({{"order_no", "late"}});
    plugins::PluginManager::getInstance()->unloadPlugin("IAPUppay");
    // Anything from 5 to 55 answers may have been heard by now, depending on how far the thread
    // got. The test therefore fixes no number and only requires that it stops growing.
    const std::size_t heardAtUnload = heard.results().size();
    EXPECT_FALSE(plugins::PluginManager::getInstance()->isLoaded("IAPUppay"));
    EXPECT_EQ(heard.results().size(), heardAtUnload);
}

}  // namespace
