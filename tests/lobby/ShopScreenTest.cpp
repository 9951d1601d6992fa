// The goods screen of each shop: the grid of the list's goods, the list's failure, buying with its question,
// its analytics event, its award and its failure, the first purchase's price after it, and a coach bought.
#include "engine/text/LabelTTF.h"
#include "game/platform/StringUtils.h"
#include "game/session/CCoachInfo.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/VisibleRect.h"
#include "game/ui/widgets/MyScrollView.h"
#include "tests/lobby/ShopFixture.h"

namespace halltest {
namespace {

using ShopScreen = ShopTest;

std::string textOf(eng::Node* node, int tag) {
    auto* label = node ? dynamic_cast<eng::LabelTTF*>(node->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : "<none>";
}

std::vector<GoodsRow> goldGoods(int n) {
    std::vector<GoodsRow> rows;
    // Sets id, kind and value and leaves the other fields at GoodsRow's defaults. The third row,
    // for example, has id 3, kind 1 and value 300.
    for (int i = 1; i <= n; ++i) rows.push_back({i, 1, 100 * i});
    return rows;
}

// Three cells to a row make 7 goods fill two rows and start a third. The content is then 3 rows
// high and the view 2, so the offset that shows the top is 2 - 3 = -1 row.
TEST_F(ShopScreen, SevenGoodsMakeThreeRowsWithTheTopTwoInView) {
    ShopLayer* shop = openShop(SHOP_TYPE_GOLD, goodsReply(goldGoods(7)));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shops.count("shop(1)"), 1);
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // address begins and leaves the value of the signature open.
    EXPECT_EQ(lastRequestTo("/Prop/GetPropList").rfind("http://web.test/Prop/GetPropList?sign=", 0), 0u);
    const std::vector<CShopItem*> items = cells(shop);
    ASSERT_EQ(items.size(), 7u);
    const float row = shop->getRowHeight();
    MyScrollView* view = shop->getScrollView();
    EXPECT_NEAR(view->getContentSize().height, 3 * row, 0.5);
    EXPECT_NEAR(view->getViewSize().height, 2 * row, 0.5);
    // The container starts one row below the view's bottom: the first two rows fill the view.
    EXPECT_NEAR(view->getContentOffset().y, -row, 0.5);
    // Index and ID both count from 1 in the order of the reply, so the cells must keep that order.
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(items[i]->getIndex(), i + 1);
        EXPECT_EQ(items[i]->getShopInfo()->ID, i + 1);
    }
    // Three to a row, left to right, rows top down; the seventh alone on the third.
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), items[2]->getPositionY());
    EXPECT_LT(items[0]->getPositionX(), items[1]->getPositionX());
    EXPECT_LT(items[1]->getPositionX(), items[2]->getPositionX());
    EXPECT_FLOAT_EQ(items[6]->getPositionX(), items[0]->getPositionX());
    // The y axis points up, so a row further down has the smaller y and the difference is one
    // positive row height.
    EXPECT_NEAR(items[0]->getPositionY() - items[3]->getPositionY(), row, 1);
    EXPECT_NEAR(items[3]->getPositionY() - items[6]->getPositionY(), row, 1);
    // Both sides are brought into world coordinates before they are compared. A cell's position is
    // relative to the scrolled container, so its parent has to convert it. The first six centres
    // fall inside the view and the seventh below it.
    const eng::Rect window(view->convertToWorldSpace(eng::Point(0, 0)), view->getViewSize());
    for (int i = 0; i < 7; ++i) {
        const eng::Point centre = items[i]->getParent()->convertToWorldSpace(items[i]->getPosition());
        EXPECT_EQ(window.containsPoint(centre), i < 6) << "goods " << i + 1;
    }
    EXPECT_FALSE(shop->IsLoadingIconVisible());
}

TEST_F(ShopScreen, EachShopShowsItsOwnKindOfGoods) {
    // Each ID equals its kind except the last, whose kind of 100 belongs to none of the three
    // shops and has to be dropped everywhere.
    const std::vector<GoodsRow> mixed = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 100}};
    struct Row {
        enSHOP_TYPE kind;
        // The shop's own number is not the kind of its goods: the medal shop is asked for as 2 but
        // shows kind 4, while kinds 2, 3 and 5 belong to the coach shop.
        std::vector<int> ids;
    } const rows[] = {{SHOP_TYPE_GOLD, {1}}, {SHOP_TYPE_MEDAL, {4}}, {SHOP_TYPE_COACH, {2, 3, 5}}};
    for (const Row& r : rows) {
        ShopLayer* shop = openShop(r.kind, goodsReply(mixed));
        ASSERT_NE(shop, nullptr) << r.kind;
        std::vector<int> ids;
        for (CShopItem* cell : cells(shop)) ids.push_back(cell->getShopInfo()->ID);
        EXPECT_EQ(ids, r.ids) << r.kind;
        hall->CloseAllLayer(true);
        advance(0.6f);
    }
}

// The toast joins the client's own text with the server's message. It is still there after ten
// seconds, unlike the toast of a failed purchase, because the screen has no goods to show instead.
TEST_F(ShopScreen, AFailedListLeavesItsMessageOnScreen) {
    ShopLayer* shop = openShop(SHOP_TYPE_MEDAL, reply(Json::Value(), false, "服务器忙"));
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(cells(shop).empty());
    const std::string expected = std::string(StringUtils::getStringByKey("Shop_GetList_Failure"));
    EXPECT_NE(toastOf(shop).find(expected), std::string::npos) << toastOf(shop);
    EXPECT_NE(toastOf(shop).find("服务器忙"), std::string::npos) << toastOf(shop);
    advance(10);
    EXPECT_NE(toastOf(shop), "<none>");
    EXPECT_FALSE(shop->IsLoadingIconVisible());
}

// Gold and medal events depend on the shop and the value together: 4800 has an event as gold and
// none as medals. The two coach bags go by their kind, so a bag of value 800 does not record
// Gold_800. Goods without an event still give their award.
TEST_F(ShopScreen, APurchaseRecordsItsEventAndShowsItsAward) {
    struct Row {
        GoodsRow goods;
        enSHOP_TYPE shop;
        const char* event;  // null: none
        int gold, medal;
    } const rows[] = {
        {{11, 1, 800}, SHOP_TYPE_GOLD, "event:Gold_800", 800, 0},
        {{12, 1, 4800}, SHOP_TYPE_GOLD, "event:Gold_4800", 4800, 0},
        {{13, 1, 10000}, SHOP_TYPE_GOLD, "event:Gold_10000", 10000, 0},
        {{14, 1, 60000}, SHOP_TYPE_GOLD, "event:Gold_60000", 60000, 0},
        {{15, 1, 128000}, SHOP_TYPE_GOLD, "event:Gold_128000", 128000, 0},
        {{16, 1, 500}, SHOP_TYPE_GOLD, nullptr, 500, 0},
        {{17, 4, 70}, SHOP_TYPE_MEDAL, "event:Medal_70", 0, 70},
        {{18, 4, 800}, SHOP_TYPE_MEDAL, "event:Medal_800", 0, 800},
        {{19, 4, 4800}, SHOP_TYPE_MEDAL, nullptr, 0, 4800},
        {{20, 2, 1}, SHOP_TYPE_COACH, "event:CoachBagOne", 0, 0},
        {{21, 5, 800}, SHOP_TYPE_COACH, "event:CoachBagTwo", 0, 0},
    };
    // All the names are checked after each purchase, so an event recorded under a wrong name fails
    // the row just as a missing one does.
    const char* const events[] = {"event:Gold_800",   "event:Gold_4800",   "event:Gold_10000",
                                  "event:Gold_60000", "event:Gold_128000", "event:Medal_70",
                                  "event:Medal_800",  "event:CoachBagOne", "event:CoachBagTwo"};
    for (const Row& r : rows) {
        const std::string what = "goods " + std::to_string(r.goods.id);
        ShopLayer* shop = openShop(r.shop, goodsReply({r.goods}));
        ASSERT_NE(shop, nullptr) << what;
        ASSERT_EQ(cells(shop).size(), 1u) << what;
        // Both records are emptied once the shop is open, so what is counted below comes from the
        // purchase and not from opening the screen.
        umeng::MobClickCpp::clearRecorded();
        witness.clear();
        // An assertion that fails inside this helper leaves the helper, not the test, so the
        // checks below still run.
        buy(shop, cells(shop)[0], reply(wealthJson()));
        EXPECT_EQ(dialogText(shop), "<none>") << what;
        EXPECT_NE(lastRequestTo("/Prop/BuyProp").find("propID=" + std::to_string(r.goods.id)),
                  std::string::npos)
            << what;
        for (const char* e : events)
            EXPECT_EQ(analytics(e), r.event && std::string(r.event) == e ? 1 : 0) << what << e;
        advance(0.3f);
        // A waiting layer that was never made and one that is hidden both pass.
        EXPECT_EQ(shop->getWaitingLayer() ? shop->getWaitingLayer()->isVisible() : false, false) << what;
        const bool award = r.gold > 0 || r.medal > 0;
        // The reply names no coach, so a coach bag has nothing to show and no award is sent.
        ASSERT_EQ(witness.awards.size(), award ? 1u : 0u) << what;
        if (award) {
            // The award is the value of the goods, such as 800, and not the gold total in the
            // reply.
            EXPECT_EQ(witness.awards[0]->Gold, r.gold) << what;
            EXPECT_EQ(witness.awards[0]->Medal, r.medal) << what;
            EXPECT_EQ(witness.awards[0]->Diamond, 0) << what;
            EXPECT_EQ(witness.awards[0]->Coach.AvatarID, 0) << what;
        }
        // Only the coach shop keeps quiet about the success: its coach has a dialog of its own.
        EXPECT_EQ(toastOf(shop),
                  r.shop == SHOP_TYPE_COACH ? "<none>" : StringUtils::getStringByKey("Shop_Buy_Success"))
            << what;
        // The reply carries new totals that replace the old ones. The gold is therefore 5000 after
        // every row, and adding the purchase on top would make it 5800 in the first.
        EXPECT_EQ(Global::instance()->UserInfo->Gold, 5000) << what;
        hall->CloseAllLayer(true);
        advance(0.6f);
    }
}

TEST_F(ShopScreen, TheQuestionNamesTheGoodsAndItsCancelBuysNothing) {
    ShopLayer* shop = openShop(SHOP_TYPE_GOLD, goodsReply({{7, 1, 800}}));
    ASSERT_NE(shop, nullptr);
    const int presses = sound.presses;
    // The button is pressed by hand because the fixture's helper would also confirm the question.
    cells(shop)[0]->MenuItem(CShopItem::kTagBuy)->activate();
    EXPECT_EQ(dialogText(shop), "【货品7】每天只能购买一次，确定购买吗？");
    EXPECT_EQ(sound.presses, presses + 1);
    dialogOf(shop)->MenuItem(InfoDialog::kTagCancel)->activate();
    advance(0.5f);
    // The question stands between the button and the request, so cancelling sends nothing and
    // records no event either.
    EXPECT_EQ(requestsTo("/Prop/BuyProp"), 0);
    EXPECT_EQ(analytics("event:Gold_800"), 0);
}

// The first goods costs 100 with a first-purchase rate of 30, so it shows 100 struck through and
// 100 - 30 = 70 as the price now. The second keeps the defaults and has no such offer.
TEST_F(ShopScreen, AFirstPurchaseIsFollowedByTheNormalPrice) {
    ShopLayer* shop =
        openShop(SHOP_TYPE_GOLD, goodsReply({{7, 1, 800, 100, 100, 1, 30, true}, {8, 1, 4800}}));
    ASSERT_NE(shop, nullptr);
    CShopItem* first = cells(shop)[0];
    EXPECT_EQ(textOf(first, CShopItem::kTagPriceTitle), "原价：");
    EXPECT_EQ(textOf(first, CShopItem::kTagPrice), "100");
    EXPECT_EQ(textOf(first, CShopItem::kTagNowPrice), "70");
    EXPECT_NE(first->getChildByTag(CShopItem::kTagStrike), nullptr);
    EXPECT_NE(first->getChildByTag(CShopItem::kTagBadge), nullptr);
    buy(shop, first, reply(wealthJson()));
    advance(0.3f);
    // The purchase rebuilds the grid, so the cells have to be fetched again; the pointer taken
    // before it must not be used any more.
    const std::vector<CShopItem*> rebuilt = cells(shop);
    ASSERT_EQ(rebuilt.size(), 2u);
    EXPECT_EQ(textOf(rebuilt[0], CShopItem::kTagPriceTitle), "售价：");
    EXPECT_EQ(textOf(rebuilt[0], CShopItem::kTagPrice), "100");
    EXPECT_EQ(rebuilt[0]->getChildByTag(CShopItem::kTagStrike), nullptr);
    EXPECT_EQ(rebuilt[0]->getChildByTag(CShopItem::kTagBadge), nullptr);
    // The neighbour's price is unchanged by the purchase.
    EXPECT_EQ(textOf(rebuilt[1], CShopItem::kTagPrice), "100");
}

TEST_F(ShopScreen, GoodsWithNoPurchaseLeftHaveNoButton) {
    // The last number is the purchases left for the day. At 0 the cell shows a text in place of
    // its buy button.
    ShopLayer* shop = openShop(SHOP_TYPE_GOLD, goodsReply({{7, 1, 800, 100, 100, 0}}));
    ASSERT_NE(shop, nullptr);
    CShopItem* cell = cells(shop)[0];
    EXPECT_EQ(cell->MenuItem(CShopItem::kTagBuy), nullptr);
    EXPECT_EQ(textOf(cell, CShopItem::kTagSoldOut), "今日购买次数已满");
    // Told through the listener all the same, the screen answers with the day's limit.
    shop->ShopItemListener_OnBuy(cell->getShopInfo());
    EXPECT_EQ(dialogText(shop), "今日购买次数已用完，请明天再来！");
    // The limit is told on the client's side, before any request goes out.
    EXPECT_EQ(requestsTo("/Prop/BuyProp"), 0);
}

TEST_F(ShopScreen, AFailedPurchaseToastsForTwoSecondsAndAwardsNothing) {
    ShopLayer* shop = openShop(SHOP_TYPE_GOLD, goodsReply({{7, 1, 800}}));
    ASSERT_NE(shop, nullptr);
    // Emptied before the purchase so that the check for no awards looks at this reply alone.
    witness.clear();
    buy(shop, cells(shop)[0], reply(Json::Value(), false, "余额不足"));
    advance(0.2f);
    const std::string toast = toastOf(shop);
    EXPECT_NE(toast.find(StringUtils::getStringByKey("Shop_Buy_Failure")), std::string::npos) << toast;
    EXPECT_NE(toast.find("余额不足"), std::string::npos) << toast;
    EXPECT_TRUE(witness.awards.empty());
    // With the wait above this is 2.7 seconds after the confirmation, past the two seconds the
    // toast stays.
    advance(2.5f);
    EXPECT_EQ(toastOf(shop), "<none>");
    // The first purchase did not happen: the price stays.
    EXPECT_EQ(cells(shop).size(), 1u);
}

// The goods is of kind 3, a single coach. Its reply has the usual totals plus the coach's own
// fields, and these decide both the dialog's text and the award.
TEST_F(ShopScreen, ABoughtCoachIsToldByNameAndFliesUp) {
    ShopLayer* shop = openShop(SHOP_TYPE_COACH, goodsReply({{3, 3, 1, 50, 60}}));
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(cells(shop).size(), 1u);
    witness.clear();
    Json::Value bought = wealthJson();
    bought["CoachID"] = 11;
    bought["CoachName"] = "商店教练";
    bought["AvatarID"] = 104;
    bought["Quality"] = 4;
    bought["Rare"] = 2;
    buy(shop, cells(shop)[0], reply(bought));
    advance(0.3f);
    EXPECT_EQ(dialogText(shop), "购买成功，获得教练【商店教练】");
    ASSERT_EQ(witness.awards.size(), 1u);
    // The award takes the coach from the purchase reply, and its gold stays 0 although the same
    // reply carries a gold total.
    EXPECT_EQ(witness.awards[0]->Coach.AvatarID, 104);
    EXPECT_EQ(witness.awards[0]->Coach.Quality, 4);
    EXPECT_EQ(witness.awards[0]->Coach.Rare, 2);
    EXPECT_EQ(witness.awards[0]->Gold, 0);
    // The dialog has already told the success, so no toast repeats it.
    EXPECT_EQ(toastOf(shop), "<none>");
}

TEST_F(ShopScreen, TheBackButtonClosesTheShop) {
    ShopLayer* shop = openShop(SHOP_TYPE_MEDAL, goodsReply({{4, 4, 70}}));
    ASSERT_NE(shop, nullptr);
    const int presses = sound.presses;
    shop->MenuItem(ShopLayer::kTagClose)->activate();
    // The sound belongs to the press itself and is counted before the time in which the screen
    // leaves.
    EXPECT_EQ(sound.presses, presses + 1);
    advance(0.6f);
    EXPECT_TRUE(hall->getStack().empty());
}

}  // namespace
}  // namespace halltest
