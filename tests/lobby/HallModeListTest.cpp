// The hall and the scene factory find a mode only in the list of modes: a list of test rows (the Challenge
// built or not, the Versus not built, offline play) drives the hall's entry and the factory's tables, in a
// program that links no mode.
#include <vector>

#include "engine/base/Value.h"
#include "engine/text/LabelTTF.h"
#include "game/app/GameDelegate.h"
#include "game/platform/StringUtils.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/table/CGameNotify.h"
#include "game/ui/InfoDialog.h"
#include "tests/lobby/HallFixture.h"
#include "tests/network/PeerProcess.h"

namespace halltest {
namespace {

// Builds lists of mode rows whose functions return empty scenes marked with a tag, so the tag of a
// scene tells which row's function made it. The hall takes a row from `enterGame` to a connection
// and a room, to a table, or to a toast or dialog; the factory takes it from a type to a table.
// The functions record their calls in `g_rooms` and `g_asks`, which are cleared before each test.
// Tests that need another list install it before they enter the hall or ask the factory.
constexpr int kRoomTag = 4801, kTableTag = 4802, kOfflineTag = 4803;
// Busy texts no mode of the application has: the hall can only have them from the rows.
constexpr const char* kChallengeBusy = "测试行：挑战赛";
constexpr const char* kVersusBusy = "测试行：对抗赛";

// Created on the first call and then shared, so the row and the tests see the same object. Its
// state outlives a test, which is why `SetUp` resets it.
CGameNotify* testNotify() {
    static CGameNotify notify(GAME_TYPE_TZ);
    return &notify;
}
eng::Scene* tagged(int tag) {
    eng::Scene* scene = eng::Scene::create();
    scene->setTag(tag);
    return scene;
}
int g_rooms = 0;
eng::Scene* testRoom() {
    ++g_rooms;
    return tagged(kRoomTag);
}
// What the tables were asked with.
struct TableAsk {
    // Kept only to compare identity; it is never followed.
    BaseScene* room;
    bool restart;
};
std::vector<TableAsk> g_asks;
eng::Scene* testTable(BaseScene* room, bool restart) {
    g_asks.push_back({room, restart});
    return tagged(kTableTag);
}
eng::Scene* testOffline(BaseScene* room, bool restart) {
    g_asks.push_back({room, restart});
    return tagged(kOfflineTag);
}

// An unbuilt mode keeps its type, server settings and texts and loses just its functions, so the
// hall can still name it. The Versus row is always in that state, and the offline row has a table
// function but no server.
std::vector<GameMode> testList(bool challengeBuilt) {
    GameMode challenge{
        GAME_TYPE_TZ, &MConfig::ChallengeHost, &MConfig::ChallengePort, testNotify,         testRoom,
        testTable,    "Enter_TZGame_Failure",  kChallengeBusy,          "DefaultCoachID_TZ"};
    if (!challengeBuilt) {
        challenge.notify = nullptr;
        challenge.room = nullptr;
        challenge.table = nullptr;
    }
    return {challenge,
            {GAME_TYPE_CB, &MConfig::CompeteHost, &MConfig::CompetePort, nullptr, nullptr, nullptr,
             "Enter_CbGame_Failure", kVersusBusy, "DefaultCoachID_CB"},
            {GAME_TYPE_OFFLINE, nullptr, nullptr, nullptr, nullptr, testOffline, nullptr, nullptr, nullptr}};
}

}  // namespace

// Stands outside the unnamed namespace so that code in other files can call it. The static list
// keeps the returned reference valid for the whole run.
const std::vector<GameMode>& hallTestModes() {
    static const std::vector<GameMode> rows = testList(true);
    return rows;
}

namespace {

class HallModeList : public HallTest {
protected:
    // The shared notification is switched off and its scene pointers cleared, so it cannot point
    // at scenes of an earlier test or pass for enabled by this one.
    void SetUp() override {
        HallTest::SetUp();
        g_rooms = 0;
        g_asks.clear();
        prepareModeEntry();
        testNotify()->NotifyEnable(false);
        testNotify()->SetRoomScene(nullptr);
        testNotify()->SetGameScene(nullptr);
    }
};

TEST_F(HallModeList, TheListedChallengeConnectsAndItsRoomSlidesIn) {
    // The key is declared before the server that reads its path, so it is also destroyed after it.
    nettest::KeyConfig key(kKey);
    nettest::PeerProcess server(key.path());
    ASSERT_GT(server.port(), 0) << "the game server peer did not start";
    // The row holds a pointer to this member, so the port must be set before the hall enters the
    // mode.
    MConfig::instance()->ChallengePort = server.portText();
    MainScene* hall = enter();
    hall->enterGame(GAME_TYPE_TZ);
    EXPECT_TRUE(hall->isEntering());
    EXPECT_NE(CGameRequest::instance()->GetClient(), nullptr);
    EXPECT_TRUE(testNotify()->IsEnabled()) << "the row's notification hears the connection";
    ASSERT_TRUE(frameUntil([&] { return g_rooms == 1; }));
    // Lets the slide finish; until then the running scene is the transition and not the room.
    advance(0.5f);
    EXPECT_EQ(running()->getTag(), kRoomTag);
}

// Without scenes, entering must stop before any connection: no client, no enabled notification, no
// room, just the toast of the row's own key.
TEST_F(HallModeList, ARowWithoutScenesShowsItsToastAndItsBusyTextComesFromTheList) {
    struct Row {
        bool challengeBuilt;
        int type;
        const char* key;
    } const rows[] = {
        {false, GAME_TYPE_TZ, "Enter_TZGame_Failure"},
        {true, GAME_TYPE_CB, "Enter_CbGame_Failure"},
        {false, GAME_TYPE_CB, "Enter_CbGame_Failure"},
    };
    for (const Row& r : rows) {
        installGameModes(testList(r.challengeBuilt));
        MainScene* hall = enter();
        hall->enterGame(r.type);
        EXPECT_EQ(toastOf(hall), StringUtils::getStringByKey(r.key)) << r.type << " " << r.challengeBuilt;
        EXPECT_FALSE(hall->isEntering());
        EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);
        EXPECT_FALSE(testNotify()->IsEnabled());
        advance(0.5f);
    }
    EXPECT_EQ(g_rooms, 0);

    // A user still in a mode is told with that mode's row, built or not.
    const struct {
        int status;
        int type;
        const char* text;
    } busy[] = {{GAME_TYPE_TZ, GAME_TYPE_CB, kChallengeBusy}, {GAME_TYPE_CB, GAME_TYPE_TZ, kVersusBusy}};
    // The text comes from the mode the user is still in, not from the one asked for: status
    // Challenge with a request for Versus gives the Challenge text. The last list installed above
    // has neither mode built, so both texts come from unbuilt rows.
    for (const auto& b : busy) {
        MainScene* hall = enter(b.status);
        Global::instance()->AutoEntered = true;
        // Clears the layers from entry, so the dialog read below is the one `enterGame` opened.
        hall->CloseAllLayer(true);
        advance(0.5f);
        hall->enterGame(b.type);
        EXPECT_EQ(dialogText(hall), b.text) << b.status;
        EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);
    }
}

TEST_F(HallModeList, OfflinePlayIsTheTableOfItsRow) {
    MainScene* hall = enter();
    hall->enterGame(GAME_TYPE_OFFLINE);
    EXPECT_TRUE(hall->isEntering());
    // One frame of zero length starts the slide without moving it on, so the transition is still
    // running and its incoming scene can be examined.
    director->step(0);
    auto* slide = dynamic_cast<eng::TransitionScene*>(running());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->getInScene()->getTag(), kOfflineTag);
    ASSERT_EQ(g_asks.size(), 1u);
    // The hall is not a room, so the table is asked with none.
    EXPECT_EQ(g_asks[0].room, nullptr);
    EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);
}

// A type whose row lacks a table and a type with no row both give null, and no table function is
// called.
TEST_F(HallModeList, TheFactoryAnswersTheTableOfTheRowOfTheType) {
    MainScene* room = runHall();  // any scene of the game may ask
    struct Case {
        bool challengeBuilt;
        int type;
        bool restart;
        int tag;  // 0: no table
    } const cases[] = {
        {true, GAME_TYPE_TZ, true, kTableTag},
        {true, GAME_TYPE_TZ, false, kTableTag},
        {false, GAME_TYPE_TZ, true, 0},
        {true, GAME_TYPE_CB, true, 0},
        {true, GAME_TYPE_LS, true, 0},  // no row
        {true, GAME_TYPE_OFFLINE, false, kOfflineTag},
    };
    for (const Case& c : cases) {
        installGameModes(testList(c.challengeBuilt));
        g_asks.clear();
        eng::Scene* table = GameDelegate::instance()->getGameScene(c.type, room, c.restart);
        EXPECT_EQ(table ? table->getTag() : 0, c.tag) << c.type << " " << c.challengeBuilt;
        // Exactly one call for a table and none otherwise; the assertion also guards the access to
        // `g_asks[0]`.
        ASSERT_EQ(g_asks.size(), c.tag ? 1u : 0u);
        if (c.tag) {
            EXPECT_EQ(g_asks[0].room, room);
            EXPECT_EQ(g_asks[0].restart, c.restart);
        }
    }
    // The factory's own offline entry is the offline row's table, asked with no room.
    g_asks.clear();
    eng::Scene* offline = GameDelegate::instance()->getGameOfflineScene();
    ASSERT_NE(offline, nullptr);
    EXPECT_EQ(offline->getTag(), kOfflineTag);
    ASSERT_EQ(g_asks.size(), 1u);
    EXPECT_EQ(g_asks[0].room, nullptr);
    // With an empty list the offline entry answers null too.
    installGameModes({});
    EXPECT_EQ(GameDelegate::instance()->getGameOfflineScene(), nullptr);
}

}  // namespace
}  // namespace halltest
