// The hall's login against the test web service run as a peer: the first action on entry, the saved
// ticket, one-key registration, the hall's own login and the replies it refuses.
#include "game/lobby/LoginLayer.h"
#include "game/lobby/SignupFinishLayer.h"
#include "game/session/WebService.h"
#include "game/ui/InfoDialog.h"
#include "tests/lobby/HallFixture.h"
#include "tests/session/SessionTestKit.h"

namespace halltest {
namespace {

// Runs the hall scene with real HTTP requests to a local web service process. A case prepares the
// saved settings, the account list and the peer's scripted replies, builds the hall, and lets
// `settle` run frames until the chain of requests has ended. It then compares three things: the
// layers on the hall, the login state in `Global`, and the requests the peer logged. Settings,
// `Global` and the peer are shared by the rows of a table test, so a row has to reset what it
// depends on before it builds its hall.
const char* const kTicket = "ticket-abc+/=";

class HallLogin : public HallTest {
protected:
    // The base set-up comes first, so the cleared transport and the peer's address are what the
    // hall finds. The port is asserted before the address goes into the configuration, so a peer
    // that failed to start stops the test here and not in a later timeout.
    void SetUp() override {
        HallTest::SetUp();
        eng::HttpClient::getInstance()->setTransport(nullptr);
        peer = std::make_unique<sessiontest::WebPeer>(std::vector<std::string>{"--chat", ""});
        ASSERT_GT(peer->port(), 0) << "the test web service did not start";
        cfg::GameConfig::shared().set("web.service", peer->address());
    }
    // The base fixture is taken down while the peer still runs; the process ends after that, so
    // nothing the base closes loses its server midway.
    void TearDown() override {
        HallTest::TearDown();
        peer.reset();
    }
    // Saves `player0`, `player1` and so on, all with the same password. With 0 it writes nothing,
    // so a list removed beforehand stays absent.
    void remember(int accounts) {
        for (int i = 0; i < accounts; ++i)
            UserData::saveUserList(("player" + std::to_string(i)).c_str(), true, "secret77");
    }
    // Searches the whole request log since the last `peer->reset()`. A bare path matches whatever
    // query follows it; a path given with its query also checks the encoding. The match is case
    // sensitive, so `/user/` and `/User/` are different.
    bool asked(const std::string& path) { return peer->requests().find(path) != std::string::npos; }
    // Frames until nothing waits for the web service.
    bool settle(MainScene* hall) {
        // Until no request is under way over a few frames in a row: a completion may send the next one.
        (void)hall;
        // Counts idle frames in a row. Pending counts of 0, 0, 1, 0, 0, 0, 0, 0 give 1, 2, 0, 1,
        // 2, 3, 4, 5, so the wait ends at the eighth frame. A hall that has sent nothing yet also
        // looks idle, which is why callers advance some time first.
        int quiet = 0;
        return frameUntil([&] {
            quiet = eng::HttpClient::getInstance()->pendingCount() == 0 ? quiet + 1 : 0;
            return quiet >= 5;
        });
    }

    // Mind the two resets: `peer.reset()` ends the process, while `peer->reset()` keeps it running
    // and drops its log and scripts.
    std::unique_ptr<sessiontest::WebPeer> peer;
};

// What the hall does first. Both `kTicketCheck` and `kServices` end logged in; they differ in
// whether the login had to be fetched with the saved ticket.
enum First { kLoginDialog, kRegistration, kTicketCheck, kServices };

// The rows pin an order of precedence. A request to open the login wins over everything, even a
// live login; then an existing login goes straight to the services; then a saved ticket is
// checked. With none of these, a known device (`ExistsReg` set or at least one saved account) gets
// the dialog, and an unknown one is registered.
TEST_F(HallLogin, FirstActionOnEntry) {
    struct Row {
        bool openLogin, loggedIn;
        const char* ticket;
        bool existsReg;
        int accounts;
        First first;
    } const rows[] = {
        {true, false, kTicket, false, 0, kLoginDialog}, {true, true, "", true, 4, kLoginDialog},
        {false, true, "", false, 0, kServices},         {false, false, kTicket, false, 0, kTicketCheck},
        {false, false, "", false, 0, kRegistration},    {false, false, "", false, 1, kLoginDialog},
        {false, false, "", false, 4, kLoginDialog},     {false, false, "", true, 0, kLoginDialog},
        {false, false, "", true, 1, kLoginDialog},
    };
    for (const Row& r : rows) {
        peer->reset();
        clearSettings();
        // The saved accounts must go as well. The second row saves four of them, and the fifth row
        // expects a registration, which a single leftover account would turn into the login
        // dialog.
        std::remove(UserData::cachePath().c_str());
        Global::instance()->LogOut();
        if (r.loggedIn) logIn();
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setStringForKey("Ticket", r.ticket);
        settings.setBoolForKey("ExistsReg", r.existsReg);
        remember(r.accounts);
        MainScene* hall = runHall(r.openLogin);
        // Gives the hall time to send its first request; otherwise `settle` could count five idle
        // frames before anything was asked.
        advance(0.2f);
        ASSERT_TRUE(settle(hall));
        const bool dialog = topLayer<LoginLayer>(hall) != nullptr;
        const bool signup = topLayer<SignupFinishLayer>(hall) != nullptr;
        // `r` is a reference into `rows`, so the pointer difference is the row's index, used to
        // name it in a failure.
        const std::string what = std::to_string(&r - rows);
        EXPECT_EQ(dialog, r.first == kLoginDialog) << what;
        EXPECT_EQ(signup, r.first == kRegistration) << what;
        EXPECT_EQ(asked("/Account/OneKeyRegisterNew"), r.first == kRegistration) << what;
        EXPECT_EQ(asked("/user/ValidateUserSign"), r.first == kTicketCheck) << what;
        EXPECT_EQ(Global::instance()->IsLogin(), r.loggedIn || r.first == kTicketCheck) << what;
        // The League count marks the logged-in path. The second row is logged in yet must not ask
        // for it, because the dialog was requested.
        EXPECT_EQ(asked("/League/GetStartMatchCount"), r.first == kTicketCheck || r.first == kServices)
            << what;
        if (r.first == kRegistration) {
            EXPECT_TRUE(settings.getBoolForKey("ExistsReg", false));
        }
        // Leaves this hall before the next row resets the state it uses.
        director->replaceScene(eng::Scene::create());
        steps(2);
    }
}

// Each row sends the same ticket and varies the answer. Refusals and unusable records open the
// login dialog, whereas a failed request does not.
TEST_F(HallLogin, SavedTicketValidInvalidMissingOrFailed) {
    struct Row {
        const char* script;  // the ticket check's script ("" for the built-in answer)
        // The last two rows get the same 503 reply; this flag alone decides between one network
        // dialog and no dialog.
        bool network;
        bool loggedIn, loginDialog;
        int dialogs;  // stacked layers after the check
    } const rows[] = {
        {"", true, true, false, 0},
        {R"("mode": "ticket")", true, false, true, 1},
        {R"("mode": "fail", "msgno": 9)", true, false, true, 1},
        {R"("data": {"UserID": 1001})", true, false, true, 1},            // no ticket in the record
        {R"("data": {"Sign": "t", "UserID": 0})", true, false, true, 1},  // no user
        {R"("mode": "status", "status": 503)", false, false, false, 1},   // the network dialog alone
        {R"("mode": "status", "status": 503)", true, false, false, 0},    // a server failure: nothing
    };
    for (const Row& r : rows) {
        peer->reset();
        Global::instance()->LogOut();
        // The session's ticket is emptied too, so the saved one is the only ticket a row starts
        // with.
        Global::instance()->Ticket = "";
        if (*r.script) peer->script("/user/ValidateUserSign", r.script);
        java.network = r.network;
        eng::UserDefault::getInstance().setStringForKey("Ticket", kTicket);
        MainScene* hall = runHall();
        advance(0.2f);
        ASSERT_TRUE(settle(hall));
        // The `+`, `/` and `=` of the ticket must arrive escaped, since a bare `+` in a query is
        // commonly read as a space.
        EXPECT_TRUE(asked("/user/ValidateUserSign?sign=ticket-abc%2B%2F%3D")) << r.script;
        EXPECT_EQ(Global::instance()->IsLogin(), r.loggedIn) << r.script;
        EXPECT_EQ(topLayer<LoginLayer>(hall) != nullptr, r.loginDialog) << r.script;
        EXPECT_EQ(hall->getStack().size(), static_cast<std::size_t>(r.dialogs)) << r.script;
        // No failure may leave half a login: the user stays 0, and the saved ticket survives so
        // that a later start can try it again.
        if (!r.loggedIn) {
            EXPECT_EQ(Global::instance()->UserInfo->UserID, 0) << r.script;
            EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Ticket"), kTicket)
                << "kept for next time";
        }
        director->replaceScene(eng::Scene::create());
        steps(2);
    }
}

TEST_F(HallLogin, WithoutAnyResponseOnlyTheNetworkDialogShows) {
    // Port 1 is expected to have no listener, so the connection itself fails, unlike the 503 rows
    // above where a reply does arrive.
    cfg::GameConfig::shared().set("web.service", "http://127.0.0.1:1");
    java.network = false;
    eng::UserDefault::getInstance().setStringForKey("Ticket", kTicket);
    MainScene* hall = runHall();
    advance(0.2f);
    ASSERT_TRUE(settle(hall));
    EXPECT_FALSE(Global::instance()->IsLogin());
    // Asserted, not just expected, because `back()` on an empty stack is undefined.
    ASSERT_EQ(hall->getStack().size(), 1u);
    EXPECT_NE(dynamic_cast<InfoDialog*>(hall->getStack().back()), nullptr);
}

// With no ticket, no flag and no accounts, the hall registers by itself. The test follows the new
// account through the result layer, the saved list and `AccountInfo`, and then through the login.
TEST_F(HallLogin, RegistrationShowsTheNewAccountAndRemembersIt) {
    MainScene* hall = runHall();
    advance(0.2f);
    ASSERT_TRUE(settle(hall));
    auto* result = topLayer<SignupFinishLayer>(hall);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getType(), SignupFinishLayer::kTypeRegistered);
    EXPECT_EQ(result->getName(), "guest0001");
    EXPECT_FALSE(result->getPassword().empty());
    int count = 0;
    _tagUSERLIST_USER20 accounts[UserData::kMaxUsers] = {};
    UserData::getUserList(count, accounts);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(accounts[0].name, "guest0001");
    EXPECT_NE(accounts[0].savePassword, 0);
    EXPECT_EQ(std::string(accounts[0].password), result->getPassword());
    EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("ExistsReg", false));
    EXPECT_EQ(Global::instance()->AccountInfo->AccountName, "guest0001");
    EXPECT_NE(Global::instance()->AccountInfo->Sign, "");
    EXPECT_FALSE(Global::instance()->IsLogin()) << "logged in only once the result is confirmed";

    // Confirming logs in with the shown name and password and enters the game with the account sign.
    hall->onLogin_UserPwd(result->getName().c_str(), result->getPassword().c_str());
    // Two requests run one after the other here, the account login and then entering the game, so
    // the wait has to span the gap between them.
    ASSERT_TRUE(settle(hall));
    EXPECT_TRUE(Global::instance()->IsLogin());
    EXPECT_EQ(Global::instance()->Ticket, kTicket);
    EXPECT_TRUE(asked("/User/EnterGameByMobile?accountSign=" +
                      web::urlEncode(Global::instance()->AccountInfo->Sign)));
}

// The first script is a refusal, the second a record with no `Sign`. Both must set `ExistsReg` and
// save no account.
TEST_F(HallLogin, FailedOrUnsignedRegistrationStillMarksTheDevice) {
    for (
        const char* script :
        {R"("mode": "fail")",
         R"("data": {"AccountID": 1, "SourceUserID": 1, "AccountName": "x", "LoginIP": "", "Pwd": "secret77"})"}) {
        peer->reset();
        // Wipes the flag the previous script left; with it still set, the hall would open the
        // login dialog and never try to register.
        clearSettings();
        peer->script("/Account/OneKeyRegisterNew", script);
        MainScene* hall = runHall();
        advance(0.2f);
        ASSERT_TRUE(settle(hall));
        EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("ExistsReg", false)) << script;
        EXPECT_TRUE(hall->getStack().empty()) << script;
        EXPECT_EQ(toastOf(hall), "登录失败") << script;
        int count = 0;
        _tagUSERLIST_USER20 accounts[UserData::kMaxUsers] = {};
        UserData::getUserList(count, accounts);
        EXPECT_EQ(count, 0);
        director->replaceScene(eng::Scene::create());
        steps(2);
    }
    // The next start opens the login dialog instead of a new registration.
    peer->reset();
    // The settings are deliberately not cleared this time: the flag from the last failed
    // registration is what leads to the dialog.
    MainScene* hall = runHall();
    advance(0.2f);
    ASSERT_TRUE(settle(hall));
    EXPECT_NE(topLayer<LoginLayer>(hall), nullptr);
    EXPECT_FALSE(asked("/Account/OneKeyRegisterNew"));
}

TEST_F(HallLogin, TheHallsLoginEntersWithTheAccountSignAndRemembersTheAccount) {
    eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
    MainScene* hall = runHall(true);
    steps(1);
    // The name has a space and non-ASCII letters and the password a `+`, so the query below shows
    // that both are escaped.
    hall->onLogin_UserPwd("玩家 a", "pass+word");
    ASSERT_TRUE(settle(hall));
    EXPECT_TRUE(Global::instance()->IsLogin());
    EXPECT_TRUE(
        asked("/LogIn/LogInByMobileNew?username=" + web::urlEncode("玩家 a") + "&pwd=pass%2Bword&vcode=&"));
    // The account sign, not the session ticket, goes into the enter-the-game query.
    const std::string sign = Global::instance()->AccountInfo->Sign;
    EXPECT_EQ(sign, "acct-sign-8001+/=");
    EXPECT_TRUE(asked("/User/EnterGameByMobile?accountSign=acct-sign-8001%2B%2F%3D"));
    int count = 0;
    _tagUSERLIST_USER20 accounts[UserData::kMaxUsers] = {};
    UserData::getUserList(count, accounts);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(accounts[0].password, "pass+word");
}

// Login takes two replies, and either can be refused. `entersGame` tells which one a row spoils:
// false stops at the account login, true means the second request went out and its record was
// rejected.
TEST_F(HallLogin, RefusedRepliesAreFailedLoginsThatChangeNothing) {
    eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
    struct Row {
        const char* path;
        const char* script;
        bool entersGame;
    } const rows[] = {
        {"/LogIn/LogInByMobileNew",
         R"("data": {"AccountID": 1, "SourceUserID": 1, "AccountName": "a", "LoginIP": "1.2.3.4"})", false},
        {"/LogIn/LogInByMobileNew",
         R"("data": {"AccountID": "x", "SourceUserID": 1, "AccountName": "a", "Sign": "s", "LoginIP": ""})",
         false},
        {"/LogIn/LogInByMobileNew", R"("mode": "garbage")", false},
        {"/User/EnterGameByMobile", R"("data": {"UserID": 1001, "NickName": "n"})", true},
        {"/User/EnterGameByMobile", R"("data": {"Sign": "tk", "UserID": 0})", true},
        {"/User/EnterGameByMobile", R"("data": {"Sign": "tk", "UserID": 1001, "GameStatus": [1]})", true},
    };
    for (const Row& r : rows) {
        // Also drops the previous script. If a spoiled account login stayed in force, the last
        // three rows would never reach the second request.
        peer->reset();
        Global::instance()->LogOut();
        // A marker to detect partial updates. The fifth row's record carries a usable `Sign` but
        // user 0; taking the ticket before checking the user would replace `before` with `tk`.
        Global::instance()->Ticket = "before";
        eng::UserDefault::getInstance().setStringForKey("Ticket", "before");
        peer->script(r.path, r.script);
        MainScene* hall = runHall(true);
        steps(1);
        hall->onLogin_UserPwd("someone", "secret77");
        ASSERT_TRUE(settle(hall));
        EXPECT_EQ(toastOf(hall), "登录失败") << r.script;
        EXPECT_FALSE(Global::instance()->IsLogin()) << r.script;
        EXPECT_EQ(Global::instance()->Ticket, "before") << r.script;
        EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Ticket"), "before") << r.script;
        EXPECT_EQ(asked("/User/EnterGameByMobile"), r.entersGame) << r.script;
        director->replaceScene(eng::Scene::create());
        steps(2);
    }
}

TEST_F(HallLogin, ACodeDemandOpensTheLoginDialogInsteadOfFailing) {
    eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
    peer->script("/LogIn/LogInByMobileNew", R"("mode": "code")");
    MainScene* hall = runHall(true);
    steps(1);
    // Closes the dialog the hall opened on entry, so the one found at the end can only come from
    // the server's demand for a code.
    hall->CloseAllLayer(true);
    advance(0.5f);
    ASSERT_TRUE(hall->getStack().empty());
    hall->onLogin_UserPwd("guest0007", "secret77");
    ASSERT_TRUE(settle(hall));
    EXPECT_NE(topLayer<LoginLayer>(hall), nullptr);
    EXPECT_EQ(toastOf(hall), "<none>");
    EXPECT_FALSE(asked("/User/EnterGameByMobile"));
}

TEST_F(HallLogin, ThePluginPathEntersWithTheAccountSign) {
    MainScene* hall = runHall(true);
    steps(1);
    // The sign and the ticket differ, so the logged query shows which of the two was sent.
    Global::instance()->AccountInfo->Sign = "acct+/=";
    Global::instance()->Ticket = "session";
    eng::NotificationCenter::getInstance().postNotification("MyUserSDKActionResult::onLoginSucceed");
    // Waits just for the request to reach the peer; the reply plays no part in this test.
    ASSERT_TRUE(frameUntil([&] { return asked("/User/EnterGameByMobile"); }));
    EXPECT_TRUE(asked("/User/EnterGameByMobile?accountSign=acct%2B%2F%3D"));
    (void)hall;
}

}  // namespace
}  // namespace halltest
