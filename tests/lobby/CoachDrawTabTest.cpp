// The coach screen's lucky draw on stepped frames: the strip stopping on the drawn coach at any frame
// length, a failed purchase, a lost answer ended by the overlay's time-out, a coach bought in the shop
// while no draw runs, missing medals, and the other ways to coaches through the hall's after-close codes.
#include <algorithm>

#include "game/lobby/coach/CoachALLAvatar.h"
#include "game/platform/StringUtils.h"
#include "game/ui/Toast.h"
#include "tests/lobby/CoachTabsFixture.h"

namespace halltest {
namespace {

using L = CoachLayer;

class CoachDrawTab : public CoachTabsTest {
protected:
    CoachLayer* openDraw() {
        CoachLayer* layer = open({{1, 2}, {2, 3}});
        if (!layer) return nullptr;
        layer->setDrawSeed(7);
        tab(L::kTabDraw);
        return layer;
    }
    bool buttonEnabled() const { return screen->getDrawButton() && screen->getDrawButton()->isEnabled(); }
    // The page's buttons of the other ways, bottom row first.
    std::vector<eng::MenuItem*> otherWays() const {
        std::vector<eng::MenuItem*> ways;
        for (eng::Node* child : screen->getPage(L::kTabDraw)->GetMenu()->getChildren())
            if (auto* button = dynamic_cast<eng::MenuItem*>(child);
                button && button != screen->getDrawButton())
                ways.push_back(button);
        std::sort(ways.begin(), ways.end(),
                  [](eng::MenuItem* a, eng::MenuItem* b) { return a->getPositionY() < b->getPositionY(); });
        return ways;
    }
    float cell() const { return screen->drawCellWidth(); }
};

// No answer queued for the purchase: the fake transport fails it, which only the shop hears, so the strip
// spins until the test posts the coach as the shop service posts it.
TEST_F(CoachDrawTab, AnAnswerMidLapStopsTheStripOnTheDrawnCoachAtAnyFrameLength) {
    struct Row {
        float dt;
        int framesBeforeAnswer;
    } const rows[] = {{0.01f, 100}, {1.0f / 60, 60}};
    long stoppedAfter = -1;
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << "frames of " << row.dt << " s");
        ASSERT_NE(openDraw(), nullptr);
        const int coaches = static_cast<int>(screen->getCoachList().size());
        tap(centreOf(screen->getDrawButton()));
        EXPECT_EQ(requests("/Prop/BuyProp"), 1 + (stoppedAfter >= 0 ? 1 : 0));
        EXPECT_NE(lastRequest("/Prop/BuyProp").find("propID=2"), std::string::npos);
        EXPECT_EQ(screen->getDrawState(), L::kDrawSpinning);
        EXPECT_FALSE(buttonEnabled());
        steps(row.framesBeforeAnswer, row.dt);
        EXPECT_EQ(screen->getDrawSteps().steps(), 100) << "a hundred steps a second";
        EXPECT_FLOAT_EQ(screen->getDrawView()->getContentOffset().x, -1500);
        CoachRow drawn{9, 4, 2};
        postBought(&drawn);
        EXPECT_FLOAT_EQ(screen->getDrawTarget(), 10 * cell() - 2 * cell());
        for (int i = 0; i < 2000 && screen->getDrawState() == L::kDrawSpinning; ++i) director->step(row.dt);
        ASSERT_EQ(screen->getDrawState(), L::kDrawFinished);
        const long steps = screen->getDrawSteps().steps();
        EXPECT_GT(steps, 20 * cell() / 15) << "the lap under way is finished first";
        if (stoppedAfter < 0) stoppedAfter = steps;
        EXPECT_EQ(steps, stoppedAfter) << "the same stop at either frame length";
        EXPECT_EQ(screen->getDrawView()->getContentOffset().x, -screen->getDrawTarget());
        // The drawn coach's avatar (cell 10) stands in the middle of the three-cell window.
        eng::Node* avatar = screen->getDrawStrip()->getChildByTag(10);
        ASSERT_NE(avatar, nullptr);
        const eng::Point middle = centreOf(avatar);
        const eng::Point window = screen->getDrawView()->getParent()->convertToWorldSpace(
            screen->getDrawView()->getPosition() + eng::Point(1.5f * cell(), 0.5f * cell()));
        EXPECT_NEAR(middle.x, window.x, 0.5f);
        EXPECT_NEAR(middle.y, window.y, 0.5f);
        EXPECT_EQ(dialog(), "恭喜您，获得教练【教练9】");
        EXPECT_EQ(static_cast<int>(screen->getCoachList().size()), coaches + 1);
        EXPECT_TRUE(buttonEnabled());
        EXPECT_FALSE(screen->getWaitingLayer() && screen->getWaitingLayer()->isVisible());
        closeDialog();
        screen->CloseLayer();
        advance(1);
    }
}

TEST_F(CoachDrawTab, AFailedPurchaseResetsTheStrip) {
    ASSERT_NE(openDraw(), nullptr);
    refuse("/Prop/BuyProp", "今日已抽完");
    MyScrollView* before = screen->getDrawView();
    tap(centreOf(screen->getDrawButton()));
    advance(0.2f);
    EXPECT_EQ(screen->getDrawState(), L::kDrawIdle);
    EXPECT_EQ(screen->getDrawOffset(), 0);
    EXPECT_NE(screen->getDrawView(), before) << "a new strip";
    EXPECT_EQ(screen->getDrawView()->getContentOffset().x, 0);
    EXPECT_NE(dialog().find("今日已抽完"), std::string::npos);
    EXPECT_TRUE(buttonEnabled());
    closeDialog();
    advance(1);
    EXPECT_EQ(screen->getDrawView()->getContentOffset().x, 0) << "and it stays";
}

TEST_F(CoachDrawTab, AnAnswerThatNeverComesEndsWithTheOverlaysTimeOut) {
    ASSERT_NE(openDraw(), nullptr);
    tap(centreOf(screen->getDrawButton()));
    advance(19.5f);
    EXPECT_EQ(screen->getDrawState(), L::kDrawSpinning);
    advance(1);
    EXPECT_EQ(screen->getDrawState(), L::kDrawIdle);
    EXPECT_EQ(screen->getDrawView()->getContentOffset().x, 0);
    EXPECT_EQ(dialog(), StringUtils::getStringByKey("Shop_Buy_Failure"));
    EXPECT_TRUE(buttonEnabled());
    // A late answer finds no draw: the list shows the coach, the strip stays.
    closeDialog();
    CoachRow late{9, 4};
    postBought(&late);
    advance(0.5f);
    EXPECT_EQ(screen->getDrawState(), L::kDrawIdle);
    EXPECT_EQ(dialog(), "<none>");
    EXPECT_NE(item(9), nullptr);
}

TEST_F(CoachDrawTab, ACoachBoughtInTheShopWhileIdleOnlyRefreshesTheList) {
    ASSERT_NE(openDraw(), nullptr);
    MyScrollView* strip = screen->getDrawView();
    CoachRow bought{9, 4};
    postBought(&bought);
    advance(0.2f);
    EXPECT_NE(item(9), nullptr);
    EXPECT_EQ(screen->getDrawState(), L::kDrawIdle);
    EXPECT_EQ(screen->getDrawView(), strip);
    EXPECT_EQ(dialog(), "<none>");
    // A refusal meant for the shop changes nothing here either.
    postBought(nullptr, "不卖");
    advance(0.2f);
    EXPECT_EQ(dialog(), "<none>");
    EXPECT_EQ(screen->getDrawView(), strip);
}

TEST_F(CoachDrawTab, MissingMedalsAskForTheMedalShopAndBuyNothing) {
    ASSERT_NE(openDraw(), nullptr);
    Global::instance()->UserInfo->Medal = 39;
    tap(centreOf(screen->getDrawButton()));
    EXPECT_EQ(dialog(), "勋章不足，是否立即前往商城购买？");
    EXPECT_EQ(requests("/Prop/BuyProp"), 0);
    EXPECT_EQ(screen->getDrawState(), L::kDrawIdle);
    confirm();
    EXPECT_EQ(factory.count("shop(2)"), 1);
}

TEST_F(CoachDrawTab, OtherWaysLeadToTheShopTheLeagueAndTheChallenge) {
    ASSERT_NE(openDraw(), nullptr);
    ASSERT_EQ(otherWays().size(), 3u);
    tap(centreOf(otherWays()[0]));
    EXPECT_EQ(factory.count("shop(3)"), 1) << "the coach shop";
    EXPECT_EQ(topLayer<CoachLayer>(hall), screen) << "a null shop opens nothing";
    screen->CloseLayer();
    advance(1);
    // The League is not built: its entry ends in the hall's failure toast.
    ASSERT_NE(openDraw(), nullptr);
    tap(centreOf(otherWays()[1]));
    advance(1);
    EXPECT_EQ(topLayer<CoachLayer>(hall), nullptr) << "the screen closed";
    EXPECT_TRUE(frameUntil([&] {
        return toastOf(hall) == StringUtils::getStringByKey("Enter_LSGame_Failure");
    })) << toastOf(hall);
    // The Challenge is entered: the hall's scene goes (or, without its server, the hall says so).
    Toast::dismiss(hall);
    ASSERT_NE(openDraw(), nullptr);
    eng::Scene* hallScene = running();
    tap(centreOf(otherWays()[2]));
    bool toast = false;
    EXPECT_TRUE(frameUntil([&] {
        if (running() != hallScene || dynamic_cast<eng::TransitionScene*>(running())) return true;
        toast = toastOf(hall) == StringUtils::getStringByKey("Enter_TZGame_Failure");
        return toast;
    }));
    EXPECT_TRUE(toast || running() != hallScene);
}

// A coach arriving in a list longer than the window: the rebuilt list starts at its first row (the best
// coaches), on the draw tab, where the add-coach cell is hidden, and on the detail tab alike.
TEST_F(CoachDrawTab, ALongListRebuiltByAPurchaseStartsAtItsFirstRow) {
    for (const int tab : {L::kTabDraw, L::kTabDetail}) {
        SCOPED_TRACE(tab);
        // Eight coaches, the legendary ones last from the server, and the add-coach cell: five rows.
        ASSERT_NE(open({{1, 2}, {2, 2}, {3, 3}, {4, 3}, {5, 3}, {6, 3}, {7, 5}, {8, 5}}), nullptr);
        screen->setDrawSeed(7);
        if (tab == L::kTabDraw) {
            this->tab(L::kTabDraw);
            tap(centreOf(screen->getDrawButton()));
            advance(0.5f);
        }
        CoachRow drawn{9, 4, 2};
        postBought(&drawn);
        for (int i = 0; i < 2000 && screen->getDrawState() == L::kDrawSpinning; ++i)
            director->step(1.0f / 60);
        const float top = screen->getListView()->minContainerOffset().y;
        EXPECT_FLOAT_EQ(top, 600 - 5 * L::kCellSize);
        EXPECT_FLOAT_EQ(screen->getListContainer()->getPositionY(), top);
        // The first item's top is the window's top.
        MenuCoach* first = screen->getListItem(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->getCoachInfo()->Quality, 5);
        EXPECT_FLOAT_EQ(top + first->getPositionY() + L::kCellSize, 600);
        closeDialog();
        screen->CloseLayer();
        advance(1);
    }
}

}  // namespace
}  // namespace halltest
