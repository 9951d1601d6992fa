// The legacy scene base with the frames stepped and the wall clock injected: the two-minute pulse, relief
// gold by the shared rule, the absence after the background, the overlay's time-out to the hall, the
// reconnection rounds, the room-closed dialog and the floating tips.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "engine/scene/Sprite.h"
#include "game/legacy/base/CbBaseScene.h"
#include "game/platform/StringUtils.h"
#include "game/ui/CCommonTip.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/legacy/LegacySceneFixture.h"

namespace {

class TestScene : public CbBaseScene {
public:
    static TestScene* create() {
        TestScene* s = new TestScene();
        if (!s->init()) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
};

class LegacyScene : public legacytest::LegacySceneFixture {
protected:
    void SetUp() override {
        LegacySceneFixture::SetUp();
        scene = TestScene::create();
        ASSERT_NE(scene, nullptr);
        runRoot(scene);
    }
    // Whole-second frames: the pulse is a two-minute timer.
    void seconds(int n) { steps(n, 1.0f); }
    void gold(int amount) {
        tagWEALTH w{};
        w.Gold = amount;
        Global::instance()->SetWealth(&w);
    }

    TestScene* scene = nullptr;
};

TEST_F(LegacyScene, TheFirstPulseLeavesTwoMinutesAfterEntry) {
    EXPECT_EQ(sent(table::kMsgPulse), 0);
    seconds(119);
    EXPECT_EQ(sent(table::kMsgPulse), 0);
    seconds(1);
    ASSERT_EQ(sent(table::kMsgPulse), 1);
    EXPECT_FALSE(lastOf(table::kMsgPulse)->await);
    EXPECT_TRUE(lastOf(table::kMsgPulse)->bytes.empty());
    seconds(120);
    EXPECT_EQ(sent(table::kMsgPulse), 2);
    // Gone from the screen, the scene pulses no more.
    director->replaceScene(eng::Scene::create());
    steps(2);
    seconds(240);
    EXPECT_EQ(sent(table::kMsgPulse), 2);
}

TEST_F(LegacyScene, ReliefOnlyStrictlyBelowTheThresholdAndTheDailyNumber) {
    struct Case {
        int gold, used, value, limit;  // limit 0: the two-argument form
        int answer;
    };
    ZP_HELP_INFO rule{1000, 300, 2};
    const Case cases[] = {
        {999, 0, 0, 0, 1},     // below both
        {1000, 0, 0, 0, 0},    // gold equal to the threshold
        {999, 2, 0, 0, 0},     // as many reliefs as the day allows
        {999, 1, 0, 0, 1},     // one left
        {999, 0, 50, 50, 0},   // value equal to the limit: the gold is not looked at
        {999, 0, 49, 50, 1},   // below the limit: the rule decides
        {5000, 0, 49, 50, 0},  // below the limit, but rich
    };
    for (const Case& c : cases) {
        gold(c.gold);
        const int before = sent(table::kMsgHelpGold);
        CbGameRequest::instance()->ClearQueue();
        const int answer = c.limit ? scene->checkHelpInfo(c.value, c.limit, c.used, &rule)
                                   : scene->checkHelpInfo(c.used, &rule);
        EXPECT_EQ(answer, c.answer) << c.gold << " " << c.used << " " << c.value << " " << c.limit;
        EXPECT_EQ(sent(table::kMsgHelpGold) - before, c.answer);
    }
    const nettest::Sent* relief = lastOf(table::kMsgHelpGold);
    ASSERT_NE(relief, nullptr);
    ASSERT_EQ(relief->bytes.size(), 28u);
    int uid = 0;
    std::memcpy(&uid, relief->bytes.data(), 4);
    EXPECT_EQ(uid, kUser);
    EXPECT_TRUE(relief->await);
    EXPECT_EQ(scene->checkHelpInfo(0, nullptr), 0);
}

TEST_F(LegacyScene, AnAbsenceAboveTwoMinutesKeepsTheBannersAway) {
    struct Case {
        std::time_t paused, resumed;
        int away;
        bool bannersHeld;
    };
    // 3590 to 3610 crosses an hour: 20 s, not a jump of the clock's HHMMSS reading.
    const Case cases[] = {{1000, 1130, 130, true},
                          {1000, 1110, 110, false},
                          {1000, 1120, 120, false},
                          {1000, 1121, 121, true},
                          {3590, 3610, 20, false}};
    for (const Case& c : cases) {
        std::time_t now = c.paused;
        eng::WallClock::setSource([&now] { return now; });
        scene->onPause();
        now = c.resumed;
        scene->onResume();
        EXPECT_EQ(scene->getTimeAway(), c.away);
        EXPECT_EQ(scene->isPaused(), c.bannersHeld) << c.away;
        eng::WallClock::setSource(nullptr);
    }
}

TEST_F(LegacyScene, AnOverlayThatRunsOutLeavesForTheHallWithTheLinkClosed) {
    scene->showWaitingProcess(0, 1, nullptr);
    advance(1.05f);
    EXPECT_EQ(toast(scene), BaseScene::kNetworkToast);
    EXPECT_EQ(client.disconnects, 0);
    EXPECT_EQ(factory.count("main"), 0);
    advance(1.0f);
    EXPECT_EQ(client.disconnects, 1);
    EXPECT_TRUE(Global::instance()->AutoEntered);
    ASSERT_EQ(factory.asked, std::vector<std::string>{"main(false)"});
}

TEST_F(LegacyScene, LostLinkRoundsThenTheDialogWithRetryOrHall) {
    scene->onReconnFailure(1);
    EXPECT_EQ(client.reconnects, std::vector<int>{3});
    EXPECT_EQ(scene->getWaitingLayer()->caption(), CbBaseScene::kReconnecting);
    EXPECT_EQ(mustDialog(scene), nullptr);

    scene->onReconnFailure(2);
    EXPECT_EQ(mustText(scene), StringUtils::getStringByKey("SocketFailure"));
    mustDialog(scene)->onPositiveClick(nullptr);
    steps(30);
    EXPECT_EQ(client.reconnects, (std::vector<int>{3, 3}));

    scene->onReconnFailure(2);
    ASSERT_NE(mustDialog(scene), nullptr);
    mustDialog(scene)->onNegativeClick(nullptr);
    steps(30);
    EXPECT_EQ(client.reconnects.size(), 2u);
    EXPECT_EQ(factory.asked, std::vector<std::string>{"main(false)"});
    // Back to the hall from a dialog leaves the link as it is.
    EXPECT_EQ(client.disconnects, 0);
}

TEST_F(LegacyScene, TheRoomClosedDialogNamesTheRefundAndLeadsToTheRoom) {
    CbGameManage::instance()->m_MyPlayer.HP = 860;
    scene->onRoomClose();
    EXPECT_EQ(mustText(scene), "房间已关闭。\r\n退出房间可回兑860金币！");
    mustDialog(scene)->onPositiveClick(nullptr);
    steps(30);
    EXPECT_EQ(scenesMade, std::vector<std::string>{"room"});
}

TEST_F(LegacyScene, GrantedReliefShowsTheTip) {
    scene->NTF_AddHelpGold(ZP_HELP_INFO{1000, 300, 2});
    CCommonTip* tip = nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* t = dynamic_cast<CCommonTip*>(child)) tip = t;
    EXPECT_NE(tip, nullptr);
}

TEST_F(LegacyScene, FloatingTipsRiseFadeAndGo) {
    const eng::Rect visible = VisibleRect::getVisibleRect();
    eng::Sprite* now = eng::Sprite::create();
    scene->createUpTip(now);
    EXPECT_EQ(now->getParent(), scene);
    EXPECT_FLOAT_EQ(now->getPositionY(), visible.getMidY());
    advance(3.0f);
    EXPECT_NEAR(now->getPositionY(), visible.getMaxY() - 150, 1);

    eng::Sprite* later = eng::Sprite::create();
    later->retain();
    scene->createUpTip2(later, 2.0f);
    EXPECT_EQ(scene->getPendingTip(), later);
    EXPECT_FALSE(later->isVisible());
    advance(1.9f);
    EXPECT_FALSE(later->isVisible());
    advance(0.2f);
    EXPECT_TRUE(later->isVisible());
    EXPECT_EQ(scene->getPendingTip(), nullptr);
    advance(4.7f);
    EXPECT_EQ(later->getParent(), nullptr);
    later->release();
}

}  // namespace
