// Tests of the connection-aware scene base (pulse timing, relief gold, overlay time-out, lost-link stages,
// return from the background) and of the top menu and the auto-play overlay.
#include <gtest/gtest.h>

#include "engine/text/LabelTTF.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CLayerGameSet.h"
#include "game/table/CSKScene.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace {

// Drives a bare connection-aware scene, then a menu and an overlay under a plain owner, on the
// headless director. In the first half a scene's hooks only append a word to log and its requests
// land in the recording client, so a test acts, advances time and reads these two. CGameRequest
// and CGameResponse are singletons, so the fixture resets them before it makes the scene. The
// second half touches no requests: it reads the state of the menu item, or the owner's cancel
// count and layer stack.
class TestScene : public CSKScene {
public:
    TestScene() : CSKScene(GAME_TYPE_CB) {}
    CGameNotify* shareGameNotify() override { return nullptr; }
    void OnSocketConnectAgain() override { log.push_back("again"); }
    void BackToMainScene(bool immediate) override { log.push_back(immediate ? "hall now" : "hall slide"); }
    // A null text is logged as empty, because a std::string can't be built from null. The handlers
    // are dropped, so no answer to the dialog follows.
    void showMustDialog(const char* text, SEL_DialogHandler, SEL_DialogHandler, bool) override {
        log.push_back(std::string("dialog ") + (text ? text : ""));
    }
    std::vector<std::string> log;
};

class SceneBase : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Init(&client);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        scene = new TestScene();
        ASSERT_TRUE(scene->init());
        scene->autorelease();
        runRoot(scene);
    }
    // The request singleton outlives the test but was given the address of the member client, so
    // its path is reset before that member goes.
    void TearDown() override {
        tabletest::resetRequestPath();
        UiFixture::TearDown();
    }
    // Totals since the test began: client.sent is not cleared between steps.
    int sent(int msgId) const {
        int n = 0;
        for (const auto& s : client.sent) n += s.msgId == msgId;
        return n;
    }
    tabletest::FakeClient client;
    TestScene* scene = nullptr;
};

// The plain scene that follows does not register itself, so null shows that leaving clears the
// entry.
TEST_F(SceneBase, EntryMakesItTheCurrentScene) {
    EXPECT_EQ(CGameRequest::instance()->GetCurScene(), scene);
    director->replaceScene(eng::Scene::create());
    steps(2);
    EXPECT_EQ(CGameRequest::instance()->GetCurScene(), nullptr);
}

// A positive time sends one pulse at once and the next 120 s later; zero stops the timer.
TEST_F(SceneBase, PulseTiming) {
    // Whole-second frames: the pulse is a two-minute timer.
    auto seconds = [&](int n) { steps(n, 1.0f); };
    scene->SetPulseTime(120);
    EXPECT_EQ(sent(500005), 1);
    seconds(119);
    EXPECT_EQ(sent(500005), 1);
    seconds(1);
    EXPECT_EQ(sent(500005), 2);
    scene->SetPulseTime(0);
    seconds(240);
    EXPECT_EQ(sent(500005), 2);
    scene->SetPulseTime(30);  // only the sign matters
    EXPECT_EQ(sent(500005), 3);
    // 31 s would show a 30 s period if the argument set one; the 89 s after it complete the 120.
    seconds(31);
    EXPECT_EQ(sent(500005), 3);
    seconds(89);
    EXPECT_EQ(sent(500005), 4);
}

// Gold and rule stay the same throughout, so the arguments alone decide. The one request counted
// after the third call also proves that the second sent none. The reply then adds its 300 to the
// 500 held, giving 800.
TEST_F(SceneBase, ReliefGoldRule) {
    tagWEALTH w{};
    w.Gold = 500;
    Global::instance()->SetWealth(&w);
    tagHELP_INFO rule{1000, 300, 1};
    EXPECT_EQ(scene->checkHelpInfo(1, &rule), 0);
    EXPECT_EQ(sent(600140), 0);
    EXPECT_EQ(scene->checkHelpInfo(5, 5, 0, &rule), 0);
    EXPECT_EQ(scene->checkHelpInfo(0, &rule), 1);
    ASSERT_EQ(sent(600140), 1);
    EXPECT_EQ(client.sent.back().bytes.size(), 28u);
    tagADD_HELP_GOLD reply{0, 1, 300};
    scene->RES_AddHelpGold(&reply, &rule);
    EXPECT_EQ(Global::instance()->GetWealth().Gold, 800);
}

// Four requests in a row leave three queued. The time-out clears the queue and the awaited status
// at once, but the scene leaves only between 0.9 and 1.1 s later.
TEST_F(SceneBase, OverlayTimeoutDropsTheQueueAndLeavesLater) {
    CGameRequest* req = CGameRequest::instance();
    req->ProcessRequest(4001, 221070, nullptr, 0);
    req->ProcessRequest(4002, 222010, nullptr, 0);
    req->ProcessRequest(4003, 221080, nullptr, 0);
    req->ProcessRequest(1, 500020, nullptr, 0);
    EXPECT_EQ(req->QueueCount(), 3);
    scene->waitingTimeout();
    EXPECT_EQ(req->QueueCount(), 0);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
    advance(0.9f);
    EXPECT_TRUE(scene->log.empty());
    advance(0.2f);
    EXPECT_EQ(scene->log, std::vector<std::string>{"hall slide"});
}

// Stage 1 retries without telling the player; stage 2 disconnects and shows a dialog, of which
// only the log prefix is checked.
TEST_F(SceneBase, LostLinkStages) {
    scene->OnReconnectFailed(1);
    EXPECT_EQ(client.reconnects, std::vector<int>{3});
    EXPECT_TRUE(scene->log.empty());
    scene->OnReconnectFailed(2);
    EXPECT_EQ(client.disconnects, 1);
    ASSERT_EQ(scene->log.size(), 1u);
    EXPECT_EQ(scene->log[0].rfind("dialog", 0), 0u);
}

// The scene stays paused after resuming, and leaves without the slide.
TEST_F(SceneBase, ForegroundLeavesAtOnce) {
    scene->onPause();
    scene->onResume();
    EXPECT_TRUE(scene->isPaused());
    advance(0.1f);
    EXPECT_EQ(scene->log, std::vector<std::string>{"hall now"});
}

}  // namespace

namespace {

class OverlayOwner : public BaseScene {
public:
    void OnComputerCancel() { ++cancels; }
    int cancels = 0;
};

class TopMenu : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_game.plist");
        owner = new OverlayOwner();
        ASSERT_TRUE(owner->init());
        owner->autorelease();
        runRoot(owner);
    }
    OverlayOwner* owner = nullptr;
};

// The item starts hidden, so it is shown and enabled first; a count of zero then disables it
// again.
TEST_F(TopMenu, GiveUpCountShowsFromOneAndZeroDisables) {
    CLayerGameSet* set = CLayerGameSet::create(owner, nullptr, nullptr, nullptr);
    ASSERT_NE(set, nullptr);
    owner->addChild(set);
    auto* give = dynamic_cast<CMenuGiveUp*>(set->MenuItem(CLayerGameSet::kTagGiveUp));
    ASSERT_NE(give, nullptr);
    EXPECT_FALSE(give->isVisible());
    set->BTN_EnableGiveUp(true, true);
    set->SetGiveUpCount(3);
    EXPECT_EQ(give->GetCountLabel()->getString(), "3");
    EXPECT_TRUE(give->GetCountLabel()->isVisible());
    EXPECT_TRUE(give->GetTitle()->isVisible());
    EXPECT_TRUE(give->isEnabled());
    set->SetGiveUpCount(0);
    EXPECT_FALSE(give->GetTitle()->isVisible());
    EXPECT_FALSE(give->GetCountLabel()->isVisible());
    EXPECT_FALSE(give->isEnabled());
}

TEST_F(TopMenu, OverlayClosesOnATouchNotOnTheBackKey) {
    CLayerComputer* overlay = CLayerComputer::create();
    ASSERT_NE(overlay, nullptr);
    owner->AddTopLayer(overlay, 0, callfunc_selector(OverlayOwner::OnComputerCancel), true);
    steps(2);
    back();
    // Thirty frames give a closing layer time to go, so the zero count is not read too early.
    steps(30);
    EXPECT_EQ(owner->cancels, 0);
    EXPECT_EQ(owner->getStack().size(), 1u);
    tap(eng::Point(300, 300));
    steps(30);
    EXPECT_EQ(owner->cancels, 1);
    EXPECT_TRUE(owner->getStack().empty());
}

}  // namespace
