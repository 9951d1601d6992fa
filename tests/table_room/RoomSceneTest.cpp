// Tests of the room scene base: login once, logout by the back key, coach keys, the return to the hall,
// failed room replies, the connection-aware base's time-out, foreground and lost-link paths in a room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/director/Transition.h"
#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/GameModes.h"
#include "game/table/coach/CMenuCoachBoard.h"
#include "game/table/dialogs/CDlgSetCoach.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UiTags.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace {

// What a mode adds to the room: its notification singleton and its coach button.
class TestRoom : public CRoomScene {
public:
    TestRoom(enGAME_TYPE type, CGameNotify* notify) : CRoomScene(type), notify_(notify) {}
    // Leads the room to the fixture's own object, so a reply fed to notify reaches the room under
    // test.
    CGameNotify* shareGameNotify() override { return notify_; }
    void OnBtnCoach(eng::Ref*) override { ++coachPresses; }
    int coachPresses = 0;

private:
    // Not owned; it points at the fixture's notify member.
    CGameNotify* notify_;
};

// The row of the mode these rooms stand for, as a list of modes gives it; no room needs more of it.
GameMode VersusRow() {
    // The fields are given by position: the type comes first and the settings key of the mode's
    // default coach last, with the seven pointers between them null.
    return {GAME_TYPE_CB, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "DefaultCoachID_CB"};
}

// Stands a room on the stepped director with a fake client that records what is sent. A test plays
// the server by hand: enter() starts the login, reply() answers whatever is awaited, and the fake
// factory records which scenes and panels were asked for.
class RoomScene : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        installGameModes({VersusRow()});
        // Static, so a single scratch directory serves all the tests of this fixture in one run.
        static const ddztest::ScratchDir writable("ddz_table_room");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Init(&client);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        // The count is kept by the class and not by notify, so a fresh fixture object alone would
        // not clear it.
        CGameNotify::SetLostLinkCount(0);
        IGame::get()->m_pGameDelegate = &factory;
        Global* g = Global::instance();
        g->UserInfo->UserID = 7001;
        // Starts at 0 so that the login reply's change to GAME_TYPE_CB can be seen.
        g->UserInfo->GameStatus = 0;
        g->Ticket = "sign-7001";
        g->AutoEntered = false;
    }
    void TearDown() override {
        // Runs while client and notify still exist; both are destroyed after TearDown, but the
        // singletons that were given the client stay.
        tabletest::resetRequestPath();
        installGameModes({});
        IGame::get()->m_pGameDelegate = nullptr;
        UiFixture::TearDown();
    }
    // Makes a room and puts it on screen, which sends the login unless a request is already
    // awaited. A second call in the same test replaces the value of room, so the earlier pointer
    // must not be used afterwards.
    TestRoom* enter(enGAME_TYPE type = GAME_TYPE_CB) {
        TestRoom* r = new TestRoom(type, &notify);
        EXPECT_TRUE(r->init());
        r->autorelease();
        return room = runRoot(r);
    }
    // Answers with the session the response side holds at this moment, so the message matches the
    // request now awaited. Calling it twice in a row therefore answers two requests in turn,
    // provided that handling the first one sent the second. The tests use result 10 for success.
    void reply(int result, const void* body = nullptr, int len = 0) {
        int session = CGameResponse::instance()->GetSession();
        tabletest::deliverMessage(notify, &client, MC_KIND_REPLY, result, session, body, len);
    }
    // Logs the room in: the login reply, then the wealth reply it asks for.
    void loggedIn() {
        reply(10);
        tagWEALTH w{};
        w.Gold = 1200;
        reply(10, &w, sizeof w);
    }
    // Counts the messages with this id since the fixture was made; each comparison adds 0 or 1. A
    // message still queued is not in client.sent and does not count.
    int sent(int msgId) const {
        int n = 0;
        for (const auto& s : client.sent) n += s.msgId == msgId;
        return n;
    }
    eng::Scene* running() { return director->getRunningScene(); }

    tabletest::FakeClient client;
    CGameNotify notify{GAME_TYPE_CB};
    testkit::FakeSceneFactory factory;
    // Not owned: the scene graph holds the room, so the pointer is stale once its scene has been
    // dropped.
    TestRoom* room = nullptr;
};

TEST_F(RoomScene, FirstEntryLogsInAndAsksForTheWealth) {
    enter();
    ASSERT_EQ(client.sent.size(), 1u);
    const auto& login = client.sent[0];
    EXPECT_EQ(login.msgId, 500015);
    EXPECT_TRUE(login.await);
    // The size is asserted before the bytes are read. The user id lies at byte 0, the ticket text
    // starts at byte 4 and the next word checked is at byte 260, so text and its ending zero have
    // at most 256 bytes.
    ASSERT_EQ(login.bytes.size(), 276u);
    EXPECT_EQ(tabletest::wordAt(login.bytes, 0), 7001);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(login.bytes.data() + 4)), "sign-7001");
    EXPECT_EQ(tabletest::wordAt(login.bytes, 260), 2);
    EXPECT_EQ(notify.GetRoomScene(), room);
    // While a reply is awaited the status tells which one: 2000 for the login, 1 for the logout
    // further down. It is 0 when nothing is pending.
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 2000);
    EXPECT_FALSE(room->IsLoggedIn());

    // An empty success reply is enough to log the room in. Handling it also records the mode in
    // GameStatus and sends the wealth request, all before this call returns.
    reply(10);
    EXPECT_TRUE(room->IsLoggedIn());
    EXPECT_EQ(Global::instance()->UserInfo->GameStatus, GAME_TYPE_CB);
    ASSERT_EQ(sent(500100), 1);
    EXPECT_EQ(tabletest::wordAt(client.sent.back().bytes, 0), 7001);
    tagWEALTH w{};
    w.Gold = 1200;
    reply(10, &w, sizeof w);
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 1200);
}

// A pushed scene covers the room without destroying it, so its logged-in state survives and the
// return registers the room again without a new login.
TEST_F(RoomScene, SecondEntryAfterTheTablePopsSendsNoSecondLogin) {
    enter();
    loggedIn();
    director->pushScene(eng::Scene::create());
    steps(2);
    // While covered, the room is no longer the request path's current scene, yet its sprite sheets
    // stay loaded because it will be shown again.
    EXPECT_EQ(CGameRequest::instance()->GetCurScene(), nullptr);
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->hasFrame("g_room_table_back.png"));
    director->popScene();
    steps(2);
    EXPECT_EQ(sent(500015), 1);
    EXPECT_EQ(CGameRequest::instance()->GetCurScene(), room);
    EXPECT_EQ(notify.GetRoomScene(), room);
}

TEST_F(RoomScene, BackKeyLogsOutAndQueuesBehindAnAwaitedReply) {
    enter();
    // The login reply is still awaited and the room's overlay is up: the logout waits its turn.
    back();
    EXPECT_EQ(sent(500020), 0);
    // The back key does not send past an awaited reply; it leaves one entry in the queue.
    EXPECT_EQ(CGameRequest::instance()->QueueCount(), 1);
    back();  // a second press while one is queued is dropped
    EXPECT_EQ(CGameRequest::instance()->QueueCount(), 1);
    // The login reply's own wealth request goes first (it is sent while the reply is handled); the
    // logout follows the wealth reply.
    reply(10);
    EXPECT_EQ(client.sent.back().msgId, 500100);
    EXPECT_EQ(sent(500020), 0);
    tagWEALTH w{};
    reply(10, &w, sizeof w);
    // The order on the wire is login, wealth, logout: each reply frees the path for one more
    // message, and the wealth request takes the first free place.
    ASSERT_EQ(sent(500020), 1);
    EXPECT_EQ(client.sent.back().msgId, 500020);
    ASSERT_EQ(client.sent.back().bytes.size(), 20u);
    EXPECT_EQ(tabletest::wordAt(client.sent.back().bytes, 0), 7001);
    // The logout is now the awaited request, and taking it from the queue has left the queue
    // empty.
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 1);
    EXPECT_EQ(CGameRequest::instance()->QueueCount(), 0);
}

TEST_F(RoomScene, TopBarBackButtonActsAsTheBackKey) {
    enter();
    // With both replies in, nothing is awaited, so the logout goes out at once and is not queued.
    loggedIn();
    room->MainTopLayerListener_onBack();
    EXPECT_EQ(sent(500020), 1);
}

TEST_F(RoomScene, BackKeyWithAPanelOpenClosesThePanelOnly) {
    enter();
    loggedIn();
    room->MainTopLayerListener_onAddGold();
    ASSERT_EQ(room->getStack().size(), 1u);
    // The panel gets 30 frames to finish its entrance before the key is pressed, and as many again
    // to leave the stack.
    steps(30);
    back();
    steps(30);
    EXPECT_EQ(sent(500020), 0);
    EXPECT_TRUE(room->getStack().empty());
}

TEST_F(RoomScene, LogoutReplyLeavesForTheHallWithTheSlide) {
    Global::instance()->UserInfo->GameStatus = 0;
    enter();
    loggedIn();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    EXPECT_TRUE(frames->hasFrame("g_room_table_back.png"));
    back();
    reply(10);
    // The room is marked as leaving as soon as the reply is handled, while the director changes
    // scenes on the next frame.
    EXPECT_TRUE(room->IsLeaving());
    EXPECT_EQ(Global::instance()->UserInfo->GameStatus, 0);
    EXPECT_TRUE(Global::instance()->AutoEntered);
    steps(1);
    // After one frame the running scene is the transition; the hall itself takes its place once
    // the slide is over.
    EXPECT_NE(dynamic_cast<eng::TransitionSlideInL*>(running()), nullptr);
    steps(30);
    EXPECT_EQ(running(), factory.hall);
    // Left for good: the room's sheets go with it.
    EXPECT_FALSE(frames->hasFrame("g_room_table_back.png"));
}

TEST_F(RoomScene, BackToMainSceneAtOnceOrWithTheSlide) {
    struct Case {
        bool immediate;
        bool slides;
        bool autoEntered;
    };
    for (Case c : {Case{true, false, false}, Case{false, true, true}}) {
        SCOPED_TRACE(c.immediate ? "immediate" : "slide");
        client.disconnects = 0;
        // BackToMainScene switches notifications off, so the second pass has to switch them on
        // before its room enters.
        notify.NotifyEnable(true);
        // Set to the opposite of the expected value, so the later check proves that leaving wrote
        // it: true becomes false for the immediate return, false becomes true for the slide.
        Global::instance()->AutoEntered = !c.autoEntered;
        enter();
        CGameRequest::instance()->ProcessRequest(1, 500020, nullptr, 0);  // queued behind the login
        // Leaving has to clear everything at once: the room's registration, the link, the request
        // queued above and the awaited login. The scene change itself needs a frame.
        room->BackToMainScene(c.immediate);
        EXPECT_EQ(notify.GetRoomScene(), nullptr);
        EXPECT_FALSE(notify.IsEnabled());
        EXPECT_EQ(client.disconnects, 1);
        EXPECT_EQ(CGameRequest::instance()->QueueCount(), 0);
        EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
        EXPECT_EQ(Global::instance()->AutoEntered, c.autoEntered);
        steps(1);
        // The immediate return shows the hall without a transition, so this cast gives null in the
        // first case and a scene in the second.
        EXPECT_EQ(dynamic_cast<eng::TransitionScene*>(running()) != nullptr, c.slides);
        if (c.slides) {
            EXPECT_FLOAT_EQ(static_cast<eng::TransitionScene*>(running())->getDuration(), 0.2f);
        }
        steps(30);
        EXPECT_EQ(running(), factory.hall);
        EXPECT_EQ(factory.asked.back(), "main(false)");
    }
}

TEST_F(RoomScene, LeavingGoesToTheHallOnly) {
    // Replaces the fixture's factory and refuses the hall, which makes the return fail at its one
    // scene request.
    testkit::FakeSceneFactory noHall;
    noHall.refused = {"main"};
    IGame::get()->m_pGameDelegate = &noHall;
    enter();
    // The scene that holds the room is noted before leaving, to compare with what is running
    // afterwards.
    eng::Node* holder = room->getParent();
    room->BackToMainScene(true);
    steps(2);
    // A build that cannot make the hall keeps the player where they are: never the start screen.
    EXPECT_EQ(noHall.asked, (std::vector<std::string>{"main(false)"}));
    EXPECT_EQ(running(), holder);
}

TEST_F(RoomScene, ARoomReplacedWhileRegisteredIsForgottenByTheDispatch) {
    enter();
    director->replaceScene(eng::Scene::create());
    steps(2);
    // The replaced scene took the room with it, so the fixture's pointer is cleared and not used
    // again.
    room = nullptr;
    EXPECT_EQ(notify.GetRoomScene(), nullptr);
    // The kind falls back to 0 together with the pointer, so a later message is not dispatched as
    // if a room were still there.
    EXPECT_EQ(notify.GetSceneKind(), 0);
}

TEST_F(RoomScene, ResponseFailedTable) {
    struct Case {
        int waitId, result, handled;
        bool dropsRegistration;
    };
    // The wait id is judged first. From 4000 up the room answers 1 and changes nothing, whatever
    // the result: 4003 with result 1 is such a case. Below that, results 500595 and 500520 are
    // handled and drop the registration, so 3999 with 500520 lands there. Other results, such as
    // 500540, return 0 and leave the state alone.
    const Case cases[] = {
        {4000, 500595, 1, false},  // a table request: the table's business
        {4003, 1, 1, false},      {2001, 500595, 1, true},  {3999, 500520, 1, true},
        {1, 500520, 1, true},     {2001, 500540, 0, false}, {2, 7, 0, false},
    };
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.waitId) + "/" + std::to_string(c.result));
        // A reply awaited and one request queued behind it.
        notify.SetRoomScene(room);
        // A made-up session and status stand for a pending reply. Without them the request below
        // would be sent at once and the queue would stay empty.
        CGameResponse::instance()->SetSession(99);
        CGameResponse::instance()->SetStatus(2001);
        CGameRequest::instance()->ProcessRequest(3, 600140, nullptr, 0);
        ASSERT_EQ(CGameRequest::instance()->QueueCount(), 1);
        EXPECT_EQ(room->NTF_ResponseFailed(c.waitId, c.result, nullptr, 0), c.handled);
        // Registration, pending status and queue go together: a case clears all three or none.
        EXPECT_EQ(notify.GetRoomScene() == nullptr, c.dropsRegistration);
        EXPECT_EQ(CGameResponse::instance()->GetStatus() == 0, c.dropsRegistration);
        EXPECT_EQ(CGameRequest::instance()->QueueCount() == 0, c.dropsRegistration);
        // Cases that keep the queue would otherwise carry their entry into the next pass, where
        // the count must be exactly 1.
        CGameRequest::instance()->Reset();
    }
}

TEST_F(RoomScene, CoachChoiceWritesTheModesKey) {
    struct Case {
        enGAME_TYPE type;
        const char* key;
    };
    // The key of a mode's row; the League's for a type without a row or a row without a key. (The keys of
    // the application's list: tests/app.)
    GameMode offline{GAME_TYPE_OFFLINE, nullptr, nullptr, nullptr, nullptr,
                     nullptr,           nullptr, nullptr, nullptr};
    // Adds to the list installed by SetUp, so the rows are now CB with a key and OFFLINE without
    // one. TearDown installs an empty list again.
    gameModes().push_back(offline);
    const Case cases[] = {{GAME_TYPE_CB, "DefaultCoachID_CB"},
                          {GAME_TYPE_TZ, "DefaultCoachID_LS"},
                          {GAME_TYPE_OFFLINE, "DefaultCoachID_LS"},
                          {GAME_TYPE_NONE, "DefaultCoachID_LS"}};
    for (const Case& c : cases) EXPECT_STREQ(CRoomScene::CoachKey(c.type), c.key) << c.type;

    eng::UserDefault& settings = eng::UserDefault::getInstance();
    // Both keys are zeroed before the room enters, so that 31 in one and 0 in the other show which
    // key was written.
    settings.setIntegerForKey("DefaultCoachID_CB", 0);
    settings.setIntegerForKey("DefaultCoachID_TZ", 0);
    enter(GAME_TYPE_CB);
    tagCOACH_INFO coach{};
    coach.CoachID = 31;
    // One call does two things: it stores the id under the key of the room's mode and shows the
    // coach on the room's button.
    room->DlgSetCoachStart(&coach);
    // The default of -1 keeps a missing key apart from a stored 0.
    EXPECT_EQ(settings.getIntegerForKey("DefaultCoachID_CB", -1), 31);
    EXPECT_EQ(settings.getIntegerForKey("DefaultCoachID_TZ", -1), 0);
    auto* board = dynamic_cast<CMenuCoachBoard*>(room->GetCoachBtn());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->GetCoachInfo().CoachID, 31);
    room->SetCurCoach(nullptr);  // no record: nothing written
    EXPECT_EQ(settings.getIntegerForKey("DefaultCoachID_CB", -1), 31);
}

TEST_F(RoomScene, CoachChoiceOpensOnceAndItsStartKeepsTheCoach) {
    eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_CB", 0);
    enter(GAME_TYPE_CB);
    tagCOACH_INFO coaches[2]{};
    coaches[0].CoachID = 11;
    coaches[0].Quality = 1;
    coaches[1].CoachID = 12;
    coaches[1].Quality = 2;
    // The third argument is the id of the current coach and the last one the length of the array.
    // Id 12 is looked up in the list, so the dialog shows coaches[1].
    room->OpenSetCoachDlg(2, 6, 12, coaches, 2);
    CDlgSetCoach* dialog = room->GetSetCoachDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(room->getStack().size(), 1u);
    EXPECT_EQ(dialog->getTag(), CRoomScene::kTagSetCoach);
    EXPECT_EQ(dialog->getEntranceKind(), CTopLayer::kEntrancePop);
    EXPECT_TRUE(dialog->wantsMask());
    EXPECT_EQ(dialog->GetGameType(), GAME_TYPE_CB);
    EXPECT_EQ(dialog->GetCurCoachInfo().CoachID, 12);
    // Open already: the same dialog takes the new current coach.
    room->OpenSetCoachDlg(2, 6, 11, coaches, 2);
    EXPECT_EQ(room->getStack().size(), 1u);
    EXPECT_EQ(room->GetSetCoachDlg(), dialog);
    EXPECT_EQ(dialog->GetCurCoachInfo().CoachID, 11);
    steps(30);
    // The choice is stored and the room forgets the dialog within this call; the layer itself
    // leaves the stack some frames later. Code that runs in between must not expect
    // GetSetCoachDlg() to answer while the stack is still filled.
    dialog->OnBtnStart(nullptr);
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("DefaultCoachID_CB", -1), 11);
    EXPECT_EQ(room->GetSetCoachDlg(), nullptr);
    steps(30);
    EXPECT_TRUE(room->getStack().empty());
}

TEST_F(RoomScene, LayoutAndTheCoachButton) {
    enter();
    eng::Node* table = room->GetCenterBg();
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(table->getScaleX(), Global::getScaleX());
    EXPECT_EQ(table->getPosition(), VisibleRect::center() + eng::Point(0, 30));
    EXPECT_NE(room->GetTopBar(), nullptr);
    eng::MenuItem* board = room->GetCoachBtn();
    ASSERT_NE(board, nullptr);
    // The anchor is the top left corner, so the two positions below are those of that corner. With
    // the table 30 above the centre, the corner lies 225 - 30 = 195 below the centre.
    EXPECT_EQ(board->getAnchorPoint(), eng::Point(0, 1));
    EXPECT_FLOAT_EQ(board->getPositionX(), VisibleRect::left().x + 20);
    EXPECT_FLOAT_EQ(board->getPositionY(), table->getPositionY() - 225);
    // Goes the way of a real press and ends in the OnBtnCoach override, which counts it.
    board->activate();
    EXPECT_EQ(room->coachPresses, 1);
}

TEST_F(RoomScene, TopBarButtonsStackTheFactorysPanels) {
    struct Case {
        // The handlers are called through member pointers, so one loop body checks them all.
        void (CRoomScene::*press)();
        const char* asked;
        int entrance;
    };
    const Case cases[] = {
        {&CRoomScene::MainTopLayerListener_onAddGold, "shop(1)", CTopLayer::kEntranceSlide},
        {&CRoomScene::MainTopLayerListener_onAddMedal, "shop(2)", CTopLayer::kEntranceSlide},
        {&CRoomScene::MainTopLayerListener_onAddDiamond, "pay", CTopLayer::kEntranceSlide},
        {&CRoomScene::MainTopLayerListener_onFirstPay, "first pay", CTopLayer::kEntrancePop},
        {&CRoomScene::MainTopLayerListener_onHead, "role(1)", CTopLayer::kEntrancePop},
    };
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        (room->*c.press)();
        EXPECT_EQ(factory.asked.back(), c.asked);
        ASSERT_EQ(room->getStack().size(), 1u);
        EXPECT_EQ(room->getStack().back()->getEntranceKind(), c.entrance);
        EXPECT_TRUE(room->getStack().back()->wantsMask());
        // The panel is closed and given 40 frames to go, because the next case expects exactly one
        // layer on the stack.
        room->CloseAllLayer(true);
        steps(40);
    }
}

TEST_F(RoomScene, TimeoutDropsEveryQueuedRequestAndTheHallComesBackASecondLater) {
    enter();
    CGameRequest* req = CGameRequest::instance();
    // The login is still unanswered, so all three requests queue behind it, including the logout.
    req->ProcessRequest(2, 500100, nullptr, 0);
    req->ProcessRequest(3, 600140, nullptr, 0);
    req->ProcessRequest(1, 500020, nullptr, 0);
    ASSERT_EQ(req->QueueCount(), 3);
    // The 5 s or 10 s overlay of the login runs out.
    advance(Global::instance()->NetworkState == 1 ? 5.0f : 10.0f);
    EXPECT_EQ(req->QueueCount(), 0);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
    EXPECT_NE(room->getChildByTag(ui::kTagToast), nullptr);
    // The queue and the pending status are cleared at the time-out itself, but the hall is not
    // asked for yet: the toast stays up for a second first.
    EXPECT_EQ(factory.hall, nullptr);
    advance(1.0f);
    ASSERT_NE(factory.hall, nullptr);
    EXPECT_NE(dynamic_cast<eng::TransitionSlideInL*>(running()), nullptr);
    // The queued logout was dropped with the rest, so it does not go out during the return.
    EXPECT_EQ(sent(500020), 0);
}

TEST_F(RoomScene, ForegroundReturnsToTheHallAtOnce) {
    enter();
    loggedIn();
    // The pair stands for the application going to the background and coming back. The hall
    // follows without a slide and AutoEntered is false, as after an immediate BackToMainScene.
    room->onPause();
    room->onResume();
    advance(0.05f);
    ASSERT_NE(factory.hall, nullptr);
    steps(1);
    EXPECT_EQ(running(), factory.hall);
    EXPECT_FALSE(Global::instance()->AutoEntered);
}

TEST_F(RoomScene, SecondLostLinkStageDisconnectsAndEitherButtonLeaves) {
    enter();
    loggedIn();
    // The first stage asks the client to reconnect and keeps the room; the second gives up the
    // link and puts up the dialog that must be answered.
    room->OnReconnectFailed(1);
    EXPECT_EQ(client.reconnects, std::vector<int>{3});
    room->OnReconnectFailed(2);
    EXPECT_EQ(client.disconnects, 1);
    ASSERT_NE(room->getChildByTag(ui::kTagMustDialog), nullptr);
    // A connection that comes back while the dialog is up does not resume the room: it leads to
    // the hall as well.
    room->OnReconnectOK(nullptr, 0);
    steps(1);
    EXPECT_EQ(running(), factory.hall);
}

TEST_F(RoomScene, StartButtonActionRestsThreeSecondsThenShakes) {
    enter();
    eng::Node* button = eng::Node::create();
    room->addChild(button);
    button->runAction(CreateStartBtnAction());
    struct Step {
        float seconds, angle;
    };
    // Each entry is the time since the one before and the angle then reached. One round lasts 3 +
    // 0.2 + 0.4 + 0.2 = 3.8 s, and the last two entries show that it starts over. The swing
    // averages 25 degrees a second, about 0.42 in a frame of 1/60 s, which the tolerance of 0.6
    // covers.
    const Step path[] = {{3.0f, 0}, {0.2f, 5}, {0.4f, -5}, {0.2f, 0}, {3.0f, 0}, {0.2f, 5}};
    for (const Step& s : path) {
        advance(s.seconds);
        EXPECT_NEAR(button->getRotation(), s.angle, 0.6f);
    }
}

}  // namespace

namespace {

// The lost-link dialog's two answers: both end the link, the request path's client and the room's
// registration; the first keeps the user's mode for the hall to enter again, the second gives it up.
TEST_F(RoomScene, LostLinkDialogEndsTheLinkAndOnlyItsSecondButtonGivesTheModeUp) {
    struct Case {
        int button;
        int statusAfter;
    };
    for (const Case c :
         {Case{InfoDialog::kTagOk, GAME_TYPE_CB}, Case{InfoDialog::kTagCancel, GAME_TYPE_NONE}}) {
        SCOPED_TRACE(c.button);
        // The second stage takes the client away from the request path and disables notify, so
        // both are restored before the next room enters.
        CGameRequest::instance()->Init(&client);
        notify.NotifyEnable(true);
        enter();
        loggedIn();
        ASSERT_EQ(Global::instance()->UserInfo->GameStatus, GAME_TYPE_CB);
        // Made after the login, so it captures the lines logged by the lost link.
        eng::LogCapture log;
        room->OnReconnectFailed(2);
        // All of this holds before a button is pressed: the link has ended whatever the player
        // answers.
        EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr);
        EXPECT_EQ(notify.GetRoomScene(), nullptr);
        EXPECT_FALSE(notify.IsEnabled());
        EXPECT_EQ(log.count("is lost"), 1);
        auto* dialog = dynamic_cast<InfoDialog*>(room->getChildByTag(ui::kTagMustDialog));
        ASSERT_NE(dialog, nullptr);
        eng::MenuItem* button = dialog->MenuItem(c.button);
        ASSERT_NE(button, nullptr);
        button->activate();
        steps(30);
        EXPECT_EQ(running(), factory.hall);
        // The buttons differ in this value alone: kTagOk leaves the mode written by the login,
        // kTagCancel sets GAME_TYPE_NONE.
        EXPECT_EQ(Global::instance()->UserInfo->GameStatus, c.statusAfter);
        EXPECT_TRUE(Global::instance()->HallNotice.empty()) << "the dialog told the player already";
    }
}

}  // namespace
