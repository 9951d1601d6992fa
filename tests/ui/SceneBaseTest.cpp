// The scene base: heartbeat timing, failure dialogs, reward pop-ups, cup and chat queues, the
// level-up pop-up, time away and IGame's current scene; stepped frames and fixed local time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Value.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "game/session/Global.h"
#include "game/ui/AwardReceiveActionInfo.h"
#include "game/ui/AwardReceiveSprite.h"
#include "game/ui/BaseScene.h"
#include "game/ui/CCommonTip.h"
#include "game/ui/CSystemTip.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/SceneExtras.h"
#include "game/platform/StringUtils.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/TaskLayer.h"
#include "game/ui/widgets/UpgradeLayer.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/ScratchDir.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace uitest {
namespace {

// Exercises the scene base with stepped frames, a fake HTTP transport, a fake scene factory and
// posted notifications, then looks at what the scene shows or asks for. Each test starts with one
// running scene inside a holder scene, with Global's cup and chat lists emptied and IGame's
// delegate set to the fixture's factory. Results are read from the scene's children by tag, from
// its layer stack, or from the requests and scenes the fakes recorded. The lists, delegate, clock
// source, scene extras and HTTP client outlive a single scene, so TearDown puts them back before
// the next test.
class TestScene : public BaseScene {
public:
    static TestScene* create() { return eng::createAutoreleased<TestScene>(); }
    // The 4 passed here comes back in the heartbeat's address as gameStatus=4.
    void onEnter() override { BaseScene::onEnter(4); }
};

class SceneBase : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Being static, one scratch directory is made at the first SetUp and serves the later
        // tests of the process too.
        static const ddztest::ScratchDir writable("ddz_ui_scene");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        http = std::make_shared<eng::FakeHttpTransport>();
        eng::HttpClient::getInstance()->setTransport(http);
        Global* g = Global::instance();
        // Both lists belong to the singleton, so a notice left by an earlier test would otherwise
        // be waiting for this scene.
        g->CupList->removeAllObjects();
        g->ChatList->removeAllObjects();
        IGame::get()->m_pGameDelegate = &factory;
        // The scene enters inside this call, so the transport, the lists and the delegate have to
        // be in place first.
        scene = runScene();
    }
    void TearDown() override {
        eng::WallClock::clearFixedLocal();
        // A test's clock source can refer to its local variables, so it must not stay installed
        // after the test.
        eng::WallClock::setSource(nullptr);
        ui::resetSceneExtras();
        // The delegate points at a member of this fixture, which is destroyed after the test.
        IGame::get()->m_pGameDelegate = nullptr;
        Global::instance()->CupList->removeAllObjects();
        Global::instance()->ChatList->removeAllObjects();
        UiFixture::TearDown();
        // The client goes last, after UiFixture::TearDown has destroyed the director.
        eng::HttpClient::destroyInstance();
    }
    // Can be called again within a test: the first scene is run, a later one replaces it. The
    // switch happens in the step, so the returned scene has entered. The holder owns it; callers
    // get a plain pointer.
    TestScene* runScene() {
        TestScene* s = TestScene::create();
        eng::Scene* holder = eng::Scene::create();
        holder->addChild(s);
        if (director->getRunningScene())
            director->replaceScene(holder);
        else
            director->runWithScene(holder);
        director->step(0);
        return s;
    }
    int heartbeats() const {
        int n = 0;
        for (const auto& r : http->requests()) n += r.url.find("/Other/HeartBeatNew") != std::string::npos;
        return n;
    }
    // Observers run inside this call, so tests can check the scene right after it without stepping
    // a frame.
    void post(const char* name, eng::Ref* object = nullptr) {
        eng::NotificationCenter::getInstance().postNotification(name, object);
    }
    int countChildren(int z) {
        int n = 0;
        for (eng::Node* c : scene->getChildren()) n += c->getZOrder() == z;
        return n;
    }
    // Award sprites now on the scene. There can be fewer than entries in getAwardQueue, since the
    // pop-ups start one after another.
    std::vector<AwardReceiveSprite*> awards() {
        std::vector<AwardReceiveSprite*> out;
        for (eng::Node* c : scene->getChildren())
            if (auto* a = dynamic_cast<AwardReceiveSprite*>(c)) out.push_back(a);
        return out;
    }

    std::shared_ptr<eng::FakeHttpTransport> http;
    testkit::FakeSceneFactory factory;
    TestScene* scene = nullptr;
};

TEST_F(SceneBase, HeartbeatFirstAfter300SecondsRestsOffScreenAndStaysOneTimer) {
    director->step(299);
    EXPECT_EQ(heartbeats(), 0);
    // 299 + 2 = 301 seconds, just past the first period of 300.
    director->step(2);
    EXPECT_EQ(heartbeats(), 1);
    EXPECT_NE(http->requests().back().url.find("gameStatus=4"), std::string::npos);

    director->step(100);  // 100 s into the next period
    director->pushScene(eng::Scene::create());
    director->step(0);
    // 1000 seconds go by here, enough for three periods if the timer were running.
    for (int i = 0; i < 5; ++i) director->step(200);
    EXPECT_EQ(heartbeats(), 1) << "off screen the timer rests";
    director->popScene();
    director->step(0);
    // The 100 seconds gathered before leaving still count: 100 + 199 = 299 is short of the period,
    // and the next 2 seconds pass it.
    director->step(199);
    EXPECT_EQ(heartbeats(), 1);
    director->step(2);
    EXPECT_EQ(heartbeats(), 2);
    director->step(300);
    EXPECT_EQ(heartbeats(), 3) << "one timer after re-entry";
}

TEST_F(SceneBase, RepeatedNetworkFailuresOfflineGiveOneDialogAndOneToast) {
    post("BaseScene::checkNetworkFailureCallback");
    Toast* toast = dynamic_cast<Toast*>(scene->getChildByTag(ui::kTagToast));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "当前没有网络连接");
    EXPECT_EQ(toast->getDuration(), 3);
    InfoDialog* dialog = dynamic_cast<InfoDialog*>(scene->getChildByTag(ui::kTagMustDialog));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isCancellable());
    post("BaseScene::checkNetworkFailureCallback");
    // Comparing pointers shows that the second failure kept the first toast and dialog and did not
    // swap in equal new ones.
    EXPECT_EQ(scene->getChildByTag(ui::kTagToast), toast);
    EXPECT_EQ(scene->getChildByTag(ui::kTagMustDialog), dialog);
    EXPECT_EQ(scene->getStack().size(), 1u);
}

TEST_F(SceneBase, TicketFailureDialogOkSignsOutAndOpensTheHallLogin) {
    // A ticket is stored first so that signing out has something to clear.
    eng::UserDefault::getInstance().setStringForKey("Ticket", "abc");
    post("BaseScene::checkTicketFailureCallback");
    post("BaseScene::checkTicketFailureCallback");
    EXPECT_EQ(scene->getStack().size(), 1u);
    auto* dialog = dynamic_cast<InfoDialog*>(scene->getChildByTag(ui::kTagMustDialog));
    ASSERT_NE(dialog, nullptr);
    eng::Node* ok = dialog->MenuItem(InfoDialog::kTagOk);
    ASSERT_NE(ok, nullptr);
    tap(ok->getPosition());
    EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Ticket", "x"), "");
    // Two failures and one tap lead to a single request for the hall, with true; a successful
    // plugin login asks for it with false.
    EXPECT_EQ(factory.asked, (std::vector<std::string>{"main(true)"}));
}

TEST_F(SceneBase, AwardOffsetsFollowTheCountAndStartPopUpsApart) {
    struct Case {
        int gold, exp, coach;
        std::vector<int> xs;
    } cases[] = {{100, 5, 0, {0, 150}}, {0, 0, 7, {75}}, {1, 1, 7, {-75, 75, 225}}};
    for (const Case& c : cases) {
        AwardReceiveActionInfo* award = AwardReceiveActionInfo::create();
        award->Gold = c.gold;
        award->Exp = c.exp;
        award->Coach.AvatarID = c.coach;
        post("BaseScene::showAwardReceive", award);
        // The queue still lists the award already on screen: with two awards it holds 2 while one
        // sprite is shown.
        ASSERT_EQ(scene->getAwardQueue().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) EXPECT_EQ(scene->getAwardQueue()[i].x, c.xs[i]);
        EXPECT_EQ(awards().size(), 1u);
        // 640 is half the design width of 1280, so the offsets count from the middle of the
        // screen.
        EXPECT_EQ(awards().front()->getPositionX(), 640 + c.xs[0]);
        EXPECT_EQ(awards().front()->getZOrder(), ui::kZAward);
        // Long enough for the second pop-up to start but not the third, hence the cap of 2 below.
        advance(0.32f);
        EXPECT_EQ(awards().size(), std::min<std::size_t>(2, c.xs.size()));
        // The whole row must be gone before the next case, which again expects exactly one sprite
        // right after its post.
        advance(3);
        EXPECT_TRUE(awards().empty());
    }
    EXPECT_EQ(sound.effects.front(), "get_gold");
}

TEST_F(SceneBase, CupNoticeWaitsWhilePausedOrWhileATipIsUp) {
    CMfCupInfo* first = CMfCupInfo::create();
    CMfCupInfo* second = CMfCupInfo::create();
    // Pausing is called on the scene itself, so the director keeps running and a notice can arrive
    // meanwhile. It stays in the list.
    scene->onPause();
    Global::instance()->InsertCupInfo(first);
    EXPECT_EQ(scene->getCupTip(), nullptr);
    EXPECT_EQ(Global::instance()->CupList->count(), 1u);
    scene->onResume();
    // Takes the waiting notice off the list and hands it to the scene, so the count falls from 1
    // to 0.
    Global::instance()->ReadNextCupInfo();
    ASSERT_NE(scene->getCupTip(), nullptr);
    EXPECT_EQ(Global::instance()->CupList->count(), 0u);
    CCommonTip* tip = scene->getCupTip();
    Global::instance()->InsertCupInfo(second);
    EXPECT_EQ(scene->getCupTip(), tip);
    EXPECT_EQ(Global::instance()->CupList->count(), 1u);
    // After 4.95 seconds the first tip has run out and the scene has fetched the second notice by
    // itself, without another ReadNextCupInfo from the test.
    advance(0.3f + 4 + 0.65f);
    EXPECT_NE(scene->getCupTip(), nullptr);
    EXPECT_NE(scene->getCupTip(), tip);
    EXPECT_EQ(Global::instance()->CupList->count(), 0u);
}

TEST_F(SceneBase, ChatBannerWaitsWhilePausedAndIsHandedToTheNextScene) {
    CMfChatInfo* notice = CMfChatInfo::create();
    std::snprintf(reinterpret_cast<char*>(notice->Data + 52), 256, "<font color='#FF0000'>hello</font> all");
    // The notice itself carries how far it has scrolled. It starts at the right edge of the
    // design, 1280, and must be below 853 after a second, so more than 427 points are covered.
    notice->RightEdgeX = 1280;
    scene->onPause();
    Global::instance()->InsertChatInfo(notice);
    EXPECT_EQ(scene->getChatTip(), nullptr);
    scene->onResume();
    Global::instance()->ReadNextChatInfo();
    CSystemTip* banner = scene->getChatTip();
    ASSERT_NE(banner, nullptr);
    float first = banner->getScrollSeconds();
    advance(1);
    float x = notice->RightEdgeX;
    EXPECT_LT(x, 853.0f);

    // The new scene picks up the same notice object and goes on from its RightEdgeX, so the
    // remaining scroll takes less time than the first one did.
    scene = runScene();
    ASSERT_NE(scene->getChatTip(), nullptr);
    EXPECT_EQ(scene->getChatTip()->getNotice(), notice);
    EXPECT_LT(scene->getChatTip()->getScrollSeconds(), first);
}

TEST_F(SceneBase, LevelUpOpensThePopUpSlidingInWithoutTheMask) {
    std::vector<std::pair<int, int>> asked;
    ui::sceneExtras().upgradeLayer = [&](int from, int to) -> CTopLayer* {
        asked.emplace_back(from, to);
        return Panel::create();
    };
    // Both levels travel in one number, old * 10000 + new: 30004 splits into 30004 / 10000 = 3 and
    // the remainder 4.
    post("GLOBAL_OB_LevelUp", eng::Integer::create(3 * 10000 + 4));
    // A payload that is not an integer is ignored, so the count below stays at 1.
    post("GLOBAL_OB_LevelUp", eng::String::create("not a level"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], std::make_pair(3, 4));
    ASSERT_EQ(scene->getStack().size(), 1u);
    // Kind 2 comes without the mask, while the task panel enters with kind 1 and shows it.
    EXPECT_EQ(scene->getStack()[0]->getEntranceKind(), 2);
    EXPECT_FALSE(scene->IsColorLayerVisible());
}

TEST_F(SceneBase, TimeAwayIsSecondsOfTheWallClock) {
    // Twenty seconds across an hour (and across midnight, 1970-01-02 00:00:00 UTC) read 20; a clock set back
    // reads 0, never a negative absence.
    struct Case {
        std::time_t paused, resumed;
        int away;
    };
    const Case cases[] = {{3590, 3610, 20}, {86390, 86410, 20}, {1000, 1130, 130}, {5000, 4000, 0}};
    for (const Case& c : cases) {
        std::time_t now = c.paused;
        // The source reads now by reference, so assigning to it moves the clock without installing
        // a new source.
        eng::WallClock::setSource([&now] { return now; });
        scene->onPause();
        EXPECT_TRUE(sound.paused);
        EXPECT_TRUE(scene->isPaused());
        now = c.resumed;
        scene->onResume();
        EXPECT_EQ(scene->getTimeAway(), c.away) << c.paused << " to " << c.resumed;
        EXPECT_FALSE(scene->isPaused());
        // The sound gets two frames after onResume before it is expected to be playing again.
        steps(2);
        EXPECT_FALSE(sound.paused);
    }
    eng::WallClock::setSource(nullptr);
    EXPECT_EQ(sound.resumes, 4);
}

TEST_F(SceneBase, WaitingTimeoutToastsAndIGameForgetsAnExitedScene) {
    scene->showWaitingProcess(0, 1, nullptr);
    // 1.05 seconds run just past the one second of waiting asked for above.
    advance(1.05f);
    auto* toast = dynamic_cast<Toast*>(scene->getChildByTag(ui::kTagToast));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "当前网络不可用，请检查网络设置！");
    EXPECT_FLOAT_EQ(toast->getDuration(), 1.5f);

    EXPECT_EQ(IGame::get()->m_pCurScene, scene);
    // The pushed scene makes this one exit while it stays alive on the director's stack, so IGame
    // drops its pointer on exit and takes it up again on entry.
    director->pushScene(eng::Scene::create());
    director->step(0);
    EXPECT_EQ(IGame::get()->m_pCurScene, nullptr);
    director->popScene();
    director->step(0);
    EXPECT_EQ(IGame::get()->m_pCurScene, scene);
}

TEST_F(SceneBase, PluginLoginEntersTheGameAndOpensTheHall) {
    http->queueAnswer(200, R"({"Success":1,"Compress":0,"Data":{"Sign":"tk","UserID":7}})",
                      "/User/EnterGameByMobile");
    // Set beforehand so that the clearing by a successful login can be seen.
    Global::instance()->AutoEntered = true;
    post("MyUserSDKActionResult::onLoginSucceed");
    // The queued answer arrives in the next step, so the waiting layer is still up here.
    EXPECT_TRUE(scene->getWaitingLayer()->isVisible());
    scene->retain();  // the hall replaces it in this step
    director->step(0);
    EXPECT_FALSE(scene->getWaitingLayer()->isVisible());
    // Pairs with the retain above. The scene may be freed here, so its waiting layer has to be
    // checked before this.
    scene->release();
    EXPECT_FALSE(Global::instance()->AutoEntered);
    EXPECT_EQ(factory.asked, (std::vector<std::string>{"main(false)"}));
}

// A user record that logs nobody in is a failed login: the scene stays and says so.
TEST_F(SceneBase, PluginLoginWithARecordWithoutTicketOrUserFails) {
    // The first record lacks the ticket and the second has user 0; either one alone is enough to
    // fail the login.
    for (const char* data : {R"({"UserID":7})", R"({"Sign":"tk","UserID":0})"}) {
        factory.asked.clear();
        http->queueAnswer(200, std::string(R"({"Success":1,"Compress":0,"Data":)") + data + "}",
                          "/User/EnterGameByMobile");
        Global::instance()->AutoEntered = true;
        post("MyUserSDKActionResult::onLoginSucceed");
        director->step(0);
        // The flag keeps its value because a failed login stops before the step that clears it.
        EXPECT_TRUE(Global::instance()->AutoEntered) << data;
        EXPECT_TRUE(factory.asked.empty()) << data;
        auto* toast = dynamic_cast<Toast*>(scene->getChildByTag(ui::kTagToast));
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->getText(), StringUtils::getStringByKey("Login_Failure"));
    }
}

TEST_F(SceneBase, PluginLoginFailureToastsOnTheScene) {
    post("MyUserSDKActionResult::onLoginFailed");
    auto* toast = dynamic_cast<Toast*>(scene->getChildByTag(ui::kTagToast));
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->getText(), "登录失败");
    EXPECT_EQ(toast->getDuration(), 3);
}

TEST_F(SceneBase, TaskPanelAndPopUpsAreTheWidgetSetsOwn) {
    // No scene extras are set in this test, so the scene builds its default panels. Other tests
    // replace them with a plain Panel.
    scene->ShowTaskLayer();
    EXPECT_NE(dynamic_cast<TaskLayer*>(scene->getChildByTag(ui::kTagTaskLayer)), nullptr);
    post("GLOBAL_OB_UpdateTask");
    post("GLOBAL_OB_LevelUp", eng::Integer::create(3 * 10000 + 4));
    EXPECT_NE(dynamic_cast<UpgradeLayer*>(scene->getStack().back()), nullptr);
    post("GLOBAL_OB_UpdatePriceName");
    EXPECT_NE(dynamic_cast<UpPriceTitleLayer*>(scene->getStack().back()), nullptr);
    EXPECT_EQ(scene->getStack().back()->getEntranceKind(), 1);
}

TEST_F(SceneBase, FallingCardsStartOncePerScene) {
    eng::Node* over = eng::Node::create();
    scene->addChild(over);
    scene->CardDrop(over, "");  // none until the application hands in the table's decoration
    EXPECT_EQ(over->getChildrenCount(), 0u);
    int laid = 0;
    ui::sceneExtras().cardDrop = [&](eng::Node* node, const char*) -> eng::Node* {
        ++laid;
        eng::Node* drop = eng::Node::create();
        node->addChild(drop);
        return drop;
    };
    scene->CardDrop(over, "");
    // The call made before the hook was set did not use up the scene's one start, so the first
    // call with the hook still lays the cards and this one does nothing.
    scene->CardDrop(over, "");
    EXPECT_EQ(laid, 1);
    EXPECT_EQ(over->getChildrenCount(), 1u);
}

TEST_F(SceneBase, TaskPanelOpensWithItsTagAndRefreshesOnTheBroadcast) {
    int refreshed = 0;
    ui::sceneExtras().taskLayer = []() -> CTopLayer* { return Panel::create(); };
    ui::sceneExtras().updateTaskLayer = [&](eng::Node*) { ++refreshed; };
    // With no task panel open there is nothing to refresh, so the hook must not be called.
    post("GLOBAL_OB_UpdateTask");
    EXPECT_EQ(refreshed, 0);
    scene->ShowTaskLayer();
    // The hook returns a plain Panel without a tag; the scene adds the tag, by which the broadcast
    // can find the panel later.
    ASSERT_NE(scene->getChildByTag(ui::kTagTaskLayer), nullptr);
    EXPECT_EQ(scene->getStack().back()->getEntranceKind(), 1);
    EXPECT_TRUE(scene->IsColorLayerVisible());
    post("GLOBAL_OB_UpdateTask");
    EXPECT_EQ(refreshed, 1);
}

}  // namespace
}  // namespace uitest
