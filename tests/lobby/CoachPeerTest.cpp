// The coach screen against the test web service: its defaults open the screen with the legendary coaches a
// strengthening needs, sell the lucky draw for what a new player has and answer a draw with a coach; and the
// photographs of the list with a detail and of the talent dialog. The goldens guard against change; they
// were looked at by eye, which alone proves them right.
#include <memory>

#include "engine/services/NotificationCenter.h"
#include "game/session/Shop.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/lobby/CoachFixture.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/GoldenFrame.h"

namespace halltest {
namespace {

class CoachPeer : public CoachTest {
protected:
    void SetUp() override {
        CoachTest::SetUp();
        eng::HttpClient::getInstance()->setTransport(nullptr);
        web = std::make_unique<sessiontest::WebPeer>(std::vector<std::string>{"--chat", ""});
        ASSERT_GT(web->port(), 0) << "the test web service did not start";
        cfg::GameConfig::shared().set("web.service", web->address());
        Shop::instance()->CoachDrawID = 0;
        Shop::instance()->CoachDrawPrice = 0;
        UserInfo* user = Global::instance()->UserInfo.get();
        user->NickName = "玩家一";
        user->Gold = 2000;
        user->Medal = 50;
        // The talent and merge guides are behind this user.
        user->TriggerStatus = 2 | 8;
    }
    void TearDown() override {
        CoachTest::TearDown();
        web.reset();
    }
    bool settle(int timeoutMs = 5000) {
        const bool done =
            frameUntil([] { return eng::HttpClient::getInstance()->pendingCount() == 0; }, timeoutMs);
        steps(2);
        return done;
    }
    CoachLayer* openFromHall() {
        hall->menuCoach(nullptr);
        CoachLayer* screen = topLayer<CoachLayer>(hall);
        advance(0.5f);
        settle();
        advance(0.5f);
        return screen;
    }
    std::unique_ptr<sessiontest::WebPeer> web;
};

// Records the coaches the shop posts to the coach screen.
struct Bought : eng::Ref {
    void heard(eng::Ref* object) {
        auto* info = dynamic_cast<HttpCallBackInfo*>(object);
        auto* coach = info ? dynamic_cast<CCoachInfo*>(info->getData()) : nullptr;
        coaches.push_back(coach ? coach->CoachID : 0);
    }
    std::vector<int> coaches;
};

TEST_F(CoachPeer, DefaultsOpenTheScreenWithTwoLegendaryCoaches) {
    CoachLayer* screen = openFromHall();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->isLoaded());
    int legendary = 0;
    for (CCoachInfo* coach : screen->getCoachList()) legendary += coach->Quality == 5;
    EXPECT_EQ(legendary, 2);
    // The draw goods are known and cost no more than the new player's medals.
    EXPECT_EQ(Shop::instance()->CoachDrawID, 2);
    EXPECT_GT(Shop::instance()->CoachDrawPrice, 0);
    EXPECT_LE(Shop::instance()->CoachDrawPrice, 50);
}

TEST_F(CoachPeer, OnlyTheDrawGoodsAnswerACoach) {
    Bought bought;
    eng::NotificationCenter::getInstance().addObserver(&bought, &Bought::heard,
                                                       "CoachLayer::buyCoachSuccessCallback");
    Shop::instance()->buyShop(1);
    settle();
    EXPECT_TRUE(bought.coaches.empty()) << "other goods answer the wealth alone";
    Shop::instance()->buyShop(2);
    settle();
    ASSERT_EQ(bought.coaches.size(), 1u);
    EXPECT_GT(bought.coaches[0], 0);
    eng::NotificationCenter::getInstance().removeAllObservers(&bought);
}

TEST_F(CoachPeer, ListWithADetail) {
    CoachLayer* screen = openFromHall();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getCurrentCoach(), nullptr);
    ddztest::expectGoldenFrame("lobby", "coach_list");
}

TEST_F(CoachPeer, TalentDialog) {
    CoachLayer* screen = openFromHall();
    ASSERT_NE(screen, nullptr);
    screen->onTalentLearn(nullptr);
    advance(1);
    ASSERT_NE(
        dynamic_cast<LearnTalentLayer*>(screen->getStack().empty() ? nullptr : screen->getStack().back()),
        nullptr);
    ddztest::expectGoldenFrame("lobby", "coach_talent");
}

// The login's user of the service's serve mode (no guide bit, level 3, 2000 gold) meets the talent guide
// first: over the first coach, over its first talent, then in the talent dialog, whose guided upgrade is
// sent.
TEST_F(CoachPeer, TalentGuideAsANewPlayerMeetsIt) {
    Global::instance()->UserInfo->TriggerStatus = 0;
    CoachLayer* screen = openFromHall();
    ASSERT_NE(screen, nullptr);
    auto guideOf = [](CTopLayer* layer) {
        return layer->getStack().empty() ? nullptr : dynamic_cast<GuideLayer*>(layer->getStack().back());
    };
    ASSERT_NE(guideOf(screen), nullptr);
    ddztest::expectGoldenFrame("lobby", "coach_guide_list");
    guideOf(screen)->getCircleButton()->activate();
    advance(1);
    ASSERT_NE(guideOf(screen), nullptr);
    ddztest::expectGoldenFrame("lobby", "coach_guide_talent");
    guideOf(screen)->getCircleButton()->activate();
    advance(1);
    auto* dialog = dynamic_cast<LearnTalentLayer*>(screen->getStack().back());
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(guideOf(dialog), nullptr);
    ddztest::expectGoldenFrame("lobby", "coach_guide_dialog");
    guideOf(dialog)->getCircleButton()->activate();
    settle();
    EXPECT_NE(web->requests().find("/Coach/UpgradeTalent?"), std::string::npos);
    EXPECT_NE(Global::instance()->UserInfo->TriggerStatus & 8, 0);
}

}  // namespace
}  // namespace halltest
