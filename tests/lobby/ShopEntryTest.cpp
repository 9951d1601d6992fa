// The shops' ways in: the hall's mall button and top-bar buttons with their entrances, the shop chooser's
// four buttons and the way back to it, and the first-recharge offer with its activity's dates around today.
#include <ctime>
#include <functional>

#include "engine/text/LabelTTF.h"
#include "game/session/Global.h"
#include "game/table/coach/CMenuCoach.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/lobby/ShopFixture.h"

namespace halltest {
namespace {

using ShopEntry = ShopTest;

std::string textOf(eng::Node* node, int tag) {
    auto* label = node ? dynamic_cast<eng::LabelTTF*>(node->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : "<none>";
}

// The rows share one hall and one factory. Each asks the factory for a different name, so a count
// of one holds in every row, and each screen is closed before the next is opened.
TEST_F(ShopEntry, TheHallsButtonsStackTheirScreensWithTheirEntrances) {
    struct Opened {
        std::function<void()> open;
        const char* asked;
        int entrance;
        std::function<bool(CTopLayer*)> is;
    } const rows[] = {
        {[this] { hall->menuShop(nullptr); }, "shop select", CTopLayer::kEntranceSlide,
         [](CTopLayer* l) { return dynamic_cast<ShopSelectLayer*>(l) != nullptr; }},
        {[this] { hall->MainTopLayerListener_onAddMedal(); }, "shop(2)", CTopLayer::kEntranceSlide,
         [](CTopLayer* l) {
             auto* s = dynamic_cast<ShopLayer*>(l);
             return s && s->getShopType() == SHOP_TYPE_MEDAL;
         }},
        {[this] { hall->MainTopLayerListener_onAddGold(); }, "shop(1)", CTopLayer::kEntranceSlide,
         [](CTopLayer* l) {
             auto* s = dynamic_cast<ShopLayer*>(l);
             return s && s->getShopType() == SHOP_TYPE_GOLD;
         }},
        {[this] { hall->MainTopLayerListener_onFirstPay(); }, "first pay", CTopLayer::kEntrancePop,
         [](CTopLayer* l) { return dynamic_cast<CFirstPayLayer*>(l) != nullptr; }},
    };
    for (const Opened& r : rows) {
        // Cleared before the press, so the Mall event counted below belongs to this row: one for
        // the mall button, none for the top bar's buttons.
        umeng::MobClickCpp::clearRecorded();
        r.open();
        EXPECT_EQ(shops.count(r.asked), 1) << r.asked;
        ASSERT_EQ(hall->getStack().size(), 1u) << r.asked;
        CTopLayer* top = hall->getStack().back();
        EXPECT_TRUE(r.is(top)) << r.asked;
        EXPECT_EQ(top->getEntranceKind(), r.entrance) << r.asked;
        EXPECT_TRUE(top->wantsMask()) << r.asked;
        EXPECT_EQ(analytics("event:Mall"), std::string(r.asked) == "shop select" ? 1 : 0) << r.asked;
        // The first wait lets the entrance finish and the second lets the screen leave. The next
        // row expects a stack of exactly one.
        advance(0.6f);
        hall->CloseAllLayer(true);
        advance(0.6f);
        EXPECT_TRUE(hall->getStack().empty()) << r.asked;
    }
}

TEST_F(ShopEntry, TheChoosersButtonsKeepTheirSizeOnTheDesignWidth) {
    struct Row {
        float width, scale;
    } const rows[] = {{1280, 1}, {1600, 1.25f}, {960, 0.75f}};
    // The scale is the visible width over the design width of 1280: 1600 / 1280 = 1.25 and 960 /
    // 1280 = 0.75.
    for (const Row& r : rows) EXPECT_FLOAT_EQ(ShopSelectLayer::buttonScale(r.width), r.scale) << r.width;

    hall->menuShop(nullptr);
    auto* chooser = topLayer<ShopSelectLayer>(hall);
    ASSERT_NE(chooser, nullptr);
    // The positions below are worked out from unscaled button sizes, which holds at scale 1, that
    // is at a visible width of 1280.
    ASSERT_FLOAT_EQ(VisibleRect::getVisibleRect().size.width, 1280);
    const eng::Point centre = VisibleRect::center();
    const eng::Size big = chooser->MenuItem(ShopSelectLayer::kTagDiamond)->getContentSize();
    const eng::Size visible = VisibleRect::getVisibleRect().size;
    // The width left beside two buttons, each counted 10 wider than it is, is split into three
    // gaps. Half a gap is the distance from the centre to a button's inner edge. With buttons 400
    // wide it would be (1280 - 820) / 3 / 2, about 76.7, so the two columns would stand about
    // 153.3 apart.
    const float dx = (visible.width - (big.width + 10) * 2) / 3 / 2;
    // The same division for the height, after 156 has been taken off and with 20 added to each
    // button. The rows are still placed around the centre of the whole visible area.
    const float dy = (visible.height - 156 - (big.height + 20) * 2) / 3 / 2;
    struct Button {
        int tag;
        eng::Point lowerLeft;
    } const buttons[] = {
        {ShopSelectLayer::kTagGold, centre + eng::Point(-dx - big.width, dy)},
        {ShopSelectLayer::kTagDiamond, centre + eng::Point(dx, dy)},
        {ShopSelectLayer::kTagMedal, centre + eng::Point(-dx - big.width, -dy - big.height)},
        {ShopSelectLayer::kTagCoach, centre + eng::Point(dx, -dy - big.height)},
    };
    for (const Button& b : buttons) {
        eng::MenuItem* item = chooser->MenuItem(b.tag);
        ASSERT_NE(item, nullptr) << b.tag;
        EXPECT_FLOAT_EQ(item->getScale(), 1) << b.tag;
        EXPECT_EQ(item->getContentSize().width, big.width) << b.tag;
        // The bounding box gives the corner whatever the button's anchor point is, so the test
        // does not depend on how the button is anchored.
        EXPECT_NEAR(item->boundingBox().origin.x, b.lowerLeft.x, 0.01) << b.tag;
        EXPECT_NEAR(item->boundingBox().origin.y, b.lowerLeft.y, 0.01) << b.tag;
    }
    EXPECT_NE(chooser->getChildByTag(ShopSelectLayer::kTagBottom), nullptr);
}

// Shops opened from the chooser go on the chooser's own stack, not on the hall's. That is why the
// chooser is still the hall's top layer once a shop has closed, and why one chooser serves all the
// rows.
TEST_F(ShopEntry, EachChooserButtonStacksItsShopAndClosingItComesBackToTheChooser) {
    struct Row {
        int tag;
        const char* asked;
        int kind;  // 0: the recharge screen, which this factory does not make
    } const rows[] = {{ShopSelectLayer::kTagGold, "shop(1)", SHOP_TYPE_GOLD},
                      {ShopSelectLayer::kTagMedal, "shop(2)", SHOP_TYPE_MEDAL},
                      {ShopSelectLayer::kTagCoach, "shop(3)", SHOP_TYPE_COACH},
                      {ShopSelectLayer::kTagDiamond, "pay", 0}};
    hall->menuShop(nullptr);
    auto* chooser = topLayer<ShopSelectLayer>(hall);
    ASSERT_NE(chooser, nullptr);
    advance(0.6f);
    for (const Row& r : rows) {
        // Queued before the press so that the list is ready when the shop asks for it. The
        // recharge row makes no shop to ask; it comes last, so no later row can pick up its
        // answer.
        http->queueAnswer(200, goodsReply({{1, 1}}), "/Prop/GetPropList");
        chooser->MenuItem(r.tag)->activate();
        EXPECT_EQ(shops.count(r.asked), 1) << r.asked;
        if (!r.kind) {
            EXPECT_TRUE(chooser->getStack().empty()) << r.asked;
            continue;
        }
        ASSERT_EQ(chooser->getStack().size(), 1u) << r.asked;
        auto* shop = dynamic_cast<ShopLayer*>(chooser->getStack().back());
        ASSERT_NE(shop, nullptr) << r.asked;
        EXPECT_EQ(shop->getShopType(), r.kind);
        // From the chooser a shop appears without an entrance, while the same shops slide in when
        // the hall's top bar opens them.
        EXPECT_EQ(shop->getEntranceKind(), CTopLayer::kEntranceNone) << r.asked;
        advance(0.5f);
        shop->MenuItem(ShopLayer::kTagClose)->activate();
        advance(0.6f);
        EXPECT_TRUE(chooser->getStack().empty()) << r.asked;
        ASSERT_EQ(hall->getStack().size(), 1u) << r.asked;
        EXPECT_EQ(hall->getStack().back(), chooser) << r.asked;
    }
    // With its shops gone, the chooser's own close button takes it off the hall's stack.
    chooser->MenuItem(ShopSelectLayer::kTagClose)->activate();
    advance(0.6f);
    EXPECT_TRUE(hall->getStack().empty());
}

// The local date k days from today, as the activity list writes its dates.
std::string day(int k) {
    // Moves the clock by whole days of 86400 seconds before converting to local time, so month and
    // year ends need no care here. The tm fields count years from 1900 and months from 0, hence
    // the two additions below.
    const std::time_t when = std::time(nullptr) + static_cast<std::time_t>(k) * 86400;
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

// Replaces the whole activity list with a single entry, so call it before the offer is opened.
// Type 1 is the one the offer shows; with type 2 the panel stays empty. Without a coach the
// CoachInfo key is left out altogether.
void setActivity(const std::string& begin, const std::string& end, bool coach = true, int type = 1) {
    Json::Value act(Json::objectValue);
    act["ActTypeID"] = type;
    act["Title"] = "首充";
    act["Content"] = "首次充值任意金额，即送下列奖励";
    act["BeginTime"] = begin;
    act["EndTime"] = end;
    Json::Value award(Json::objectValue);
    award["Diamond"] = 10;
    award["Gold"] = 3000;
    if (coach) {
        Json::Value c(Json::objectValue);
        c["CoachID"] = 77;
        c["CoachRare"] = 2;
        c["CoachQuarlity"] = 4;
        c["CoachAvatarID"] = 105;
        award["CoachInfo"] = c;
    }
    act["AwardInfo"] = award;
    Json::Value list(Json::arrayValue);
    list.append(act);
    Global::instance()->SetActList(list);
}

// The activity list lives in the global session and would outlast the test, so it is emptied
// before the base fixture tears down.
class FirstPay : public ShopTest {
protected:
    void TearDown() override {
        Global::instance()->SetActList(Json::Value(Json::arrayValue));
        ShopTest::TearDown();
    }
    // Takes the layer right after the press and then waits for its entrance to end, so that
    // callers can press buttons or touch the screen at once. Callers check for null.
    CFirstPayLayer* openOffer() {
        hall->MainTopLayerListener_onFirstPay();
        auto* offer = topLayer<CFirstPayLayer>(hall);
        advance(0.6f);
        return offer;
    }
};

// Both end dates count as running. A begin or an end of 0 is today and still recharges, an end of
// -1 is over, and a begin of 1 has not started.
TEST_F(FirstPay, TheButtonRechargesOnlyWhileTheActivityRuns) {
    struct Row {
        const char* what;
        int begin, end;  // days from today
        bool recharge;
    } const rows[] = {
        {"running", -3, 3, true},      {"its first day", 0, 3, true},
        {"its last day", -3, 0, true}, {"the day after its end", -10, -1, false},
        {"not begun", 1, 10, false},
    };
    for (const Row& r : rows) {
        setActivity(day(r.begin), day(r.end));
        CFirstPayLayer* offer = openOffer();
        ASSERT_NE(offer, nullptr) << r.what;
        // The dates and rewards show whether or not the activity runs.
        EXPECT_EQ(textOf(offer, CFirstPayLayer::kTagDates), day(r.begin) + " 至 " + day(r.end)) << r.what;
        EXPECT_NE(offer->getChildByTag(CFirstPayLayer::kTagRewards), nullptr) << r.what;
        // The factory's record grows from row to row, so the test compares with the count just
        // before the press.
        const int pays = shops.count("pay");
        offer->MenuItem(CFirstPayLayer::kTagPay)->activate();
        EXPECT_EQ(shops.count("pay"), pays + (r.recharge ? 1 : 0)) << r.what;
        // The refusal appears on the hall because the offer closes in either case and could not
        // keep showing it.
        EXPECT_EQ(toastOf(hall), r.recharge ? "<none>" : "活动未开始或已结束") << r.what;
        advance(0.6f);
        EXPECT_TRUE(hall->getStack().empty()) << r.what;
        // Together with the wait above this makes 2.1 seconds after the press, by which time the
        // toast has gone and the next row starts without one.
        advance(1.5f);
        EXPECT_EQ(toastOf(hall), "<none>") << r.what;
    }
}

TEST_F(FirstPay, TheOfferShowsTheActivitysTextRewardsAndCoach) {
    struct Row {
        bool coach;
    } const rows[] = {{true}, {false}};
    for (const Row& r : rows) {
        setActivity(day(-1), day(1), r.coach);
        CFirstPayLayer* offer = openOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(textOf(offer, CFirstPayLayer::kTagText), "首次充值任意金额，即送下列奖励");
        eng::Node* rewards = offer->getChildByTag(CFirstPayLayer::kTagRewards);
        ASSERT_NE(rewards, nullptr);
        auto* coach = dynamic_cast<CMenuCoach*>(offer->MenuItem(CFirstPayLayer::kTagCoach));
        ASSERT_EQ(coach != nullptr, r.coach);
        // Diamonds and gold in the first row, the coach's head on the second row's first cell.
        const eng::Rect grid = rewards->boundingBox();
        // The coach's head is a menu item of the offer, not a child of the rewards node, so there
        // are two children with or without a coach.
        EXPECT_EQ(rewards->getChildren().size(), 2u);
        // A row is 60 high. The coach adds a second row and makes the grid 120, and his head sits
        // 30 above the bottom, the middle of that lower row.
        EXPECT_NEAR(grid.size.height, r.coach ? 120 : 60, 0.01);
        if (coach) {
            EXPECT_EQ(coach->GetCoachInfo().AvatarID, 105);
            EXPECT_NEAR(coach->getPositionX(), grid.getMinX(), 0.01);
            EXPECT_NEAR(coach->getPositionY(), grid.getMinY() + 30, 0.01);
        }
        hall->CloseAllLayer(true);
        advance(0.6f);
    }
}

TEST_F(FirstPay, WithoutTheActivityThePanelIsEmptyAndATouchOutsideClosesIt) {
    setActivity(day(-1), day(1), true, 2);
    CFirstPayLayer* offer = openOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(textOf(offer, CFirstPayLayer::kTagDates), "");
    EXPECT_EQ(textOf(offer, CFirstPayLayer::kTagText), "");
    EXPECT_EQ(offer->getChildByTag(CFirstPayLayer::kTagRewards), nullptr);
    EXPECT_EQ(offer->MenuItem(CFirstPayLayer::kTagPay), nullptr);
    eng::Node* panel = offer->getChildByTag(CFirstPayLayer::kTagPanel);
    tap(centreOf(panel));
    advance(0.6f);
    EXPECT_EQ(hall->getStack().size(), 1u) << "a touch on the panel keeps it";
    // The point lies 20 to the left of the panel's edge, so it is outside the panel whatever the
    // panel's height.
    tap(eng::Point(panel->boundingBox().getMinX() - 20, 700));
    advance(0.6f);
    EXPECT_TRUE(hall->getStack().empty());
}

// Built directly with a null listener, bypassing the factory. The activity is running, so the
// press takes the recharge way, finds nobody to tell, and closes without the toast of an activity
// that is over.
TEST_F(FirstPay, WithoutAListenerTheButtonOnlyCloses) {
    setActivity(day(-1), day(1));
    CFirstPayLayer* offer = CFirstPayLayer::create(nullptr);
    ASSERT_NE(offer, nullptr);
    hall->AddTopLayer(offer, CTopLayer::kEntrancePop, nullptr, true);
    advance(0.6f);
    offer->MenuItem(CFirstPayLayer::kTagPay)->activate();
    EXPECT_EQ(shops.count("pay"), 0);
    EXPECT_EQ(toastOf(hall), "<none>");
    advance(0.6f);
    EXPECT_TRUE(hall->getStack().empty());
}

}  // namespace
}  // namespace halltest
