// The hall's lobby link against the lobby server and the test web service, both peers of the test: one
// link per login, kept while the user stays, dropped when a hall exits with nobody logged in, and none for
// a login that names no lobby server.
#include "engine/services/NotificationCenter.h"
#include "game/lobby/LoginLayer.h"
#include "tests/lobby/LobbyPeerFixture.h"

namespace halltest {
namespace {

class HallLink : public LobbyPeerTest {
protected:
    // A hall entered with the saved ticket, run until the lobby server has seen the login or the bound
    // passed.
    MainScene* ticketLogin(int expectedLogins) {
        eng::UserDefault::getInstance().setStringForKey("Ticket", "ticket-abc+/=");
        MainScene* hall = runHall();
        EXPECT_TRUE(frameUntil([&] { return Global::instance()->IsLogin(); }));
        frameUntil([&] { return lobby->command("logins") == "OK LOGINS " + std::to_string(expectedLogins); });
        return hall;
    }
};

TEST_F(HallLink, OneLinkPerLoginDroppedWhenTheHallExitsLoggedOut) {
    startWeb("127.0.0.1:" + lobby->portText());
    ticketLogin(1);
    EXPECT_TRUE(MainScene::lobbyLinkOpen());
    EXPECT_EQ(lobby->command("conns"), "OK CONN 1");
    EXPECT_EQ(lobby->command("logins"), "OK LOGINS 1");

    // Coming back to the hall while logged in opens no second link.
    for (int again = 0; again < 2; ++again) {
        director->replaceScene(MainScene::scene(false));
        advance(0.7f);
    }
    frameUntil([&] { return false; }, 200);
    EXPECT_EQ(lobby->command("conns"), "OK CONN 1");
    EXPECT_EQ(lobby->command("open"), "OK OPEN 1");

    // Signed out: the hall that goes disconnects; the next login opens a new link.
    Global::instance()->LogOut();
    director->replaceScene(eng::Scene::create());
    ASSERT_TRUE(frameUntil([&] { return lobby->command("open") == "OK OPEN 0"; }));
    EXPECT_FALSE(MainScene::lobbyLinkOpen());
    ticketLogin(2);
    EXPECT_EQ(lobby->command("conns"), "OK CONN 2");
    EXPECT_EQ(lobby->command("open"), "OK OPEN 1");
}

// However the user logs in (the ticket, the dialog, the plug-in's login), the record that entered the game
// says which lobby server the link goes to.
TEST_F(HallLink, EveryWayOfLoggingInOpensTheLinkTheRecordNames) {
    startWeb("127.0.0.1:" + lobby->portText());
    eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
    MainScene* hall = runHall(true);
    steps(1);
    LoginLayer* dialog = topLayer<LoginLayer>(hall);
    ASSERT_NE(dialog, nullptr);
    dialog->getNameBox()->setText("player1");
    dialog->getPasswordBox()->setText("secret77");
    dialog->onLoginClicked(nullptr);
    ASSERT_TRUE(frameUntil([&] { return Global::instance()->IsLogin(); }));
    EXPECT_TRUE(frameUntil([&] { return lobby->command("logins") == "OK LOGINS 1"; }));
    EXPECT_TRUE(MainScene::lobbyLinkOpen());

    // Signed out; the plug-in's login enters the game and the new hall links again.
    Global::instance()->LogOut();
    director->replaceScene(eng::Scene::create());
    ASSERT_TRUE(frameUntil([&] { return lobby->command("open") == "OK OPEN 0"; }));
    director->replaceScene(MainScene::scene(true));
    steps(2);
    eng::NotificationCenter::getInstance().postNotification("MyUserSDKActionResult::onLoginSucceed");
    ASSERT_TRUE(frameUntil([&] { return Global::instance()->IsLogin(); }));
    EXPECT_TRUE(frameUntil([&] { return lobby->command("logins") == "OK LOGINS 2"; }));
    EXPECT_EQ(lobby->command("open"), "OK OPEN 1");
}

TEST_F(HallLink, ALoginThatNamesNoLobbyServerOpensNoLink) {
    startWeb("");
    ticketLogin(0);
    frameUntil([&] { return false; }, 300);
    EXPECT_FALSE(MainScene::lobbyLinkOpen());
    EXPECT_EQ(lobby->command("conns"), "OK CONN 0");
}

}  // namespace
}  // namespace halltest
