// The local services: the test web service's login paths, the lobby server, and both in the serve
// modes that scripts/services runs, reached through the game's own HTTP and lobby-link code.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/services/HttpResponse.h"
#include "game/network/MCClient.h"
#include "game/network/MCScheduler.h"
#include "game/platform/ICore.h"
#include "game/platform/MConfig.h"
#include "game/session/CMfNotify.h"
#include "game/session/CMfRequest.h"
#include "game/session/CMfResponse.h"
#include "game/session/UserManage.h"
#include "game/session/WebService.h"
#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerProcess.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/NoService.h"

using sessiontest::pumpUntil;
using sessiontest::Recorder;

namespace {

const char* const kKey = "00112233445566778899aabbccddeeff";
const char* const kTicket = "ticket-abc+/=";
// A one-key registration as the hall sends it (device ids, channel).
const char* const kRegister =
    "/Account/OneKeyRegisterNew?wifiID=m&imeiID=i&imsiID=s&simSerialNo=n&systemID=y&channelID=100001";

// One GET through the game's web client, its reply read as the services read theirs.
class Fetch : public eng::Ref {
public:
    // False when no response came within the bound.
    bool get(const std::string& url) {
        done_ = false;
        web::get(url, this, &Fetch::completed);
        return pumpUntil([&] { return done_; });
    }
    int result = 0;
    long status = 0;
    Json::Value data;
    std::string body, message;

private:
    void completed(eng::HttpClient*, eng::HttpResponse* response) {
        status = response ? response->getResponseCode() : 0;
        body = response ? response->getResponseDataString() : "";
        data = Json::Value();
        result = web::readReply(response, data, message);
        done_ = true;
    }
    bool done_ = false;
};

std::string text(const Json::Value& data, const char* key) {
    return data.isObject() && data[key].isString() ? data[key].asString() : "<missing>";
}

int number(const Json::Value& data, const char* key) {
    return data.isObject() && data[key].isInt() ? data[key].asInt() : -1;
}

// Width and height of a PNG's header, or {0, 0} when the bytes are no PNG.
std::pair<int, int> pngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be = [&](std::size_t at) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return (p[0] << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    return {be(16), be(20)};
}

class LocalServices : public ::testing::Test {
protected:
    void SetUp() override {
        eng::HttpClient::getInstance()->setTransport(nullptr);
        cfg::GameConfig::shared().set("tcp.cipher_key", kKey);
        // The application hands the network its key at launch; the test stands in for it.
        ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKey));
    }
    void TearDown() override {
        mc::MCClientFactory::setCipherKey("");
        Global::instance()->LogOut();
        eng::AutoreleasePool::current().drain();
    }
    // The web service's address as the game reads it.
    static void useWebService(int port) {
        sessiontest::startSession("http://127.0.0.1:" + std::to_string(port));
        Global::instance()->LogOut();
    }
};

TEST_F(LocalServices, LoginPathsOfTheWebService) {
    // The service's own addresses of the servers not named here show in the records (nothing connects).
    auto own =
        sessiontest::WebPeer::withItsOwnServers({"--chat", "127.0.0.1:7001", "--league", "127.0.0.1:7004"});
    sessiontest::WebPeer& peer = *own;
    ASSERT_GT(peer.port(), 0) << "the test web service did not start";
    useWebService(peer.port());
    const std::string at = web::address();
    Fetch f;

    // One-key registration: a new numbered account at each call, with its own sign and password.
    std::vector<Json::Value> made;
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(f.get(at + kRegister));
        ASSERT_EQ(f.result, 100) << f.body;
        made.push_back(f.data);
    }
    EXPECT_EQ(text(made[0], "AccountName"), "guest0001");
    EXPECT_EQ(text(made[1], "AccountName"), "guest0002");
    EXPECT_NE(text(made[0], "Sign"), text(made[1], "Sign"));
    EXPECT_NE(text(made[0], "Pwd"), text(made[1], "Pwd"));
    for (const Json::Value& m : made) {
        EXPECT_GT(number(m, "AccountID"), 0);
        EXPECT_GT(number(m, "SourceUserID"), 0);
        EXPECT_NE(text(m, "LoginIP"), "<missing>");
        EXPECT_NE(text(m, "Sign"), kTicket);  // the account sign is not the session ticket
        const char* msg = nullptr;
        std::string name = text(m, "AccountName"), pwd = text(m, "Pwd");
        EXPECT_EQ(ICore::sharedCore()->checkPassword(name.c_str(), pwd.c_str(), msg), 1) << pwd;
    }

    // Any name logs in with any password; a name keeps its account sign.
    ASSERT_TRUE(f.get(at + "/LogIn/LogInByMobileNew?username=" + web::urlEncode("玩家 b") +
                      "&pwd=x&vcode=&channelID=100001"));
    ASSERT_EQ(f.result, 100) << f.body;
    EXPECT_EQ(text(f.data, "AccountName"), "玩家 b");
    const std::string sign = text(f.data, "Sign");
    EXPECT_NE(sign, kTicket);
    ASSERT_TRUE(f.get(at + "/LogIn/LogInByMobileNew?username=guest0001&pwd=y&vcode=1234&channelID=1"));
    EXPECT_EQ(text(f.data, "Sign"), text(made[0], "Sign"));
    EXPECT_EQ(number(f.data, "AccountID"), number(made[0], "AccountID"));

    // Entering the game and the ticket check answer the user record with the session ticket and the
    // servers given at start.
    ASSERT_TRUE(f.get(at + "/User/EnterGameByMobile?accountSign=" + web::urlEncode(text(made[1], "Sign"))));
    ASSERT_EQ(f.result, 100) << f.body;
    EXPECT_EQ(text(f.data, "Sign"), kTicket);
    EXPECT_EQ(number(f.data, "UserID"), 1001);
    EXPECT_EQ(text(f.data, "AccountName"), "guest0002");
    EXPECT_EQ(text(f.data, "ChatMobileServer"), "127.0.0.1:7001");
    EXPECT_EQ(text(f.data, "ChallengeMobileServer"), "127.0.0.1:9002");
    EXPECT_EQ(text(f.data, "LeagueMobileServer"), "127.0.0.1:7004");
    ASSERT_TRUE(f.get(at + "/user/ValidateUserSign?sign=" + web::urlEncode(kTicket)));
    ASSERT_EQ(f.result, 100) << f.body;
    EXPECT_EQ(text(f.data, "Sign"), kTicket);
    EXPECT_EQ(text(f.data, "CompeteMobileServer"), "127.0.0.1:9003");

    // Password reset and the League count.
    ASSERT_TRUE(f.get(at +
                      "/Account/UpdatePasswordByOneKeyUser?accountName=guest0002&newPwd=n3wpass9&wifiID=m"
                      "&imeiID=i&imsiID=s&simSerialNo=n&systemID=y"));
    ASSERT_EQ(f.result, 100) << f.body;
    EXPECT_EQ(text(f.data, "AccountName"), "guest0002");
    ASSERT_TRUE(f.get(at + "/League/GetStartMatchCount"));
    ASSERT_EQ(f.result, 100) << f.body;
    EXPECT_EQ(number(f.data, "Count"), 0);

    // The verification picture is a picture, not the envelope.
    ASSERT_TRUE(f.get(at + "/Login/GetVeryfyImage?username=guest0001"));
    EXPECT_EQ(f.status, 200);
    EXPECT_EQ(pngSize(f.body), std::make_pair(160, 60));
    peer.script("/Login/GetVeryfyImage", R"("mode": "status", "status": 503)");
    ASSERT_TRUE(f.get(at + "/Login/GetVeryfyImage?username=guest0001"));
    EXPECT_EQ(f.status, 503);

    // Paths are matched with their case; a reset numbers registrations from the start again.
    ASSERT_TRUE(f.get(at + "/User/ValidateUserSign?sign=x"));
    EXPECT_EQ(f.status, 404);
    peer.reset();
    ASSERT_TRUE(f.get(at + kRegister));
    EXPECT_EQ(text(f.data, "AccountName"), "guest0001");
    EXPECT_NE(peer.requests().find("/Account/OneKeyRegisterNew?wifiID=m"), std::string::npos);
}

TEST_F(LocalServices, AnEmptyServerAddressLeavesItsFieldOut) {
    auto peer = sessiontest::WebPeer::withItsOwnServers({"--chat", ""});
    ASSERT_GT(peer->port(), 0);
    useWebService(peer->port());
    Fetch f;
    ASSERT_TRUE(f.get(web::address() + "/User/EnterGameByMobile?accountSign=a"));
    ASSERT_EQ(f.result, 100) << f.body;
    EXPECT_FALSE(f.data.isMember("ChatMobileServer"));
    EXPECT_EQ(text(f.data, "ChallengeMobileServer"), "127.0.0.1:9002");
}

// A test's web service hands out, for every game server its test does not name, an address where nothing
// answers: a test that logs in never links to a server of a local try on the service's own addresses.
TEST_F(LocalServices, ATestsWebServiceHandsOutNoLiveServer) {
    sessiontest::WebPeer peer({"--league", "127.0.0.1:7004"});
    ASSERT_GT(peer.port(), 0);
    useWebService(peer.port());
    Fetch f;
    ASSERT_TRUE(f.get(web::address() + "/User/EnterGameByMobile?accountSign=a"));
    ASSERT_EQ(f.result, 100) << f.body;
    for (const char* field : {"ChatMobileServer", "ChallengeMobileServer", "CompeteMobileServer"})
        EXPECT_EQ(text(f.data, field), ddztest::kNoServiceHostPort) << field;
    EXPECT_EQ(text(f.data, "LeagueMobileServer"), "127.0.0.1:7004");
}

// The lobby link of the game against the lobby server: a link for the given port, run until the
// login was answered (the client then fetches the daily task from the web service).
class LobbyClient {
public:
    explicit LobbyClient(const std::string& port) {
        mc::setMainScheduler(&pump);
        client = mc::MCClientFactory::createClient("127.0.0.1", port.c_str(), CMfNotify::instance());
        CMfRequest::instance()->Init(client);
    }
    ~LobbyClient() {
        CMfRequest::instance()->Init(nullptr);  // destroys the client
        pump.pumpUntil([&] { return pump.updateCount() == 0; });
        mc::setMainScheduler(nullptr);
    }
    bool loggedIn(Recorder& rec, int tasks) {
        return pump.pumpUntil([&] {
            sessiontest::runFrame();
            return rec.count("GLOBAL_OB_UpdateTask") == tasks && CMfResponse::instance()->IsIdle();
        });
    }
    nettest::FakeScheduler pump;
    mc::MCClient* client = nullptr;
};

TEST_F(LocalServices, LobbyServerAnswersTheLoginAndCountsItsLinks) {
    nettest::KeyConfig key(kKey);
    nettest::PeerProcess lobby("lobby_peer.py", key.path(), {});
    ASSERT_GT(lobby.port(), 0) << "the lobby server did not start";
    sessiontest::FakeWeb web;
    Global::instance()->Ticket = kTicket;
    Recorder rec({"GLOBAL_OB_UpdateTask"});
    EXPECT_EQ(lobby.command("conns"), "OK CONN 0");
    EXPECT_EQ(lobby.command("last"), "OK NONE");
    {
        web.ok("/Task/GetUserTask", R"({"TaskSortID":4,"TaskName":"t"})");
        LobbyClient first(lobby.portText());
        ASSERT_NE(first.client, nullptr);
        ASSERT_TRUE(first.loggedIn(rec, 1));
        EXPECT_EQ(Global::instance()->TaskInfo.TaskSortID, 4);
        EXPECT_EQ(lobby.command("conns"), "OK CONN 1");
        EXPECT_EQ(lobby.command("logins"), "OK LOGINS 1");
        EXPECT_EQ(lobby.command("last"), "OK LOGIN 1001 " + nettest::toHex(kTicket, std::strlen(kTicket)));

        // Any other request is not answered, and the link stays open.
        CMfRequest::instance()->ProcessRequest(2, 500100, "12345678901234567890", 20);
        first.pump.pumpFor(200);
        EXPECT_FALSE(CMfResponse::instance()->IsIdle());
        EXPECT_EQ(lobby.command("open"), "OK OPEN 1");
        EXPECT_EQ(lobby.command("logins"), "OK LOGINS 1");
    }
    // The client closed its link; the next one is served as well.
    ASSERT_TRUE(pumpUntil([&] { return lobby.command("open") == "OK OPEN 0"; }));
    {
        web.ok("/Task/GetUserTask", R"({"TaskSortID":5,"TaskName":"u"})");
        LobbyClient second(lobby.portText());
        ASSERT_TRUE(second.loggedIn(rec, 2));
        EXPECT_EQ(Global::instance()->TaskInfo.TaskSortID, 5);
        EXPECT_EQ(lobby.command("conns"), "OK CONN 2");
        EXPECT_EQ(lobby.command("logins"), "OK LOGINS 2");
    }
}

// What scripts/services runs: both servers in their serve modes on free ports, the web service
// handing out the lobby server's address; version check, registration, login and entering the game
// over HTTP, then the lobby link; both end cleanly on SIGINT and SIGTERM.
TEST_F(LocalServices, ServeModesCarryALoginIntoTheLobby) {
    nettest::KeyConfig config(kKey, "web.service = http://127.0.0.1:0\n");
    ScriptPeer lobby("tests/peers/lobby_peer.py", {"--serve", "--config", config.path(), "--port", "0"});
    const int lobbyPort = lobby.readPort();
    ASSERT_GT(lobbyPort, 0) << "the lobby server did not start";
    ScriptPeer service("tests/peers/web_service.py", {"--serve", "--config", config.path(), "--chat",
                                                      "127.0.0.1:" + std::to_string(lobbyPort)});
    const int webPort = service.readPort();
    ASSERT_GT(webPort, 0) << "the test web service did not start";
    useWebService(webPort);
    const std::string at = web::address();

    Recorder rec({"StartScene::getVersionCallback", "GLOBAL_OB_UpdateTask"});
    Global::instance()->getVersion(100001, 1);
    ASSERT_TRUE(pumpUntil([&] { return rec.count("StartScene::getVersionCallback") == 1; }));
    ASSERT_TRUE(rec.info("StartScene::getVersionCallback")->success);
    EXPECT_EQ(static_cast<VersionInfo*>(rec.info("StartScene::getVersionCallback")->getData())->UpdateStatus,
              1);

    Fetch f;
    ASSERT_TRUE(f.get(at + kRegister));
    ASSERT_EQ(f.result, 100) << f.body;
    ASSERT_TRUE(f.get(at + "/LogIn/LogInByMobileNew?username=" + web::urlEncode(text(f.data, "AccountName")) +
                      "&pwd=" + web::urlEncode(text(f.data, "Pwd")) + "&vcode=&channelID=100001"));
    ASSERT_EQ(f.result, 100) << f.body;
    ASSERT_TRUE(f.get(at + "/User/EnterGameByMobile?accountSign=" + web::urlEncode(text(f.data, "Sign"))));
    ASSERT_EQ(f.result, 100) << f.body;
    UserManage::instance()->getAllInfoByValue(f.data);
    EXPECT_EQ(Global::instance()->Ticket, kTicket);
    EXPECT_EQ(MConfig::instance()->ChatHost, "127.0.0.1");
    ASSERT_EQ(MConfig::instance()->ChatPort, std::to_string(lobbyPort));

    {
        LobbyClient link(MConfig::instance()->ChatPort);
        ASSERT_NE(link.client, nullptr);
        ASSERT_TRUE(link.loggedIn(rec, 1));  // the lobby answered the login, the task came from the service
        EXPECT_EQ(Global::instance()->TaskInfo.TaskSortID, 3);
    }
    EXPECT_EQ(lobby.stop(SIGINT), 0);
    EXPECT_EQ(service.stop(SIGTERM), 0);
}

}  // namespace
