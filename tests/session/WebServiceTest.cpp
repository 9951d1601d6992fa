// The data services against the Python test web service over real HTTP: every path's built-in
// answer, packed data, and the scripted failures.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include <json/reader.h>

#include "engine/services/HttpResponse.h"
#include "game/platform/MConfig.h"
#include "game/session/Club.h"
#include "game/session/Coach.h"
#include "game/session/Shop.h"
#include "game/session/Signin.h"
#include "game/session/UserMail.h"
#include "game/session/UserManage.h"
#include "game/session/UserTop.h"
#include "game/session/WebService.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/NoService.h"

using sessiontest::pumpUntil;
using sessiontest::Recorder;

namespace {

// One web service process serves the whole suite, while each test resets it and starts its own
// session against its address. The game's singletons also live on between tests, so a test sets or
// clears the values it relies on.
class WebService : public ::testing::Test {
protected:
    static void SetUpTestSuite() { peer_ = new sessiontest::WebPeer(); }
    static void TearDownTestSuite() {
        delete peer_;
        peer_ = nullptr;
    }
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so without a running
        // service no test goes on to wait for answers that can't come.
        ASSERT_GT(peer_->port(), 0) << "the test web service did not start";
        peer_->reset();
        // Runs before the session starts, so that no transport set earlier in the process takes
        // the requests and they go out to the test service.
        eng::HttpClient::getInstance()->setTransport(nullptr);
        sessiontest::startSession(peer_->address());
    }
    // Releases the objects a test left in the pool before the next one begins; anything needed for
    // longer must hold a reference of its own.
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
    static sessiontest::WebPeer* peer_;
};

sessiontest::WebPeer* WebService::peer_ = nullptr;

// Sends the same request twice, with a plain answer and a packed one, and expects the same data
// from both. A single answer feeds several singletons, Global, Club, Coach and Shop, which is why
// all of them are looked at here.
TEST_F(WebService, GlobalParametersPlainAndPacked) {
    for (const char* mode : {"ok", "compress"}) {
        SCOPED_TRACE(mode);
        Global* g = Global::instance();
        // Both are cleared on each pass. Otherwise the flag left by the first pass would end the
        // wait at once, and the list of levels would be the old one.
        g->ParamLoaded = false;
        g->LevelList.clear();
        // The script is a fragment of JSON fields without outer braces. It applies to this path
        // and selects how the service answers there.
        peer_->script("/Other/GetGlobalParam", std::string("\"mode\": \"") + mode + "\"");
        g->HTTP_GetGlobalParam();
        // The answer arrives only while the loop is pumped, so the test can't just check after
        // sending. The result is false if the condition is never met.
        ASSERT_TRUE(pumpUntil([&] { return g->ParamLoaded; }));
        EXPECT_EQ(g->LevelList.size(), 3u);
        ASSERT_NE(g->getPriceConfigInfoByID(2), nullptr);
        EXPECT_EQ(g->getPriceConfigInfoByID(2)->PriceTitle, "\xE5\xAF\x8C\xE8\xB1\xAA");  // 富豪
        EXPECT_EQ(Club::instance()->getClubName(3), "\xE5\x8C\x97\xE4\xBA\xAC");
        EXPECT_EQ(Coach::instance()->PowerMaxCount, 5);
        ASSERT_NE(Coach::instance()->getTalentInfoByTalentID(11), nullptr);
        // The {X} is part of the stored text and must come through unfilled.
        EXPECT_STREQ(Coach::instance()->getTalentInfoByTalentID(11)->DetailExp2,
                     "\xE5\x8A\xA0{X}\xE7\x82\xB9");
        ASSERT_NE(Shop::instance()->GetShopInfo(9001), nullptr);
        // The address in front is the one the session was started with, so the stored picture
        // address is complete and can be fetched as it stands.
        EXPECT_EQ(Shop::instance()->GetShopInfo(9001)->ImageUrl, peer_->address() + "/img/501.png");
        ASSERT_NE(g->GetActInfo(1), nullptr);
        EXPECT_EQ(g->GetAcStatus(0), 0);
    }
}

TEST_F(WebService, VersionCheckAndItsFailures) {
    // The recorder keeps counting through the whole test, which is why the waits below go from 1
    // to 4. Waiting for an exact count makes sure that the info read next belongs to the latest
    // request.
    Recorder rec({"StartScene::getVersionCallback", "BaseScene::checkTicketFailureCallback"});
    // The service's own answer is "no update", so that a local try starts the game.
    Global::instance()->getVersion(100001, 7);
    ASSERT_TRUE(pumpUntil([&] { return rec.count("StartScene::getVersionCallback") == 1; }));
    // getData is untyped, and the cast is right only for this notice. The pointer is fetched again
    // after each answer, since each notice brings its own info.
    auto* info = static_cast<VersionInfo*>(rec.info("StartScene::getVersionCallback")->getData());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->UpdateStatus, 1);
    EXPECT_FALSE(info->IfCanSelfUpdate);
    EXPECT_NE(peer_->requests().find("/Other/CheckChannelVersion?channelID=100001&versionID=7"),
              std::string::npos);
    // One command line: the script is a single line of JSON.
    peer_->script("/Other/CheckChannelVersion",
                  R"("data": {"UpdateStatus": 2, "ChannelInfo": {"IfCanSelfUpdate": 1, )"
                  R"("SelfUpdateUrl": "http://127.0.0.1/pkg.apk", "IfCanAlert": 1, "IfCanOpenApp": 0, )"
                  R"("IfCanOpenPage": 1, "ChannelMainPage": "http://127.0.0.1/", "IfCanDiffUpdate": 0, )"
                  R"("IfAuditing": 0, "DiffUpdateUrl": "", "UpdateLog": "fixes", )"
                  R"("ApkMd5": "0123456789abcdef0123456789abcdef"}})");
    Global::instance()->getVersion(1, 1);
    ASSERT_TRUE(pumpUntil([&] { return rec.count("StartScene::getVersionCallback") == 2; }));
    info = static_cast<VersionInfo*>(rec.info("StartScene::getVersionCallback")->getData());
    EXPECT_EQ(info->UpdateStatus, 2);
    EXPECT_TRUE(info->IfCanSelfUpdate);
    EXPECT_EQ(info->SelfUpdateUrl, "http://127.0.0.1/pkg.apk");
    EXPECT_EQ(info->ApkMd5, "0123456789abcdef0123456789abcdef");
    // An answer without the expected fields counts as no update. Status 1 and the empty address
    // also show that nothing remains of the 2 and the package address from the answer before.
    peer_->script("/Other/CheckChannelVersion", R"("data": {"Other": 1})");
    Global::instance()->getVersion(1, 1);
    ASSERT_TRUE(pumpUntil([&] { return rec.count("StartScene::getVersionCallback") == 3; }));
    info = static_cast<VersionInfo*>(rec.info("StartScene::getVersionCallback")->getData());
    EXPECT_EQ(info->UpdateStatus, 1);
    EXPECT_EQ(info->SelfUpdateUrl, "");
    peer_->script("/Other/CheckChannelVersion", R"("mode": "ticket")");
    Global::instance()->getVersion(1, 1);
    // A rejected ticket raises two notices: the caller's own with success false, and the general
    // one for tickets. The latter's count of exactly 1 also proves that the three earlier answers
    // did not raise it.
    ASSERT_TRUE(pumpUntil([&] { return rec.count("StartScene::getVersionCallback") == 4; }));
    EXPECT_FALSE(rec.info("StartScene::getVersionCallback")->success);
    EXPECT_EQ(rec.count("BaseScene::checkTicketFailureCallback"), 1);
}

// Follows one login from the request to its effects: the ticket, the nickname and the lobby server
// are stored, and the next request already uses the new ticket.
TEST_F(WebService, RoleCreationLogsInAndStoresTheServers) {
    Recorder rec({"RoleSelectScene::createRoleNickNameCallback"});
    // The space, & and = would break the query if sent as they are: an unescaped & would start a
    // new parameter. They must arrive as %20, %26 and %3D, and the nickname below tests the same
    // for another value.
    Global::instance()->AccountInfo->Sign = "acct sign&=";
    UserManage::instance()->createRoleNickName(2, "a b&c");
    ASSERT_TRUE(pumpUntil([&] { return rec.count("RoleSelectScene::createRoleNickNameCallback") == 1; }));
    EXPECT_TRUE(rec.info("RoleSelectScene::createRoleNickNameCallback")->success);
    EXPECT_EQ(Global::instance()->Ticket, "ticket-abc+/=");
    EXPECT_EQ(Global::instance()->UserInfo->NickName, "\xE7\x8E\xA9\xE5\xAE\xB6\xE4\xB8\x80");
    // The lobby server the test's web service hands out (where nothing answers).
    EXPECT_EQ(MConfig::instance()->ChatHost + ":" + MConfig::instance()->ChatPort,
              ddztest::kNoServiceHostPort);
    std::string seen = peer_->requests();
    EXPECT_NE(seen.find("accountSign=acct%20sign%26%3D&avatarID=2&nickName=a%20b%26c"), std::string::npos)
        << seen;
    // The sign itself is percent-encoded in later queries.
    Signin::instance()->getSigninPanel(0);
    // Waits on the service's record of requests and not on a notice, because what matters is the
    // text that was sent. The + must become %2B, since a query parser may read a bare + as a
    // space.
    ASSERT_TRUE(pumpUntil([&] {
        return peer_->requests().find("GetSigninPanel?sign=ticket-abc%2B%2F%3D") != std::string::npos;
    }));
}

// One request and the notice that has to answer it. The label serves only for the failure trace
// and to pick out the one row that is judged differently.
struct PathRow {
    const char* what;
    std::function<void()> send;
    const char* answer;
};

TEST_F(WebService, EveryPathAnswersItsScreen) {
    // Being static, it can be used by the lambdas below without a capture. The extra retain keeps
    // it alive when the pool is drained.
    static UserMailInfo* mail = [] {
        UserMailInfo* m = UserMailInfo::create();
        m->retain();
        m->ID = 1;
        return m;
    }();
    // The order matters for the mail rows: the list is fetched before its tick is checked, so that
    // there is a tick to compare. Award and phone end in the same notice, which works because each
    // row counts with a recorder of its own.
    const PathRow rows[] = {
        {"signin", [] { Signin::instance()->signin(); }, "SigninLayer::signinCallback"},
        {"panel", [] { Signin::instance()->getSigninPanel(0); }, "SigninLayer::getSigninPanelCallback"},
        {"mails", [] { UserMail::instance()->updateUserMailByUrl(); }, "MailLayer::getMailCallback"},
        {"tick", [] { UserMail::instance()->checkUpdateTime(); }, "MailLayer::checkUpdateTimeCallback"},
        {"mail", [] { UserMail::instance()->getMailInfoByUrl(1); }, "MailInfoLayer::getMailInfoCallback"},
        {"award", [] { UserMail::instance()->getMailAward(mail); }, "MailInfoLayer::getMailAwardCallback"},
        {"phone", [] { UserMail::instance()->getMailTeleFee(mail, "138 0000"); },
         "MailInfoLayer::getMailAwardCallback"},
        {"unread", [] { UserMail::instance()->getNoReadMailCount(); }, "MainScene::getTipCountCallback"},
        {"name", [] { UserManage::instance()->getRandomNickName(1); },
         "RoleSelectScene::getRandomNickNameCallback"},
        {"nick", [] { UserManage::instance()->updateNickName("n"); }, "RoleLayer::updateNickNameCallback"},
        {"role", [] { UserManage::instance()->updateRoleID(2); }, "RoleSelectScene::updateRoleCallback"},
        {"info", [] { UserManage::instance()->getRoleInfo(); }, "RoleLayer::getRoleInfoCallback"},
        {"cups", [] { UserManage::instance()->getUserCup(); }, "RoleLayer::getCupListCallback"},
        {"wealth", [] { UserManage::instance()->getUserWealth(); }, "GLOBAL_OB_UpdateWealth"},
        {"capacity+", [] { Coach::instance()->increaseCapacity(); }, "CoachLayer::increaseCapacityCallback"},
        {"capacity", [] { Coach::instance()->getCapacityInfo(); }, "CoachLayer::getCapacityInfoCallback"},
        {"talent", [] { Coach::instance()->upgradeTalent(5, 11); },
         "LearnTalentLayer::upgradeTalentCallback"},
        {"power", [] { Coach::instance()->strengCoach(5, 6); }, "CoachLayer::strengCoachCallback"},
        {"join", [] { Coach::instance()->joinCoach(5, 6, 7); }, "CoachLayer::joinCoachCallback"},
        {"fire", [] { Coach::instance()->fireCoach(5); }, "CoachLayer::sellCoachCallback"},
        {"coach", [] { Coach::instance()->getCoachInfo(5); }, "CoachLayer::getCoachInfoCallback"},
        {"coaches", [] { Coach::instance()->getCoachList(0); }, "CoachLayer::getCoachListCallback"},
        {"clubs", [] { Club::instance()->getClubList(); }, "ClubGuideScene::getClubListCallback"},
        {"club", [] { Club::instance()->getClubInfo(3); }, "ClubLayer::getClubInfoCallback"},
        {"members", [] { Club::instance()->getClubMemberList(1, 3, 0); },
         "ClubLayer::getClubMemberListCallback"},
        {"add", [] { Club::instance()->addClub(3); }, "ClubLayer::addClubCallback"},
        {"goods", [] { Shop::instance()->getShopList(0); }, "ShopLayer::getShopListCallback"},
        {"buy", [] { Shop::instance()->buyShop(1); }, "ShopLayer::buyShopCallback"},
        {"rank", [] { UserTop::instance()->getPriceTopList(1); }, "TopLayer::getUserTopCallback"},
    };
    for (const PathRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Set up before the request goes out, so no notice can be missed, and dropped at the end
        // of the row, so counts never carry over. The network notice is watched too, to tell a
        // real answer from a failed connection that also reaches the screen.
        Recorder rec({row.answer, "BaseScene::checkNetworkFailureCallback"});
        row.send();
        // Accepts more than one notice, unlike the exact counts elsewhere; the row only has to
        // show that its screen is answered.
        ASSERT_TRUE(pumpUntil([&] { return rec.count(row.answer) >= 1; }));
        EXPECT_EQ(rec.count("BaseScene::checkNetworkFailureCallback"), 0);
        // A notice may come without an info object, so success is checked only where there is one.
        // The tick row is left out because there success means that the mails have changed, not
        // that the request worked.
        HttpCallBackInfo* info = rec.info(row.answer);
        if (info && std::string(row.what) != "tick") {
            EXPECT_TRUE(info->success);
        }
    }
    // The mail list's tick comes back unchanged, so the check reports no change.
    Recorder rec({"MailLayer::checkUpdateTimeCallback"});
    // Asked again on its own, with a fresh recorder, to pin down the value the loop skipped:
    // success is false when the service returns the same tick.
    UserMail::instance()->checkUpdateTime();
    ASSERT_TRUE(pumpUntil([&] { return rec.count("MailLayer::checkUpdateTimeCallback") == 1; }));
    EXPECT_FALSE(rec.info("MailLayer::checkUpdateTimeCallback")->success);
    // No notice is watched for the heartbeat; its arrival shows in the service's record of
    // requests, so the test polls that.
    Global::instance()->sendHeartBeat(2);
    ASSERT_TRUE(pumpUntil([&] {
        return peer_->requests().find("/Other/HeartBeatNew?userID=1001&loginFrom=2&gameStatus=2") !=
               std::string::npos;
    }));
}

// Sends one and the same request under different scripted answers. The screen's own notice must
// come exactly once with success false in each mode; what differs is the message and whether a
// general notice comes as well.
TEST_F(WebService, ScriptedFailuresReachTheScreen) {
    struct Mode {
        const char* fields;
        // Say which general notice is expected besides the screen's own. Both false means that the
        // failure is left to the screen alone.
        bool network, ticket;
        std::string message;
    };
    // Only the HTTP status 500 counts as a network failure. An empty or unreadable body that
    // arrived normally does not: it fails with an empty message. The last row answers after 300
    // ms, so the wait has to outlast a slow reply and still deliver its message.
    const Mode modes[] = {
        {R"("mode": "fail", "message": "busy")", false, false, "busy"},
        {R"("mode": "ticket", "message": "old")", false, true, "old"},
        {R"("mode": "code", "message": "code please")", false, false, "code please"},
        {R"("mode": "empty")", false, false, ""},
        {R"("mode": "garbage")", false, false, ""},
        {R"("mode": "status", "status": 500)", true, false, ""},
        {R"("mode": "fail", "message": "late", "delay_ms": 300)", false, false, "late"},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.fields);
        Recorder rec({"CoachLayer::getCoachInfoCallback", "BaseScene::checkNetworkFailureCallback",
                      "BaseScene::checkTicketFailureCallback"});
        // Replaces the script of the row before, so each request meets only its own mode.
        peer_->script("/Coach/GetCoachInfo", m.fields);
        Coach::instance()->getCoachInfo(5);
        ASSERT_TRUE(pumpUntil([&] { return rec.count("CoachLayer::getCoachInfoCallback") == 1; }));
        HttpCallBackInfo* info = rec.info("CoachLayer::getCoachInfoCallback");
        EXPECT_FALSE(info->success);
        // Compared as text, so where the service sent no message the screen must get an empty one
        // and not the message of an earlier row.
        EXPECT_EQ(std::string(info->message), m.message);
        EXPECT_EQ(rec.count("BaseScene::checkNetworkFailureCallback"), m.network ? 1 : 0);
        EXPECT_EQ(rec.count("BaseScene::checkTicketFailureCallback"), m.ticket ? 1 : 0);
    }
}

// The payment pages' addresses: a path follows the web service, an address stands as it is (https when it has
// no scheme), and an empty value is the default path.
TEST(PaymentAddress, APathFollowsTheWebServiceAndAnAddressStands) {
    cfg::GameConfig& config = cfg::GameConfig::shared();
    // These settings belong to the whole process and the suites share them, so they are kept here
    // and put back at the end. The checks in the loop are of the kind that continues after a
    // failure, so the restoring is still reached.
    const std::string saved[] = {config.get("web.service"), config.get("pay.service"),
                                 config.get("pay.sms.callback")};
    struct Row {
        const char* web;
        const char* value;
        const char* payment;
        const char* report;
    } const rows[] = {
        {"http://127.0.0.1:1505", "/cz/", "http://127.0.0.1:1505/cz/", "http://127.0.0.1:1505/cz/"},
        {"http://web.test/", "/pay/cz", "http://web.test/pay/cz/", "http://web.test/pay/cz"},
        {"web.test", "/callback/wapsshellsms.aspx", "https://web.test/callback/wapsshellsms.aspx/",
         "https://web.test/callback/wapsshellsms.aspx"},
        {"http://web.test", "pay.example.com/cz/", "https://pay.example.com/cz/",
         "https://pay.example.com/cz/"},
        {"http://web.test", "http://pay.example:81/cz/", "http://pay.example:81/cz/",
         "http://pay.example:81/cz/"},
        {"http://web.test", "", "http://web.test/cz/", "http://web.test/callback/wapsshellsms.aspx"},
    };
    // A leading slash marks a path; anything else that isn't empty is taken as an address, so
    // "pay.example.com/cz/" ignores the web service. The empty value is where the two settings
    // part, as each has a default path of its own.
    for (const Row& r : rows) {
        config.set("web.service", r.web);
        config.set("pay.service", r.value);
        config.set("pay.sms.callback", r.value);
        EXPECT_EQ(web::paymentAddress(), r.payment) << r.web << " " << r.value;
        EXPECT_EQ(web::smsReportAddress(), r.report) << r.web << " " << r.value;
    }
    config.set("web.service", saved[0]);
    config.set("pay.service", saved[1]);
    config.set("pay.sms.callback", saved[2]);
}

TEST(PaymentAddress, TheShippedValuesArePathsOnTheWebService) {
    // A separate object, so loading the file doesn't touch the shared settings that the other
    // tests use.
    cfg::GameConfig shipped;
    ASSERT_TRUE(shipped.loadFile(sessiontest::sourceDir() + "/assets/game.conf"));
    EXPECT_EQ(shipped.get("pay.service"), "/cz/");
    EXPECT_EQ(shipped.get("pay.sms.callback"), "/callback/wapsshellsms.aspx");
}

// Turns the callback style of web::get into a blocking call. The object itself is the callback's
// target, so it has to stay alive until the answer is in, which get ensures by pumping until then.
class Body : public eng::Ref {
public:
    // True means only that the request has completed, whatever its outcome; the caller has to
    // judge the text. The flag is cleared before sending, so that one object can be used for
    // several requests in turn.
    bool get(const std::string& url) {
        done_ = false;
        web::get(url, this, &Body::completed);
        return pumpUntil([&] { return done_; });
    }
    std::string text;

private:
    void completed(eng::HttpClient*, eng::HttpResponse* response) {
        // Without a response the text is empty, but the flag is still set, so a failed request
        // ends the wait at once.
        text = response ? response->getResponseDataString() : "";
        done_ = true;
    }
    bool done_ = false;
};

// With the shipped settings, a trade and an SMS report reach the test web service the game is pointed at.
TEST_F(WebService, ThePaymentPagesAreTheTestServicesOwn) {
    // These two come first and are fatal, so nothing is sent unless both addresses lie on the
    // local test service.
    ASSERT_EQ(web::paymentAddress(), peer_->address() + "/cz/");
    ASSERT_EQ(web::smsReportAddress(), peer_->address() + "/callback/wapsshellsms.aspx");
    Body trade;
    ASSERT_TRUE(trade.get(web::paymentAddress() +
                          "createtrade.aspx?client_channel_id=100001&app_client_id=100001"
                          "&paywaycode=unionbankwapsecure&price=15&username=u1&sign="));
    Json::Value reply;
    // Receives the parser's message; on a parse failure the test prints the raw reply instead,
    // which shows what the service really sent.
    std::string errors;
    Json::CharReaderBuilder builder;
    std::istringstream in(trade.text);
    ASSERT_TRUE(Json::parseFromStream(builder, in, &reply, &errors)) << trade.text;
    EXPECT_EQ(reply["data"]["result_code"].asInt(), 1) << trade.text;
    // The price sent as 15 in the query comes back as text, not as a number, while the result code
    // above is numeric.
    EXPECT_EQ(reply["data"]["order_price"].asString(), "15");
    // The trade number is the service's own choice, so only its type is checked.
    EXPECT_TRUE(reply["data"]["ext_info"]["res_client_trade_no"].isString()) << trade.text;

    Body report;
    // web::get is given a complete address, so the space in the last value is already written as
    // %20 here.
    ASSERT_TRUE(report.get(web::smsReportAddress() +
                           "?input_charset=UTF-8&app_client_id=100001&order_no=T000001&client_pay_status=2"
                           "&call_back_data=payment%20failed"));
    // This page answers with the bare word and not with JSON, so the text is compared directly.
    EXPECT_EQ(report.text, "ok");
    // Here the service's record is searched for the field in JSON form, name and value both in
    // quotes, and not for the query text as in the other tests.
    EXPECT_NE(peer_->requests().find("\"client_pay_status\": \"2\""), std::string::npos);
}

}  // namespace
