// The recharge screen from the hall, against the test web service as the payment service and its gateway,
// with payment plug-ins of the test: the grid of packages, the panel's price and ways (SMS only for a small
// amount on a device with a SIM card), the trade each way asks for and the product its plug-in is paid with,
// a refused trade, the results with their events, dialogs and the SMS way's report, and the back key.
#include "engine/base/Log.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/shop/ShopBottomLayer.h"
#include "game/session/TradeService.h"
#include "tests/lobby/PayFixture.h"

namespace halltest {
namespace {

TEST_F(PayTest, TheHallsButtonsStackTheScreenSliding) {
    const struct {
        const char* name;
        void (*press)(MainScene*);
    } cases[] = {
        {"recharge button", [](MainScene* h) { h->menuPay(nullptr); }},
        {"top bar's diamond", [](MainScene* h) { h->MainTopLayerListener_onAddDiamond(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        payFactory.asked.clear();
        c.press(hall);
        EXPECT_EQ(payFactory.count("pay"), 1);
        ASSERT_EQ(hall->getStack().size(), 1u);
        auto* screen = dynamic_cast<PayLayer*>(hall->getStack().back());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getEntranceKind(), CTopLayer::kEntranceSlide);
        hall->CloseAllLayer(true);
        advance(1);
        EXPECT_TRUE(hall->getStack().empty());
    }
}

TEST_F(PayTest, TheGridHoldsTheNinePackagesTwoRowsShown) {
    PayLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const std::vector<CShopItem*> grid = cells(screen);
    ASSERT_EQ(grid.size(), 9u);
    const float row = screen->getRowHeight();
    const eng::Rect visible = VisibleRect::getVisibleRect();
    EXPECT_FLOAT_EQ(row, (visible.size.height - 97.5f - 78) / 2);
    EXPECT_FLOAT_EQ(screen->getCellWidth(), (visible.size.width - 30) / 3);
    // Three rows, the first two in view: the container starts one row down.
    EXPECT_FLOAT_EQ(screen->getContainer()->getPositionY(), -row);
    EXPECT_FLOAT_EQ(screen->getScrollView()->getViewSize().height, 2 * row);
    EXPECT_FLOAT_EQ(screen->getScrollView()->getContentSize().height, 3 * row);
    EXPECT_FLOAT_EQ(screen->getScrollView()->getItemSize(), row);
    const int prices[] = {1, 4, 5, 10, 15, 50, 100, 200, 500};
    // The fixture's visible area is 1280 x 719.4 points: rows of 271.97 points, counted down from 815 in
    // whole points (cut toward zero), have their bottoms at 543, 271 and 0.
    ASSERT_NEAR(row, 271.97f, 0.01f);
    const int rowBottoms[] = {543, 271, 0};
    const float margin = 15;
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(grid[i]->getShopInfo()->Price, prices[i]);
        EXPECT_FLOAT_EQ(grid[i]->getPositionX(),
                        (i % 3) * screen->getCellWidth() + margin + screen->getCellWidth() / 2);
        EXPECT_FLOAT_EQ(grid[i]->getPositionY(), rowBottoms[i / 3] + row / 2);
        EXPECT_FLOAT_EQ(grid[i]->getScale(), Global::getScaleX());
    }
    // The wealth bar stands under the grid; the panel waits hidden.
    EXPECT_TRUE(screen->getBottomLayer()->isVisible());
    EXPECT_FALSE(screen->isPanelShown());
}

TEST_F(PayTest, SmsIsOfferedForFifteenYuanOrLessWithASimCard) {
    PayLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const struct {
        int price;
        int sim;
        bool offered;
    } cases[] = {
        {15, 1, true}, {16, 1, false}, {50, 1, false}, {15, 0, false}, {16, 0, false}, {50, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " yuan, SIM " + std::to_string(c.sim));
        simJava.sim = c.sim;
        CShopInfo* package = CShopInfo::create();
        package->Name = std::to_string(c.price * 10) + "钻";
        package->Price = c.price;
        screen->ShopItemListener_OnBuy(package);
        PayItemLayer* panel = screen->getPayItemLayer();
        EXPECT_EQ(panel->getButton(PayItemLayer::kTagSms)->isVisible(), c.offered);
        EXPECT_EQ(panel->getSmsTitle()->isVisible(), c.offered);
        EXPECT_TRUE(panel->getButton(PayItemLayer::kTagAlipay)->isVisible());
        EXPECT_TRUE(panel->getButton(PayItemLayer::kTagUnionPay)->isVisible());
        screen->PayItemLayerOnReturn();
    }
}

TEST_F(PayTest, ThePanelShowsThePriceAndNameInPlaceOfTheGrid) {
    PayLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    const int pressesBefore = sound.presses;
    PayItemLayer* panel = choose(screen, 15);
    EXPECT_EQ(sound.presses, pressesBefore + 1);
    EXPECT_TRUE(screen->isPanelShown());
    EXPECT_FALSE(screen->getContainer()->isVisible());
    EXPECT_FALSE(screen->getBottomLayer()->isVisible());
    EXPECT_EQ(panel->getPrice(), 15);
    EXPECT_EQ(panel->getPriceLabel()->getString(), "15 元");
    EXPECT_EQ(panel->getNameLabel()->getString(), screen->getSelected()->Name);
    EXPECT_NEAR(panel->getDiamondIcon()->getPositionX(), panel->getNameLabel()->boundingBox().getMaxX() + 10,
                0.01f);
    // Packages of every size print the same way.
    panel = choose(screen, 500);
    EXPECT_EQ(panel->getPriceLabel()->getString(), "500 元");
}

TEST_F(PayTest, TheBackKeyLeavesThePanelForTheGridThenClosesTheScreen) {
    PayLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    choose(screen, 10);
    back();
    EXPECT_FALSE(screen->isPanelShown());
    EXPECT_TRUE(screen->getContainer()->isVisible());
    EXPECT_TRUE(screen->getBottomLayer()->isVisible());
    ASSERT_EQ(hall->getStack().size(), 1u);
    EXPECT_EQ(hall->getStack().back(), screen);
    back();
    EXPECT_TRUE(screen->isClosing());
    advance(1);
    EXPECT_TRUE(hall->getStack().empty());
}

TEST_F(PayTest, ClosingDropsThePaySheet) {
    PayLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("pay_ali_0.png"), nullptr);
    back();
    advance(1);
    ASSERT_TRUE(hall->getStack().empty());
    EXPECT_EQ(eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("pay_ali_0.png"), nullptr);
}

TEST_F(PayTest, TheBackButtonDoesTheSame) {
    PayLayer* screen = open();
    ASSERT_NE(screen, nullptr);
    choose(screen, 10);
    screen->onBack(nullptr);
    EXPECT_FALSE(screen->isPanelShown());
    EXPECT_FALSE(screen->isClosing());
    screen->onBack(nullptr);
    EXPECT_TRUE(screen->isClosing());
}

}  // namespace
}  // namespace halltest
