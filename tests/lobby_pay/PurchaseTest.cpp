// Tests of the payment library: loading and configuring the payment plug-ins, paying by mode, and the results
// posted on the main thread, against the desktop stand-ins and test plug-ins registered by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/pay/MyPurchase.h"
#include "game/lobby/pay/NotificationResult.h"
#include "sdk/plugins/PluginManager.h"
#include "sdk/plugins/ProtocolUser.h"

namespace {

// The fixture's observer listens under this name and product() puts it into the map, so a result
// reaches the observer only if the library reads the name from the map.
const char* const kPosted = "PurchaseTest::onPayResult";

// A copy of one result, with the facts that hold only while it is being delivered: the thread,
// membership of the autorelease pool and the reference count. Tests read it after the call, when
// the result itself may be gone.
struct Seen {
    int code;
    std::string msg, payMode, orderNo;
    int money;
    std::thread::id thread;
    bool autoreleased;
    unsigned refs;
};

class Observer : public eng::Ref {
public:
    // The result is copied and not retained, so the recorded count is the one the library
    // delivers. An object of another type ends only this callback and records nothing, so a test's
    // size check fails as well.
    void onResult(eng::Ref* object) {
        auto* result = dynamic_cast<NotificationResult*>(object);
        ASSERT_NE(result, nullptr);
        seen.push_back(Seen{result->code, result->msg, result->payMode, result->orderNo, result->money,
                            std::this_thread::get_id(), eng::AutoreleasePool::current().contains(result),
                            result->getReferenceCount()});
    }
    std::vector<Seen> seen;
};

// A payment plug-in of the test: it starts in debug mode (so switching it off shows), counts its
// configurations, and answers each payment as told: at once on the caller's thread, or from a thread of its
// own that the test joins.
class TestIAP : public plugins::ProtocolIAP {
public:
    // The qualified call goes past the override below, so debugCalls starts empty and later holds
    // just the library's own calls.
    explicit TestIAP(const std::string& name) : ProtocolIAP(name) { PluginProtocol::setDebugMode(true); }
    // Destroying a std::thread that is still joinable terminates the process, so the thread is
    // joined before the members go.
    ~TestIAP() override { join(); }
    void setDebugMode(bool on) override {
        debugCalls.push_back(on);
        PluginProtocol::setDebugMode(on);
    }
    void configDeveloperInfo(const plugins::DeveloperInfo& info) override {
        ++configured;
        ProtocolIAP::configDeveloperInfo(info);
    }
    // The listener is fetched on the caller's thread, and the lambda takes the product by value
    // because the parameter is gone once this returns. The answer is read through the object on
    // the new thread, so a test sets it before paying.
    void payForProduct(plugins::TProductInfo product) override {
        asked.push_back(product);
        plugins::PayResultListener* listener = getResultListener();
        if (!ownThread) {
            listener->onPayResult(answer, "test answer", product);
            return;
        }
        // Assigning to a thread that is still joinable terminates the process, so an earlier
        // payment's thread is finished first.
        join();
        thread_ = std::thread([this, listener, product] {
            // Written on the plug-in's thread without a lock; a test may read it only after
            // join(), which orders the write before the read.
            answeredOn = std::this_thread::get_id();
            listener->onPayResult(answer, "answered on the plug-in's thread", product);
        });
    }
    void join() {
        if (thread_.joinable()) thread_.join();
    }

    std::vector<bool> debugCalls;
    int configured = 0;
    std::vector<plugins::TProductInfo> asked;
    plugins::PayResultCode answer = plugins::kPaySuccess;
    bool ownThread = false;
    std::thread::id answeredOn;

private:
    std::thread thread_;
};

class Purchase : public ::testing::Test {
protected:
    void SetUp() override {
        plugins::PluginManager::end();
        eng::MainThreadQueue::shared().clear();
        eng::NotificationCenter::getInstance().addObserver(&observer, &Observer::onResult, kPosted);
    }
    void TearDown() override {
        // The purchase goes while the manager it loaded from is still there; only then is the
        // manager ended. The queue is cleared next, so a result a test left pending is not
        // delivered in a later one.
        MyPurchase::purgePurchase();
        plugins::PluginManager::end();
        eng::MainThreadQueue::shared().clear();
        eng::NotificationCenter::getInstance().removeAllObservers(&observer);
        // Only one test registers this observer, but it is removed here for all: both observers
        // are members of the fixture and die with it, while the center lives on.
        eng::NotificationCenter::getInstance().removeAllObservers(&unnamed);
        eng::UserDefault::getInstance().deleteValueForKey("plugin_pay_result");
        eng::AutoreleasePool::current().drain();
    }

    // Registers test plug-ins under the three names; counts the loads.
    void registerTestPlugins() {
        for (const char* name : {"IAPAlipay", "IAPUppay", "IAPSShellpay"}) {
            // The factory holds the fixture's address for the load count, so it must not run after
            // the fixture is gone; TearDown ends the manager before that.
            plugins::PluginManager::getInstance()->registerPlugin(name, [this](const std::string& n) {
                ++loads;
                return new TestIAP(n);
            });
        }
    }
    // Null when the plug-in under the name is not a TestIAP. Asking for a plug-in can itself load
    // it, so tests check the load count or isLoaded() before they call this.
    static TestIAP* testPlugin(const char* name) {
        return dynamic_cast<TestIAP*>(plugins::PluginManager::getInstance()->loadPlugin(name));
    }
    static plugins::ProtocolIAP* standIn(const char* name) {
        return dynamic_cast<plugins::ProtocolIAP*>(plugins::PluginManager::getInstance()->loadPlugin(name));
    }
    // The next frame's work on the main thread.
    static void nextFrame() { eng::MainThreadQueue::shared().runPending(); }

    // The "other" entry has no part in the result; it shows that entries the library does not need
    // still reach the plug-in. A null money leaves ORDER_MONEY out, which is a different case from
    // an empty text.
    static plugins::TProductInfo product(const std::string& orderNo, const char* money = "15") {
        plugins::TProductInfo map = {{"NotificationResult", kPosted},
                                     {"PayModeInfo", "PAYMODE_TEST"},
                                     {"order_no", orderNo},
                                     {"other", "kept"}};
        if (money) map["ORDER_MONEY"] = money;
        return map;
    }

    Observer observer;
    Observer unnamed;
    int loads = 0;
};

// The rows stand in ascending order of mode: PaysWithTheModesPluginAndACopyOfTheMap compares modes
// to tell which ways have already paid. An empty info means the plug-in is configured with no
// entries, not that configuring is skipped.
const struct Way {
    MyPurchase::MyPayMode mode;
    const char* name;
    plugins::DeveloperInfo info;
} kWays[] = {{MyPurchase::kPayAlipay, "IAPAlipay", {{"AlipayPluginName", "alipay_plugin.apk"}}},
             {MyPurchase::kPayUppay, "IAPUppay", {}},
             {MyPurchase::kPaySShell, "IAPSShellpay", {}}};

TEST_F(Purchase, LoadsAndConfiguresEachWay) {
    registerTestPlugins();
    MyPurchase::sharedPurchase();
    EXPECT_EQ(loads, 3);
    for (const Way& way : kWays) {
        EXPECT_STREQ(MyPurchase::pluginName(way.mode), way.name);
        ASSERT_TRUE(plugins::PluginManager::getInstance()->isLoaded(way.name)) << way.name;
        TestIAP* plugin = testPlugin(way.name);
        ASSERT_NE(plugin, nullptr);
        // Exactly one call, with false. As the test plug-in starts with debug mode on, the next
        // check cannot pass by default.
        EXPECT_EQ(plugin->debugCalls, std::vector<bool>{false}) << way.name;
        EXPECT_FALSE(plugin->isDebugMode());
        EXPECT_EQ(plugin->configured, 1) << way.name;
        EXPECT_EQ(plugin->developerInfo(), way.info) << way.name;
        EXPECT_NE(plugin->getResultListener(), nullptr) << way.name;
    }
    // One listener for the three.
    EXPECT_EQ(testPlugin("IAPAlipay")->getResultListener(), testPlugin("IAPUppay")->getResultListener());
    EXPECT_EQ(testPlugin("IAPAlipay")->getResultListener(), testPlugin("IAPSShellpay")->getResultListener());
}

TEST_F(Purchase, TheStandInsAreLoadedAndConfiguredTheSameWay) {
    MyPurchase::sharedPurchase();
    for (const Way& way : kWays) {
        plugins::ProtocolIAP* plugin = standIn(way.name);
        ASSERT_NE(plugin, nullptr) << way.name;
        EXPECT_FALSE(plugin->isDebugMode());
        EXPECT_EQ(plugin->developerInfo(), way.info) << way.name;
        EXPECT_NE(plugin->getResultListener(), nullptr);
    }
}

TEST_F(Purchase, ASecondSharedPurchaseLoadsNothing) {
    registerTestPlugins();
    MyPurchase* first = MyPurchase::sharedPurchase();
    MyPurchase* second = MyPurchase::sharedPurchase();
    EXPECT_EQ(first, second);
    // Checked before testPlugin() is called, as that could load a plug-in and change the count.
    EXPECT_EQ(loads, 3);
    for (const Way& way : kWays) EXPECT_EQ(testPlugin(way.name)->configured, 1) << way.name;
}

TEST_F(Purchase, PurgeUnloadsByNameAndTheNextUseLoadsAfresh) {
    registerTestPlugins();
    MyPurchase::sharedPurchase();
    MyPurchase::purgePurchase();
    // Asked by isLoaded() and not testPlugin(), which could load the plug-in again and hide a
    // failed unload.
    for (const Way& way : kWays) EXPECT_FALSE(plugins::PluginManager::getInstance()->isLoaded(way.name));
    EXPECT_EQ(loads, 3);

    MyPurchase::sharedPurchase()->payByMode(product("A2"), MyPurchase::kPayUppay);
    // Three loads from the first use and three from this one: a purge drops all three plug-ins,
    // and paying by one mode brings all of them back.
    EXPECT_EQ(loads, 6);
    for (const Way& way : kWays) {
        ASSERT_TRUE(plugins::PluginManager::getInstance()->isLoaded(way.name));
        EXPECT_EQ(testPlugin(way.name)->configured, 1) << way.name;
    }
    // The fresh plug-in pays and its answer reaches the screen through the fresh listener.
    EXPECT_EQ(testPlugin("IAPUppay")->asked.size(), 1u);
    nextFrame();
    ASSERT_EQ(observer.seen.size(), 1u);
    EXPECT_EQ(observer.seen[0].orderNo, "A2");
}

TEST_F(Purchase, PaysWithTheModesPluginAndACopyOfTheMap) {
    registerTestPlugins();
    for (const Way& way : kWays) {
        const plugins::TProductInfo map = product(way.name);
        MyPurchase::sharedPurchase()->payByMode(map, way.mode);
        for (const Way& other : kWays) {
            // The plug-ins live through the whole loop, so their counts add up. On the Uppay turn
            // Alipay and Uppay have one payment each and SShell none; a payment sent to the wrong
            // plug-in breaks one of these counts.
            const std::size_t expected = other.mode <= way.mode ? 1u : 0u;
            ASSERT_EQ(testPlugin(other.name)->asked.size(), expected) << way.name << " " << other.name;
        }
        EXPECT_EQ(testPlugin(way.name)->asked[0], map);
    }
}

TEST_F(Purchase, ModesOutsideTheThreePostNothing) {
    registerTestPlugins();
    MyPurchase* purchase = MyPurchase::sharedPurchase();
    // The values next to the valid range on both sides, and a negative one. Such a mode has no
    // plug-in name and gives no failure result either, unlike a valid mode whose plug-in cannot be
    // loaded.
    for (int mode : {0, 4, -1}) {
        purchase->payByMode(product("X"), static_cast<MyPurchase::MyPayMode>(mode));
        EXPECT_EQ(MyPurchase::pluginName(static_cast<MyPurchase::MyPayMode>(mode)), nullptr);
    }
    // Checked before the frame runs, since running it would empty the queue.
    EXPECT_EQ(eng::MainThreadQueue::shared().pendingCount(), 0u);
    nextFrame();
    EXPECT_TRUE(observer.seen.empty());
    for (const Way& way : kWays) EXPECT_TRUE(testPlugin(way.name)->asked.empty()) << way.name;
}

TEST_F(Purchase, APluginThatCannotBeLoadedPostsAFailureOnTheNextFrame) {
    struct Row {
        const char* label;
        plugins::PluginManager::Factory factory;
    };
    const Row rows[] = {
        {"no plug-in", [](const std::string&) -> plugins::PluginProtocol* { return nullptr; }},
        {"not a payment plug-in",
         [](const std::string& n) -> plugins::PluginProtocol* { return new plugins::ProtocolUser(n); }},
    };
    // Each row starts from a new manager, so the row's factory, registered after the test
    // plug-ins, takes the place of the SShell one before anything is loaded.
    for (const Row& row : rows) {
        MyPurchase::purgePurchase();
        plugins::PluginManager::end();
        registerTestPlugins();
        plugins::PluginManager::getInstance()->registerPlugin("IAPSShellpay", row.factory);
        // The Alipay payment that ends each row leaves its result in the queue. Without this the
        // second row's frame would deliver that one too, and the observer would see two results
        // instead of one.
        eng::MainThreadQueue::shared().clear();
        observer.seen.clear();

        MyPurchase::sharedPurchase()->payByMode(product("S1", "5"), MyPurchase::kPaySShell);
        // The failure is found inside payByMode(), yet it is posted through the queue like a
        // plug-in's answer, so the caller is never called back before payByMode() returns.
        EXPECT_TRUE(observer.seen.empty()) << row.label;
        nextFrame();
        ASSERT_EQ(observer.seen.size(), 1u) << row.label;
        const Seen& seen = observer.seen[0];
        EXPECT_EQ(seen.code, plugins::kPayFail) << row.label;
        EXPECT_FALSE(seen.msg.empty());
        EXPECT_EQ(seen.payMode, "PAYMODE_TEST");
        EXPECT_EQ(seen.orderNo, "S1");
        EXPECT_EQ(seen.money, 5);
        // The other ways still pay.
        MyPurchase::sharedPurchase()->payByMode(product("A1"), MyPurchase::kPayAlipay);
        EXPECT_EQ(testPlugin("IAPAlipay")->asked.size(), 1u) << row.label;
    }
}

TEST_F(Purchase, OrderMoneyIsAWholeNumberOfYuanOrZero) {
    struct Row {
        const char* text;  // null: absent
        int money;
    };
    // The text must be a whole number from start to end: "15abc", " 15" and "15.5" give 0, not 15.
    // The largest int, 2147483647, is kept, and one more gives 0 instead of wrapping; a negative
    // amount gives 0 too.
    const Row rows[] = {
        {"15", 15},        {nullptr, 0}, {"abc", 0}, {"99999999999", 0}, {"2147483647", 2147483647},
        {"2147483648", 0}, {"0", 0},     {"", 0},    {"-5", 0},          {"15.5", 0},
        {" 15", 0},        {"15abc", 0}};
    registerTestPlugins();
    for (const Row& row : rows) {
        observer.seen.clear();
        MyPurchase::sharedPurchase()->payByMode(product("M", row.text), MyPurchase::kPayUppay);
        nextFrame();
        ASSERT_EQ(observer.seen.size(), 1u) << (row.text ? row.text : "absent");
        EXPECT_EQ(observer.seen[0].money, row.money) << (row.text ? row.text : "absent");
        // The parser alone must agree with the full path. It takes no null, so the absent row is
        // checked with an empty text, which has the same result.
        EXPECT_EQ(readOrderMoney(row.text ? row.text : ""), row.money);
    }
}

TEST_F(Purchase, TheResultCarriesTheCodeMessageAndTheMapsFields) {
    registerTestPlugins();
    // The code passes through unchanged: -7, cast into the enum, arrives as -7 and is not turned
    // into a general failure.
    for (int code : {0, 1, 2, 3, -7}) {
        observer.seen.clear();
        // Loads and configures the plug-in before testPlugin() fetches it, so the answer is set on
        // the instance that will pay.
        MyPurchase::sharedPurchase();
        TestIAP* plugin = testPlugin("IAPAlipay");
        plugin->answer = static_cast<plugins::PayResultCode>(code);
        MyPurchase::sharedPurchase()->payByMode(product("R" + std::to_string(code), "40"),
                                                MyPurchase::kPayAlipay);
        EXPECT_TRUE(observer.seen.empty()) << "posted inside the plug-in's answer";
        nextFrame();
        ASSERT_EQ(observer.seen.size(), 1u);
        const Seen& seen = observer.seen[0];
        EXPECT_EQ(seen.code, code);
        EXPECT_EQ(seen.msg, "test answer");
        EXPECT_EQ(seen.payMode, "PAYMODE_TEST");
        EXPECT_EQ(seen.orderNo, "R" + std::to_string(code));
        EXPECT_EQ(seen.money, 40);
        // The observer gets it autoreleased: it keeps it by retaining it, and never releases it.
        EXPECT_TRUE(seen.autoreleased);
        // The one reference is the pool's own: at delivery neither the queue nor the library holds
        // another.
        EXPECT_EQ(seen.refs, 1u);
    }
}

TEST_F(Purchase, AResultWithoutANameIsPostedUnderTheEmptyName) {
    registerTestPlugins();
    eng::NotificationCenter::getInstance().addObserver(&unnamed, &Observer::onResult, "");
    plugins::TProductInfo map = product("N1");
    // With the name gone from the map the result is still posted, and only the observer registered
    // just above gets it.
    map.erase("NotificationResult");
    MyPurchase::sharedPurchase()->payByMode(map, MyPurchase::kPayAlipay);
    nextFrame();
    EXPECT_TRUE(observer.seen.empty());
    ASSERT_EQ(unnamed.seen.size(), 1u);
    EXPECT_EQ(unnamed.seen[0].orderNo, "N1");
}

TEST_F(Purchase, AResultAnsweredOnThePluginsThreadIsObservedOnTheMainThread) {
    registerTestPlugins();
    MyPurchase::sharedPurchase();
    TestIAP* plugin = testPlugin("IAPUppay");
    plugin->ownThread = true;
    MyPurchase::sharedPurchase()->payByMode(product("T1"), MyPurchase::kPayUppay);
    // After the join the answer has been given, so the checks below do not depend on timing: the
    // result waits in the queue, and no observer has run on the plug-in's thread.
    plugin->join();
    EXPECT_NE(plugin->answeredOn, std::thread::id());
    EXPECT_NE(plugin->answeredOn, std::this_thread::get_id());
    EXPECT_TRUE(observer.seen.empty());
    EXPECT_EQ(eng::MainThreadQueue::shared().pendingCount(), 1u);
    nextFrame();
    ASSERT_EQ(observer.seen.size(), 1u);
    // The queue runs its work on the thread that calls runPending(), here the test's own, which
    // stands for the main thread.
    EXPECT_EQ(observer.seen[0].thread, std::this_thread::get_id());
    EXPECT_EQ(observer.seen[0].msg, "answered on the plug-in's thread");
    EXPECT_EQ(observer.seen[0].orderNo, "T1");
}

TEST_F(Purchase, TheStandInsAnswerAsTheSettingSaysAndHandTheMapBack) {
    struct Row {
        const char* setting;  // null: not set
        int code;
    };
    const Row rows[] = {{nullptr, plugins::kPayCancel},
                        {"success", plugins::kPaySuccess},
                        {"failure", plugins::kPayFail},
                        {"cancel", plugins::kPayCancel}};
    MyPurchase* purchase = MyPurchase::sharedPurchase();
    for (const Way& way : kWays) {
        for (const Row& row : rows) {
            const std::string label = std::string(way.name) + " " + (row.setting ? row.setting : "unset");
            if (row.setting) {
                eng::UserDefault::getInstance().setStringForKey("plugin_pay_result", row.setting);
            } else {
                // The row before this one, for the previous way, left "cancel" in the setting. An
                // unset setting gives the same code, so without the deletion this row would pass
                // without testing the default.
                eng::UserDefault::getInstance().deleteValueForKey("plugin_pay_result");
            }
            observer.seen.clear();
            const plugins::TProductInfo map = product(label, "50");
            purchase->payByMode(map, way.mode);
            plugins::ProtocolIAP* plugin = standIn(way.name);
            plugin->waitUntilAnswered();
            EXPECT_TRUE(observer.seen.empty()) << label;
            nextFrame();
            ASSERT_EQ(observer.seen.size(), 1u) << label;
            EXPECT_EQ(observer.seen[0].code, row.code) << label;
            EXPECT_EQ(observer.seen[0].orderNo, label);
            EXPECT_EQ(observer.seen[0].payMode, "PAYMODE_TEST");
            EXPECT_EQ(observer.seen[0].money, 50);
            EXPECT_EQ(observer.seen[0].thread, std::this_thread::get_id());
            EXPECT_EQ(plugin->productsAsked().back(), map) << label;
        }
    }
}

}  // namespace
