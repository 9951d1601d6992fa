// Entering the modes from the hall: the guard table (a League player without a club goes to the club guide),
// the modes not built yet, a test row standing for a built mode against a game server peer, and offline play
// with the way back.
#include <typeinfo>

#include "engine/base/Value.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/ClubGuideScene.h"
#include "game/lobby/LoginLayer.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/modes/offline/table/CGameSceneEx.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/platform/StringUtils.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/table/CGameNotify.h"
#include "game/ui/InfoDialog.h"
#include "tests/lobby/HallFixture.h"
#include "tests/network/PeerProcess.h"

namespace halltest {
namespace {

constexpr int kRoomTag = 4711;

// The notification singleton and the room of the test row.
CGameNotify* testNotify() {
    static CGameNotify notify(GAME_TYPE_TZ);
    return &notify;
}
int g_rooms = 0;
eng::Scene* testRoom() {
    ++g_rooms;
    eng::Scene* room = eng::Scene::create();
    room->setTag(kRoomTag);
    return room;
}

class HallEntry : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        g_rooms = 0;
        prepareModeEntry();
        testNotify()->SetRoomScene(nullptr);
        testNotify()->SetGameScene(nullptr);
    }
    void TearDown() override {
        mc::MCClientFactory::setCipherKey(kKey);
        HallTest::TearDown();
    }
    // The Challenge row stands for a built mode.
    void buildChallenge() {
        for (GameMode& row : gameModes())
            if (row.type == GAME_TYPE_TZ) {
                row.notify = testNotify;
                row.room = testRoom;
            }
    }
};

TEST_F(HallEntry, AUserInAnotherModeIsToldOnEveryEntry) {
    struct Row {
        int status;
        bool reentered;
        int type;
        const char* text;
    } const rows[] = {
        {GAME_TYPE_CB, false, GAME_TYPE_TZ, "您正处于对抗赛场景中，请先退出对抗赛！"},
        {GAME_TYPE_CB, true, GAME_TYPE_TZ, "您正处于对抗赛场景中，请先退出对抗赛！"},
        {GAME_TYPE_TZ, false, GAME_TYPE_LS, "您正处于挑战赛场景中，请先退出挑战赛！"},
        {GAME_TYPE_LS, true, GAME_TYPE_OFFLINE, "您正处于全国联赛场景中，请先退出全国联赛！"},
    };
    for (const Row& r : rows) {
        // The hall's own re-entry into the recorded mode is not the case here (the League's connects now).
        Global::instance()->AutoEntered = true;
        // The re-entry after login has run; the flag says whether it had.
        MainScene* hall = enter(r.status);
        Global::instance()->AutoEntered = r.reentered;
        hall->CloseAllLayer(true);
        advance(0.5f);
        hall->enterGame(r.type);
        EXPECT_EQ(dialogText(hall), r.text) << r.status << " " << r.reentered;
        EXPECT_FALSE(hall->isEntering());
        EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);
        EXPECT_FALSE(dynamic_cast<eng::TransitionScene*>(running()));
    }
}

TEST_F(HallEntry, GuardsBeforeAClientIsMade) {
    buildChallenge();
    // Offline play is entered at once, with the slide the hall's next screens use.
    MainScene* hall = enter();
    hall->enterGame(GAME_TYPE_OFFLINE);
    EXPECT_TRUE(hall->isEntering());
    director->step(0);
    auto* slide = dynamic_cast<eng::TransitionScene*>(running());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(typeid(*slide), typeid(*MainScene::slideInFromRight(eng::Scene::create())));
    EXPECT_NE(rootOf<GameOffline::CGameSceneEx>(slide->getInScene()), nullptr);
    EXPECT_FALSE(CGameRequest::instance()->GetClient());
    advance(0.5f);

    // No network: the offline-or-quit question, nothing else.
    java.network = false;
    hall = enter();
    hall->enterGame(GAME_TYPE_TZ);
    EXPECT_EQ(dialogText(hall), StringUtils::getStringByKey("Network_NotConnect"));
    EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);
    java.network = true;

    // Not logged in: the login dialog.
    Global::instance()->LogOut();
    hall->CloseAllLayer(true);
    advance(0.5f);
    hall->enterGame(GAME_TYPE_TZ);
    EXPECT_NE(topLayer<LoginLayer>(hall), nullptr);
    EXPECT_FALSE(hall->isEntering());
    EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);

    // The League without a club: the club guide slides in over the hall, and no client is made.
    hall = enter(0, 0);
    hall->enterGame(GAME_TYPE_LS);
    EXPECT_TRUE(hall->isEntering());
    EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);
    director->step(0);
    auto* toGuide = dynamic_cast<eng::TransitionScene*>(running());
    ASSERT_NE(toGuide, nullptr);
    EXPECT_EQ(typeid(*toGuide), typeid(*MainScene::slideInFromRight(eng::Scene::create())));
    EXPECT_NE(rootOf<ClubGuideScene>(toGuide->getInScene()), nullptr);
    advance(0.5f);
}

TEST_F(HallEntry, ModesThatCannotBeEnteredShowTheirToastAndChangeNothing) {
    MainScene* hall = enter();
    struct Row {
        int type;
        const char* key;
        bool built;
        const char* host;
        bool key_ok;
    } const rows[] = {
        {GAME_TYPE_CB, "Enter_CbGame_Failure", false, "127.0.0.1", true},  // a build without its folder
        {GAME_TYPE_TZ, "Enter_TZGame_Failure", true, "", true},            // no server address
        {GAME_TYPE_TZ, "Enter_TZGame_Failure", true, "127.0.0.1", false},  // no client can be made
    };
    for (const Row& r : rows) {
        resetGameModes();
        if (r.built) buildChallenge();
        // Every mode of the application is built: a row keeps its server and texts without its scenes, as a
        // build without the mode's folder lists it.
        for (GameMode& row : gameModes()) {
            if (r.built || row.type != r.type) continue;
            row.notify = nullptr;
            row.room = nullptr;
            row.table = nullptr;
        }
        MConfig::instance()->ChallengeHost = r.host;
        mc::MCClientFactory::setCipherKey(r.key_ok ? kKey : "");
        testNotify()->NotifyEnable(false);
        for (int tap = 0; tap < 2; ++tap) {  // the next tap works the same way
            Toast::dismiss(hall);
            hall->enterGame(r.type);
            EXPECT_EQ(toastOf(hall), StringUtils::getStringByKey(r.key)) << r.type << " " << r.host;
            auto* toast = dynamic_cast<Toast*>(hall->getChildByTag(ui::kTagToast));
            ASSERT_NE(toast, nullptr);
            EXPECT_FLOAT_EQ(toast->getDuration(), 2);
            EXPECT_FALSE(hall->isEntering());
            EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);
            EXPECT_FALSE(testNotify()->IsEnabled());
        }
    }
    EXPECT_EQ(g_rooms, 0);
}

TEST_F(HallEntry, TheChallengeIsBuiltAndItsRoomFollowsTheConnection) {
    resetGameModes();
    const GameMode* row = findGameMode(GAME_TYPE_TZ);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->built());
    EXPECT_EQ(row->notify(), Singleton<GameTZ::CGameNotifyEx>::instance());
    MainScene* hall = enter();
    hall->enterGameCallback(HttpCallBackInfo::create(true, "", eng::Integer::create(GAME_TYPE_TZ)));
    advance(0.5f);
    ASSERT_FALSE(running()->getChildren().empty());
    EXPECT_NE(dynamic_cast<GameTZ::CRoomSceneEx*>(running()->getChildren().front()), nullptr);
    Singleton<GameTZ::CGameNotifyEx>::instance()->SetRoomScene(nullptr);
}

TEST_F(HallEntry, TheLeagueIsBuiltAndItsRoomFollowsTheConnection) {
    resetGameModes();
    const GameMode* row = findGameMode(GAME_TYPE_LS);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(row->built());
    EXPECT_EQ(row->notify(), Singleton<GameLS::CGameNotifyEx>::instance());
    MainScene* hall = enter();
    hall->enterGameCallback(HttpCallBackInfo::create(true, "", eng::Integer::create(GAME_TYPE_LS)));
    advance(0.5f);
    ASSERT_FALSE(running()->getChildren().empty());
    EXPECT_NE(dynamic_cast<GameLS::CRoomSceneEx*>(running()->getChildren().front()), nullptr);
    Singleton<GameLS::CGameNotifyEx>::instance()->SetRoomScene(nullptr);
}

TEST_F(HallEntry, ABuiltModeConnectsAndItsRoomSlidesIn) {
    nettest::KeyConfig key(kKey);
    nettest::PeerProcess server(key.path());
    ASSERT_GT(server.port(), 0) << "the game server peer did not start";
    buildChallenge();
    MConfig::instance()->ChallengePort = server.portText();
    MainScene* hall = enter();
    testNotify()->NotifyEnable(false);
    hall->enterGame(GAME_TYPE_TZ);
    EXPECT_TRUE(hall->isEntering());
    mc::MCClient* client = CGameRequest::instance()->GetClient();
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(testNotify()->IsEnabled());
    // A second tap while the link is being made does nothing.
    hall->enterGame(GAME_TYPE_TZ);
    EXPECT_EQ(CGameRequest::instance()->GetClient(), client);
    ASSERT_TRUE(frameUntil([&] { return g_rooms == 1; }));
    auto* slide = dynamic_cast<eng::TransitionScene*>(running());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(typeid(*slide), typeid(*MainScene::slideInFromRight(eng::Scene::create())));
    EXPECT_EQ(slide->getInScene()->getTag(), kRoomTag);
    EXPECT_FALSE(hall->isEntering());
    advance(0.5f);
    EXPECT_EQ(running()->getTag(), kRoomTag);
}

TEST_F(HallEntry, AModeWhoseServerDoesNotAnswerShowsItsToast) {
    buildChallenge();
    MConfig::instance()->ChallengePort = "1";  // nothing listens there
    MainScene* hall = enter();
    hall->enterGame(GAME_TYPE_TZ);
    ASSERT_TRUE(hall->isEntering());
    ASSERT_TRUE(frameUntil([&] { return !hall->isEntering(); }, 20000));
    EXPECT_EQ(toastOf(hall), StringUtils::getStringByKey("Enter_TZGame_Failure"));
    EXPECT_EQ(g_rooms, 0);
    EXPECT_EQ(running(), hall->getParent());
}

TEST_F(HallEntry, AConnectionAnswerOfAnotherTypeShowsAnEmptyToast) {
    MainScene* hall = enter();
    hall->enterGameCallback(HttpCallBackInfo::create(false, "", eng::Integer::create(GAME_TYPE_OFFLINE)));
    EXPECT_EQ(toastOf(hall), "");
    hall->enterGameCallback(HttpCallBackInfo::create(true, "", eng::Integer::create(GAME_TYPE_OFFLINE)));
    EXPECT_EQ(running(), hall->getParent());
}

TEST_F(HallEntry, OfflinePlayThenAnOnlineModeLeavesTheRequestPathOnline) {
    nettest::KeyConfig key(kKey);
    nettest::PeerProcess server(key.path());
    ASSERT_GT(server.port(), 0);
    buildChallenge();
    MConfig::instance()->ChallengePort = server.portText();
    MainScene* hall = enter();
    hall->enterGame(GAME_TYPE_OFFLINE);
    advance(0.5f);
    auto* table = rootOf<GameOffline::CGameSceneEx>(running());
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(CGameRequest::instance()->IsOffline());
    table->OnGameLeaveOK(nullptr, 0);
    advance(0.5f);
    hall = hallOf(running());
    ASSERT_NE(hall, nullptr) << "offline play goes back to the hall";
    EXPECT_EQ(GameOffline::InstalledGameServer(), 0);
    hall->enterGame(GAME_TYPE_TZ);
    EXPECT_FALSE(CGameRequest::instance()->IsOffline());
    ASSERT_TRUE(frameUntil([&] { return g_rooms == 1; }));
    EXPECT_FALSE(CGameRequest::instance()->IsOffline());
}

}  // namespace
}  // namespace halltest
