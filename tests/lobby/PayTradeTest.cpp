// The recharge screen's trades against the test web service's payment routes: the request of each way and the
// product its plug-in is paid with; a refused, an unreadable and a failed trade; and the payment's results
// with their events, their dialogs 0.2 s later and the SMS way's report to the gateway.
#include <json/reader.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "game/platform/ICore.h"
#include "game/session/WebService.h"
#include "game/ui/UnexpectionLayer.h"
#include "tests/lobby/PayFixture.h"

namespace halltest {
namespace {

// The path joins the "/cz/" that startWeb sets as pay.service with the trade page. It serves both
// as the key for scripting the service's answer and as the prefix that picks trades out of the
// requests heard, so it must match the configured address.
constexpr const char* kTradePath = "/cz/createtrade.aspx";

// Neither the reader's success flag nor its errors are passed on, so the caller sees whatever was
// left in the value. Looking up a name in a null value gives null again, and a loop over that runs
// zero times.
Json::Value parse(const std::string& text) {
    Json::Value v;
    Json::CharReaderBuilder builder;
    std::string errors;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    reader->parse(text.data(), text.data() + text.size(), &v, &errors);
    return v;
}

// The getter is handed over as a member pointer, so one helper serves all three ids. The buffer
// starts zeroed, so a getter that writes nothing yields an empty text; an id and its terminator
// must fit in 32 bytes. The result is encoded because it is compared with the raw query.
std::string deviceId(void (ICore::*read)(char*)) {
    char buffer[32] = {};
    (ICore::sharedCore()->*read)(buffer);
    return web::urlEncode(buffer);
}

class PayTrade : public PayTest {
protected:
    // The base enters the hall first, then startWeb points the services at the test peer. The
    // analytics are cleared last, so that nothing recorded on the way in counts towards a test.
    void SetUp() override {
        PayTest::SetUp();
        startWeb();
        umeng::MobClickCpp::clearRecorded();
    }
    // The trades the service heard since the last look, as their paths with the query.
    std::vector<std::string> trades() {
        std::vector<std::string> out;
        const Json::Value all = parse(web->requests());
        // Matching at position 0 keeps requests that begin with the trade path, query included,
        // and passes over the other traffic of the hall.
        for (const Json::Value& r : all["requests"])
            if (r.asString().rfind(kTradePath, 0) == 0) out.push_back(r.asString());
        return out;
    }
    // The SMS reports since the last look.
    Json::Value smsReports() { return parse(web->requests())["sms_reports"]; }

    // The screen's panel for a package of that price, the way's button pressed and the trade's reply handled.
    PayLayer* payWith(int price, int way) {
        PayLayer* screen = open();
        if (!screen) return nullptr;
        // The price must be that of a package in the shop's list, such as 10 or 15; with another
        // price nothing is selected.
        choose(screen, price);
        // The press is a touch on the button's centre. For the SMS way the SIM must therefore be
        // set beforehand and the price be at most 15, or the button is hidden. The trade may still
        // be pending on return, so callers wait with untilPaid, settle or a recorded result.
        press(screen->getPayItemLayer()->getButton(way));
        return screen;
    }
    // Counts the plug-in calls since script.asked was last cleared, so a test that pays repeatedly
    // clears it before each payment. The result is false when the frames run out first.
    bool untilPaid(std::size_t count = 1) {
        return frameUntil([&] { return script.asked.size() >= count; });
    }
};

// Requests are compared as whole strings, which fixes the order of the parameters as well as their
// values. The account name "玩家&1" must arrive with its ampersand as %261, or it would split the
// query. The SMS way alone appends the three device numbers.
TEST_F(PayTrade, EachWayAsksForItsTradeAndPaysWithItsProduct) {
    simJava.sim = 1;
    const std::string query = std::string(kTradePath) + "?client_channel_id=100001&app_client_id=100001";
    const std::string user = "&username=%E7%8E%A9%E5%AE%B6%261&sign=";
    const std::string devices = "&device_no1=" + deviceId(&ICore::getHardId) +
                                "&device_no2=" + deviceId(&ICore::getImeiQK) +
                                "&device_no3=" + deviceId(&ICore::getSystemIdQK);
    const plugins::TProductInfo common = {{"NotificationResult", "PayLayer::onPayResultCallback"}};
    const struct {
        const char* name;
        int price;
        int way;
        const char* plugin;
        std::string request;
        plugins::TProductInfo product;  // beside the order number, the notification and the price
    } cases[] = {
        {"alipay",
         10,
         PayItemLayer::kTagAlipay,
         "IAPAlipay",
         query + "&paywaycode=alipaywapsecure&price=10" + user,
         {{"PayModeInfo", "PAYMODE_ALIPAY"},
          {"AlipayServerTrade", R"(partner="p1"&seller_id="s1"&out_trade_no="T000001"&subject="钻石")"
                                R"(&total_fee="10"&sign="c2lnbmVk+/="&sign_type="RSA")"}}},
        {"unionpay",
         50,
         PayItemLayer::kTagUnionPay,
         "IAPUppay",
         query + "&paywaycode=unionbankwapsecure&price=50" + user,
         {{"PayModeInfo", "PAYMODE_UPPAY"}, {"UppayServerTrade", "UT000001"}}},
        {"sms",
         15,
         PayItemLayer::kTagSms,
         "IAPSShellpay",
         query + "&paywaycode=sshellsmswapsecure&price=15" + user + devices,
         {{"PayModeInfo", "PAYMODE_SILVER"},
          {"UppayServerTrade", "ST000001"},
          {"res_client_app_key", "300008"},
          {"res_client_product_id", "30000801"},
          {"res_client_product_name", "钻石"},
          {"res_client_money", "15"},
          {"res_client_service_tel", "4000000000"},
          {"res_client_game_name", "斗地主"},
          {"res_client_cp_name", "测试"},
          {"res_client_custom_order_no", "T000001"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        web->reset();
        script.asked.clear();
        umeng::MobClickCpp::clearRecorded();
        PayLayer* screen = payWith(c.price, c.way);
        ASSERT_NE(screen, nullptr);
        // Checked before waiting for the plug-in: the event belongs to the press, not to the
        // payment's outcome.
        EXPECT_EQ(analytics("event:Pay"), 1);
        ASSERT_TRUE(untilPaid());
        EXPECT_EQ(trades(), std::vector<std::string>{c.request});
        ASSERT_EQ(script.asked.size(), 1u);
        EXPECT_EQ(script.asked[0].first, c.plugin);
        // The three entries shared by the ways are added to the case's own, and the maps are
        // compared whole, so a surplus entry fails as well as a lacking one. The price goes in as
        // text, "15" for 15.
        plugins::TProductInfo want = c.product;
        want["NotificationResult"] = "PayLayer::onPayResultCallback";
        want["order_no"] = "T000001";
        want["ORDER_MONEY"] = std::to_string(c.price);
        EXPECT_EQ(script.asked[0].second, want);
        // The script answers with success, and on the SMS way that sends a report to the gateway.
        // It has to finish here, or it would run into the next case's reset.
        settle();
        hall->CloseAllLayer(true);
        advance(1);
    }
}

TEST_F(PayTrade, TheWaitingOverlayStandsWhileTheTradeIsAsked) {
    // The service holds its answer back, so the overlay is seen while it waits.
    web->script(kTradePath, "\"delay_ms\": 2000");
    PayLayer* screen = payWith(10, PayItemLayer::kTagAlipay);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getWaitingLayer(), nullptr);
    EXPECT_TRUE(screen->getWaitingLayer()->isWaiting());
    ASSERT_TRUE(untilPaid());
    EXPECT_FALSE(screen->getWaitingLayer()->isWaiting());
}

// The close has to fall within the 500 ms the service holds its answer. The screen pointer is not
// used after the close, since the layer may be gone; what is checked from there on is the script.
TEST_F(PayTrade, AReplyAfterTheScreenClosedStillPaysAndTouchesNoScreen) {
    web->script(kTradePath, "\"delay_ms\": 500");
    PayLayer* screen = payWith(10, PayItemLayer::kTagUnionPay);
    ASSERT_NE(screen, nullptr);
    hall->CloseAllLayer(true);
    advance(1);
    ASSERT_TRUE(hall->getStack().empty());
    // The request kept the panel alone; the trade the service made is still paid.
    ASSERT_TRUE(untilPaid());
    EXPECT_EQ(script.asked[0].first, "IAPUppay");
    settle();
}

TEST_F(PayTrade, ARefusedTradeShowsItsMessageAndKeepsThePanel) {
    web->script(kTradePath, "\"mode\": \"fail\", \"message\": \"今日充值已达上限\"");
    PayLayer* screen = payWith(100, PayItemLayer::kTagUnionPay);
    ASSERT_NE(screen, nullptr);
    // No plug-in call is coming, so the wait is for the pending requests to run out; settle then
    // runs two more frames, in which the reply's dialog can appear.
    ASSERT_TRUE(settle());
    EXPECT_EQ(dialogText(screen), "今日充值已达上限");
    EXPECT_TRUE(screen->isPanelShown());
    EXPECT_TRUE(script.asked.empty());
    EXPECT_FALSE(screen->getWaitingLayer() && screen->getWaitingLayer()->isWaiting());
}

// Three replies arrive but cannot be used: two are no JSON object, the third is one without a
// result code. Each leaves one log line and no network failure. Status 500 is the reverse: one
// network failure, and no line from the reader.
TEST_F(PayTrade, AnUnreadableOrFailedTradeShowsNothingMoreAndPaysNothing) {
    const struct {
        const char* name;
        std::string fields;
        int networkFailures;
        const char* logged;  // null: no line of the reader
    } cases[] = {
        {"garbage", "\"mode\": \"garbage\"", 0, "not a JSON object"},
        {"empty", "\"mode\": \"empty\"", 0, "not a JSON object"},
        {"no result code", "\"data\": {\"order_no\": \"T1\"}", 0, "\"result_code\""},
        {"server error", "\"mode\": \"status\", \"status\": 500", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        web->reset();
        web->script(kTradePath, c.fields);
        // The recorder and the log capture are made before the press and live for one case, so
        // each count starts from zero.
        sessiontest::Recorder failures({"BaseScene::checkNetworkFailureCallback"});
        eng::LogCapture log;
        PayLayer* screen = payWith(4, PayItemLayer::kTagAlipay);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(settle());
        EXPECT_EQ(failures.count("BaseScene::checkNetworkFailureCallback"), c.networkFailures);
        EXPECT_EQ(log.count("trade reply refused"), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged));
        }
        EXPECT_EQ(dialogText(screen), "<none>");
        EXPECT_TRUE(screen->isPanelShown());
        EXPECT_TRUE(script.asked.empty());
        EXPECT_FALSE(screen->getWaitingLayer() && screen->getWaitingLayer()->isWaiting());
        hall->CloseAllLayer(true);
        advance(1);
    }
}

// The code decides the event, the dialog and whether the panel stays; the way decides whether the
// gateway is told. For SMS, codes 0, 1 and 2 are reported as 1, 2 and 4, and code 7 as 2 like a
// failure. Alipay and UnionPay report nothing.
TEST_F(PayTrade, EachResultHasItsEventItsDialogAfterAFifthOfASecondAndItsReport) {
    simJava.sim = 1;
    const struct {
        int way;
        int code;
        const char* event;   // null: none
        std::string dialog;  // empty: none
        int report;          // the gateway's client_pay_status; 0: no report
        bool panelAfter;
    } cases[] = {
        {PayItemLayer::kTagSms, 0, "event:Pay_Success", "150钻 充值成功！预计将在1-3分钟内到账，请查证！", 1,
         false},
        {PayItemLayer::kTagSms, 1, "event:Pay_Fail", "支付失败！", 2, true},
        {PayItemLayer::kTagSms, 2, "event:Pay_Cancel", "", 4, true},
        // A time-out in the plug-in, say: nothing is told, and the gateway hears a failure.
        {PayItemLayer::kTagSms, 7, nullptr, "", 2, true},
        {PayItemLayer::kTagAlipay, 0, "event:Pay_Success", "150钻 充值成功！预计将在1-3分钟内到账，请查证！",
         0, false},
        {PayItemLayer::kTagUnionPay, 1, "event:Pay_Fail", "支付失败！", 0, true},
        {PayItemLayer::kTagUnionPay, 2, "event:Pay_Cancel", "", 0, true},
    };
    const char* const kEvents[] = {"event:Pay_Success", "event:Pay_Fail", "event:Pay_Cancel"};
    for (const auto& c : cases) {
        SCOPED_TRACE("way " + std::to_string(c.way) + ", code " + std::to_string(c.code));
        web->reset();
        script.asked.clear();
        // Code and message are set before the press because the plug-in answers inside the call
        // that pays. The message holds a space, Chinese characters and an ampersand, so it comes
        // back whole in the report only if it was encoded.
        script.code = c.code;
        script.message = "结果 " + std::to_string(c.code) + "&";
        umeng::MobClickCpp::clearRecorded();
        sessiontest::Recorder results({"PayLayer::onPayResultCallback"});
        PayLayer* screen = payWith(15, c.way);
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(frameUntil([&] { return results.count("PayLayer::onPayResultCallback") == 1; }));
        // All three events are counted, so a wrong extra one fails too. A null event expects 0 for
        // each, and the null test has to come first because a std::string cannot be built from
        // null.
        for (const char* event : kEvents)
            EXPECT_EQ(analytics(event), c.event && std::string(c.event) == event ? 1 : 0) << event;
        const bool paid = c.code == 0;
        const std::vector<std::string> lines = umeng::MobClickCpp::recorded();
        // A successful payment alone leaves a line with the amount. The comma in the searched text
        // keeps 15 from matching 150.
        EXPECT_EQ(
            std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("\"cash\":15,") != std::string::npos; }),
            paid ? 1 : 0);
        EXPECT_EQ(screen->isPanelShown(), c.panelAfter);
        // The dialog waits 0.2 s.
        advance(0.1f);
        EXPECT_EQ(dialogText(screen), "<none>");
        // Together with the 0.1 s before, this makes 0.25 s, just past the delay.
        advance(0.15f);
        EXPECT_EQ(dialogText(screen), c.dialog.empty() ? "<none>" : c.dialog);
        // The report is a web request of its own and must have reached the service before the
        // reports are read.
        ASSERT_TRUE(settle());
        const Json::Value reports = smsReports();
        if (c.report == 0) {
            // With no report the field may be absent, which reads as null, or be an empty list.
            EXPECT_TRUE(reports.isNull() || reports.empty());
        } else {
            ASSERT_EQ(reports.size(), 1u);
            const Json::Value& r = reports[0];
            EXPECT_EQ(r["input_charset"].asString(), "UTF-8");
            EXPECT_EQ(r["app_client_id"].asString(), "100001");
            EXPECT_EQ(r["order_no"].asString(), "T000001");
            EXPECT_EQ(r["client_pay_status"].asString(), std::to_string(c.report));
            EXPECT_EQ(r["call_back_data"].asString(), script.message);
        }
        hall->CloseAllLayer(true);
        advance(1);
    }
}

}  // namespace
}  // namespace halltest
