// The one login sequence driven from the hall's own login and from the login dialog, against the test web
// service and the lobby server: the same requests, the same stored record and the same lobby link from
// either screen, and each screen's own way of showing a failure; the one-key registration likewise.
#include <algorithm>

#include "engine/text/LabelTTF.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/SignupFinishLayer.h"
#include "game/session/WebService.h"
#include "game/ui/InfoDialog.h"
#include "tests/lobby/LobbyPeerFixture.h"

namespace halltest {
namespace {

// Runs each scenario once through the hall's own methods and once through the login dialog, and
// expects the same requests and the same stored accounts from both. hallFor prepares the screen,
// logIn or registerAccount acts and waits for the requests to end, and loginPaths and remembered
// read back what was asked and stored. Each pass ends in leave, because the login state, the
// request log, the lobby link and the accounts file outlast the hall; without it the next pass
// would see the last one's results.
enum Screen { kHall, kDialog };

// Names the pass in failure messages, as both screens run through the same expectations.
const char* nameOf(Screen screen) {
    return screen == kHall ? "the hall" : "the dialog";
}

class LoginSequenceTest : public LobbyPeerTest {
protected:
    // The base fixture goes first because the web service is given the lobby's port. A fatal
    // failure in the base returns from the base's SetUp alone, so it is asked for here before
    // lobby is used.
    void SetUp() override {
        LobbyPeerTest::SetUp();
        if (HasFatalFailure()) return;
        startWeb("127.0.0.1:" + lobby->portText());
        eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
    }

    // Until no request is under way over a few frames in a row: a completion may send the next one.
    bool settle() {
        // Counts idle frames in a row, and a pending request sets it back to 0. With pending
        // counts 1, 0, 0, 1 it goes 0, 1, 2, 0, so the gap between the login and the
        // enter-the-game request does not end the wait; five idle frames do.
        int quiet = 0;
        return frameUntil([&] {
            quiet = eng::HttpClient::getInstance()->pendingCount() == 0 ? quiet + 1 : 0;
            return quiet >= 5;
        });
    }
    // A hall that opened its login dialog; for the hall's own login the dialog is closed first, so that
    // what the hall shows is seen alone.
    MainScene* hallFor(Screen screen) {
        MainScene* hall = runHall(true);
        steps(1);
        if (screen == kHall) {
            // With the first dialog gone, a LoginLayer found later in a hall pass is one that the
            // hall opened itself in answer to the login.
            hall->CloseAllLayer(true);
            advance(0.5f);
        }
        return hall;
    }
    // The dialog pass fills the boxes and calls the click handler directly, without a tap. A
    // failed ASSERT ends this helper and not the test that called it, so the caller's expectations
    // still run.
    void logIn(Screen screen, MainScene* hall, const char* name, const char* password) {
        if (screen == kHall) {
            hall->onLogin_UserPwd(name, password);
        } else {
            LoginLayer* dialog = topLayer<LoginLayer>(hall);
            ASSERT_NE(dialog, nullptr);
            dialog->getNameBox()->setText(name);
            dialog->getPasswordBox()->setText(password);
            dialog->onLoginClicked(nullptr);
        }
        ASSERT_TRUE(settle());
    }
    void registerAccount(Screen screen, MainScene* hall) {
        if (screen == kHall) {
            hall->onQuickRegisterClicked(nullptr);
        } else {
            LoginLayer* dialog = topLayer<LoginLayer>(hall);
            ASSERT_NE(dialog, nullptr);
            dialog->onQuickRegisterClicked(nullptr);
        }
        ASSERT_TRUE(settle());
        // Once the requests are over, the layers need time as well: the result or message to come
        // up and the replaced dialog to leave the stack.
        advance(1.0f);
    }
    // The hall gone with nobody logged in: the lobby link goes with it.
    void leave() {
        // Logging out and dropping the scene end the lobby link, and the wait lets the lobby see
        // that, so a later connection count starts from zero. The web reset forgets requests and
        // scripts, which is why a script must be set after leave and not before it.
        Global::instance()->LogOut();
        director->replaceScene(eng::Scene::create());
        frameUntil([&] { return lobby->command("open") == "OK OPEN 0"; });
        web->reset();
        // Deletes the stored accounts, so that remembered gives an empty list until the next login
        // or registration.
        std::remove(UserData::cachePath().c_str());
    }

    // Gives each account as name:password, so one comparison covers names, passwords, order and
    // count.
    std::vector<std::string> remembered() {
        int count = 0;
        _tagUSERLIST_USER20 accounts[UserData::kMaxUsers] = {};
        UserData::getUserList(count, accounts);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i)
            names.push_back(std::string(accounts[i].name) + ":" + accounts[i].password);
        return names;
    }
    // The web service's request targets, each path once in the order first asked.
    std::vector<std::string> loginPaths() {
        const std::string log = web->requests();
        // Pairs each path with the place of its first hit in the log. Sorting the pairs puts the
        // paths in the order they were first asked, whatever the order of the list below; a path
        // asked twice still appears once.
        std::vector<std::pair<std::size_t, std::string>> seen;
        // No test here expects /user/ValidateUserSign. Because the lists are compared whole, a
        // request for it would fail them.
        for (const char* path : {"/LogIn/LogInByMobileNew", "/User/EnterGameByMobile",
                                 "/Account/OneKeyRegisterNew", "/user/ValidateUserSign"}) {
            const std::size_t at = log.find(path);
            if (at != std::string::npos) seen.emplace_back(at, path);
        }
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> paths;
        for (const auto& s : seen) paths.push_back(s.second);
        return paths;
    }
};

TEST_F(LoginSequenceTest, EitherScreenLogsInEntersTheGameStoresTheRecordAndLinks) {
    // The lobby's own count is not set back by leave, so it must read 1 after the hall's pass and
    // 2 after the dialog's.
    int logins = 0;
    for (Screen screen : {kHall, kDialog}) {
        SCOPED_TRACE(nameOf(screen));
        MainScene* hall = hallFor(screen);
        logIn(screen, hall, "player1", "secret77");
        EXPECT_EQ(loginPaths(),
                  (std::vector<std::string>{"/LogIn/LogInByMobileNew", "/User/EnterGameByMobile"}));
        const std::string log = web->requests();
        EXPECT_NE(log.find("/LogIn/LogInByMobileNew?username=player1&pwd=secret77&vcode=&"),
                  std::string::npos);
        // The login reply's account sign, not the session ticket, enters the game.
        EXPECT_NE(log.find("/User/EnterGameByMobile?accountSign=acct-sign-8001%2B%2F%3D"), std::string::npos)
            << log;
        Global* g = Global::instance();
        EXPECT_TRUE(g->IsLogin());
        EXPECT_EQ(g->Ticket, "ticket-abc+/=");
        EXPECT_EQ(g->AccountInfo->Sign, "acct-sign-8001+/=");
        EXPECT_EQ(remembered(), std::vector<std::string>{"player1:secret77"});
        // The lobby login follows the web requests over its own link, so settle does not cover it
        // and frames are run until the lobby reports it.
        EXPECT_TRUE(frameUntil(
            [&] { return lobby->command("logins") == "OK LOGINS " + std::to_string(logins + 1); }));
        ++logins;
        EXPECT_TRUE(MainScene::lobbyLinkOpen());
        advance(0.5f);
        EXPECT_EQ(topLayer<LoginLayer>(hall), nullptr) << "no dialog is left open";
        EXPECT_EQ(toastOf(hall), "<none>");
        leave();
    }
}

TEST_F(LoginSequenceTest, AFailedStepEndsTheSequenceAndEachScreenShowsItsOwn) {
    // dialogToast and dialogInfo hold for the dialog's pass; the hall shows the plain toast 登录失败
    // for every row but the code demand. entersGame tells whether the sequence gets as far as its
    // second request before it fails.
    const struct {
        const char* path;
        const char* script;
        bool entersGame;
        const char* dialogToast;  // what the dialog shows: a toast on it, or its information dialog
        const char* dialogInfo;
        bool codeDemand;  // the hall hands the login to the dialog, which asks for a code
    } rows[] = {
        {"/LogIn/LogInByMobileNew", R"("mode": "garbage")", false, "登录失败", "<none>", false},
        {"/LogIn/LogInByMobileNew", R"("mode": "fail", "message": "服务器忙")", false, "<none>",
         "登录失败服务器忙", false},
        {"/LogIn/LogInByMobileNew",
         R"("data": {"AccountID": 1, "SourceUserID": 1, "AccountName": "a", "LoginIP": ""})", false,
         "登录失败", "<none>", false},
        {"/LogIn/LogInByMobileNew", R"("mode": "code")", false, "<none>", "登录失败verification code needed",
         true},
        {"/User/EnterGameByMobile", R"("mode": "fail", "message": "维护中")", true, "<none>",
         "登录失败维护中", false},
        {"/User/EnterGameByMobile", R"("data": {"Sign": "tk", "UserID": 0})", true, "登录失败", "<none>",
         false},
    };
    for (const auto& r : rows) {
        for (Screen screen : {kHall, kDialog}) {
            SCOPED_TRACE(std::string(nameOf(screen)) + " " + r.script);
            // Set before the hall runs and again for each screen, since leave has cleared it.
            web->script(r.path, r.script);
            MainScene* hall = hallFor(screen);
            logIn(screen, hall, "player1", "secret77");
            // A refused login must end the sequence: one path is expected, and the second is added
            // for the rows that fail at entering the game.
            std::vector<std::string> paths = {"/LogIn/LogInByMobileNew"};
            if (r.entersGame) paths.push_back("/User/EnterGameByMobile");
            EXPECT_EQ(loginPaths(), paths);
            EXPECT_FALSE(Global::instance()->IsLogin());
            EXPECT_FALSE(MainScene::lobbyLinkOpen());
            EXPECT_EQ(lobby->command("conns"), "OK CONN 0");
            LoginLayer* dialog = topLayer<LoginLayer>(hall);
            // Having no box for a code, the hall opens the dialog in verify mode with the name
            // already in it. Neither the hall nor the dialog shows a failure then.
            if (screen == kHall && r.codeDemand) {
                ASSERT_NE(dialog, nullptr);
                EXPECT_TRUE(dialog->isVerifyMode());
                EXPECT_EQ(dialog->getNameBox()->getText(), "player1");
                EXPECT_EQ(toastOf(hall), "<none>");
                EXPECT_EQ(dialogText(dialog), "<none>");
            } else if (screen == kHall) {
                EXPECT_EQ(dialog, nullptr);
                EXPECT_EQ(toastOf(hall), "登录失败");
            } else {
                ASSERT_NE(dialog, nullptr) << "the dialog stays";
                // The dialog changes to verify mode for the code demand and for no other failure.
                EXPECT_EQ(dialog->isVerifyMode(), r.codeDemand);
                EXPECT_EQ(toastOf(dialog), r.dialogToast);
                EXPECT_EQ(dialogText(dialog), r.dialogInfo);
                EXPECT_EQ(toastOf(hall), "<none>");
            }
            leave();
        }
    }
}

TEST_F(LoginSequenceTest, EitherScreenRegistersRemembersAndShowsTheSignUpResult) {
    for (Screen screen : {kHall, kDialog}) {
        SCOPED_TRACE(nameOf(screen));
        MainScene* hall = hallFor(screen);
        registerAccount(screen, hall);
        // Registration stops after its one request: the account is remembered, but nobody is
        // logged in until the player does so.
        EXPECT_EQ(loginPaths(), std::vector<std::string>{"/Account/OneKeyRegisterNew"});
        auto* result = topLayer<SignupFinishLayer>(hall);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(hall->getStack().size(), 1u) << "the result stands alone";
        EXPECT_EQ(result->getName(), "guest0001");
        // Compared with the password on the result layer, so what the player is shown and what is
        // stored cannot differ.
        EXPECT_EQ(remembered(), std::vector<std::string>{"guest0001:" + result->getPassword()});
        EXPECT_EQ(Global::instance()->AccountInfo->AccountName, "guest0001");
        EXPECT_FALSE(Global::instance()->IsLogin());
        leave();

        // The second half repeats the registration with a refusal. The leave above has emptied the
        // stored accounts, so an empty list below means that the refusal stored nothing.
        web->script("/Account/OneKeyRegisterNew", R"("mode": "fail", "message": "太频繁")");
        hall = hallFor(screen);
        registerAccount(screen, hall);
        EXPECT_TRUE(remembered().empty());
        EXPECT_EQ(topLayer<SignupFinishLayer>(hall), nullptr);
        // The hall answers with its one general toast, while the dialog puts 注册失败 before the
        // service's own message.
        if (screen == kHall) {
            EXPECT_EQ(toastOf(hall), "登录失败");
        } else {
            EXPECT_EQ(dialogText(topLayer<LoginLayer>(hall)), "注册失败太频繁");
        }
        leave();
    }
}

}  // namespace
}  // namespace halltest
