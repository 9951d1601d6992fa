// The goods cell, its two tips and the wealth bar, made alone in a running scene: the price block by goods,
// the buy button by what is left today, the tip's side by column and height, the coach tip's talents, and
// the bar's counters following the wealth broadcasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/NotificationCenter.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/shop/CShopItem.h"
#include "game/lobby/shop/ShopBottomLayer.h"
#include "game/lobby/shop/ShopRules.h"
#include "game/lobby/shop/ShopTip.h"
#include "game/session/CCoachInfo.h"
#include "game/session/Global.h"
#include "game/session/Shop.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/ui/UiFixture.h"

namespace {

// Builds goods records in memory, puts a cell around each one in a running scene, and reads back
// its children by tag to check text, place and presence. The fixture keeps what a test shares: the
// root, the latest holder, the array holding the records and the listener collecting purchases. A
// test with several rows removes the holder after each, so one cell stands at a time. Presses that
// open and close a tip are injected at world points, each followed by a zero-length step before
// the tree is read. Coach tips and the wealth bar are also made directly, without a cell.
struct Goods {
    int price = 100;
    int originPrice = 100;
    // A percentage taken off the price, which counts only while firstRate is true: 30 off 100
    // leaves 70, but with the flag off the price stays 100.
    int firstBuyRate = 0;
    bool firstRate = false;
    int propType = 1;
    int priceType = 1;
    // Zero means nothing more can be bought today; -1 still sells, as any positive count does.
    int countPerDay = 1;
};

// The name and detail are fixed because the tip test compares them with the tip's title and text.
// The record is returned without being held here; cell() adds it to the held array before the
// director steps.
CShopInfo* goods(const Goods& g) {
    CShopInfo* info = CShopInfo::create();
    info->ID = 7;
    info->Name = "金币800";
    info->Detail = "获得800金币";
    info->Price = g.price;
    info->OriginPrice = g.originPrice;
    info->FirstBuyRate = g.firstBuyRate;
    info->IfHasFirstRate = g.firstRate;
    info->PropType = g.propType;
    info->PriceType = g.priceType;
    info->CountPerDay = g.countPerDay;
    info->Value = 800;
    return info;
}

std::string textOf(eng::Node* node, int tag) {
    auto* label = dynamic_cast<eng::LabelTTF*>(node->getChildByTag(tag));
    return label ? label->getString() : "<none>";
}

// Keeps the bought records by pointer and in order, without holding them, so a test can check that
// the very record it made comes back.
class Listener : public CShopItemListener {
public:
    void ShopItemListener_OnBuy(CShopInfo* info) override { bought.push_back(info); }
    std::vector<CShopInfo*> bought;
};

class ShopWidgets : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* sheet : {"shop.plist", "g_common.plist", "number.plist", "coach_talent.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        root = runRoot(eng::Node::create());
        held.reset(eng::Array::create());
    }
    void TearDown() override {
        // The array is let go before the base teardown, the reverse of the order in SetUp.
        held.reset(nullptr);
        UiFixture::TearDown();
    }
    // A cell of the goods, centred at the point, in a holder standing at holderY. The goods are held for the
    // test, as a screen holds its list.
    CShopItem* cell(CShopInfo* info, int index, eng::Point at, float holderY = 0) {
        held.get()->addObject(info);
        // Each call overwrites this pointer, so a test removes the old holder before making the
        // next cell. Tips are looked up here and not in the cell, because a cell adds its tip
        // beside itself.
        holder = eng::Node::create();
        holder->setPosition(0, holderY);
        root->addChild(holder);
        CShopItem* item = CShopItem::create(info, index, &listener);
        item->setPosition(at);
        holder->addChild(item, 2);
        director->step(0);
        return item;
    }
    // The bounding box is in the parent's coordinates, so the parent does the conversion and the
    // node must have one. A box at (10, 20) of size 40 by 60 gives (30, 50) in the parent before
    // converting.
    static eng::Point worldCentre(eng::Node* node) {
        const eng::Rect box = node->boundingBox();
        return node->getParent()->convertToWorldSpace(
            eng::Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    }

    eng::Node* root = nullptr;
    eng::Node* holder = nullptr;
    // Keeps every record made through cell() until teardown, even after the cell using it has been
    // removed.
    eng::RefPtr<eng::Array> held;
    Listener listener;
};

TEST_F(ShopWidgets, PriceBlockByGoods) {
    struct Row {
        const char* what;
        Goods goods;
        const char* title;
        const char* figure;
        bool struck;
        const char* now;  // the second line's figure, "<none>" without one
    } const rows[] = {
        {"first purchase", {100, 100, 30, true}, "原价：", "100", true, "70"},
        {"after the first purchase", {100, 100, 30, false}, "售价：", "100", false, "<none>"},
        {"a lowered price", {80, 100, 0, false}, "原价：", "100", true, "80"},
        {"a first rate that rounds down", {99, 99, 25, true}, "原价：", "99", true, "74"},
        {"a recharge package", {15, 15, 0, false, 100, 1, -1}, "售价：", "15 元", false, "<none>"},
    };
    // The struck figure is the original price and the second line is what is paid now. 99 with 25
    // percent off is 74.25, shown as 74. With neither a first rate nor a lowered price there is
    // one line under the plain sale title.
    for (const Row& r : rows) {
        CShopItem* item = cell(goods(r.goods), 1, eng::Point(300, 300));
        EXPECT_EQ(textOf(item, CShopItem::kTagPriceTitle), r.title) << r.what;
        EXPECT_EQ(textOf(item, CShopItem::kTagPrice), r.figure) << r.what;
        EXPECT_EQ(textOf(item, CShopItem::kTagNowPrice), r.now) << r.what;
        EXPECT_EQ(textOf(item, CShopItem::kTagNowTitle), r.struck ? "现价：" : "<none>") << r.what;
        eng::Node* strike = item->getChildByTag(CShopItem::kTagStrike);
        // A fatal check, because the branch below measures the strike together with the icon and
        // figure it covers.
        ASSERT_EQ(strike != nullptr, r.struck) << r.what;
        eng::Node* icon = item->getChildByTag(CShopItem::kTagPriceIcon);
        // Goods of type 100 carry their currency in the text, "15 元", and so have no coin. No such
        // row is struck, which is why the strike's measurements can use the icon without a null
        // check.
        EXPECT_EQ(icon == nullptr, r.goods.propType == 100) << r.what;
        if (strike) {
            // The line runs from the coin's left edge over the coin and the figure, 8 points past them.
            eng::Node* figure = item->getChildByTag(CShopItem::kTagPrice);
            const eng::Rect line = strike->boundingBox();
            EXPECT_FLOAT_EQ(line.origin.x, icon->boundingBox().origin.x) << r.what;
            EXPECT_NEAR(line.size.width, icon->boundingBox().size.width + figure->getContentSize().width + 8,
                        0.01)
                << r.what;
            EXPECT_NEAR(line.size.height, 5, 0.01) << r.what;
            EXPECT_NEAR(figure->boundingBox().origin.x, icon->boundingBox().getMaxX() + 13, 0.01) << r.what;
        }
        // Takes the cell away with its holder, so the next row's cell is alone at the same point.
        holder->removeFromParentAndCleanup(true);
    }
}

TEST_F(ShopWidgets, BuyButtonWhileAnyPurchaseIsLeftToday) {
    struct Row {
        int countPerDay;
        bool button;
    } const rows[] = {{1, true}, {-1, true}, {3, true}, {0, false}};
    // Only zero swaps the button for the sold-out text; a test for "greater than zero" would
    // wrongly hide it for -1.
    for (const Row& r : rows) {
        Goods g;
        g.countPerDay = r.countPerDay;
        CShopInfo* info = goods(g);
        CShopItem* item = cell(info, 1, eng::Point(300, 300));
        eng::MenuItem* buy = item->MenuItem(CShopItem::kTagBuy);
        EXPECT_EQ(buy != nullptr, r.button) << r.countPerDay;
        EXPECT_EQ(textOf(item, CShopItem::kTagSoldOut), r.button ? "<none>" : "今日购买次数已满")
            << r.countPerDay;
        // The listener lives as long as the test, so purchases of earlier rows must go before one
        // tap can be counted as exactly one.
        listener.bought.clear();
        if (buy) {
            tap(worldCentre(buy));
            ASSERT_EQ(listener.bought.size(), 1u) << r.countPerDay;
            EXPECT_EQ(listener.bought[0], info);
        }
        holder->removeFromParentAndCleanup(true);
    }
}

TEST_F(ShopWidgets, TipBesideTheCellByColumnAndHeightWhileHeld) {
    // Read at run time because the visible width depends on the screen; the clamped row's expected
    // place is computed from it.
    const float right = VisibleRect::right().x;
    struct Row {
        const char* what;
        // Counted from 1 in rows of three, so 1 and 4 are both the first column and 3 and 6 the
        // third.
        int index;
        eng::Point at;
        // Separates the cell's height in its holder from its height on the screen: 400 in a holder
        // at -300 is only 100 on the screen, so that tip goes up.
        float holderY;
        eng::Point tip;  // in the holder
    } const rows[] = {
        {"first column, high", 1, {300, 400}, 0, {400, 300}},
        {"second column, high", 2, {600, 400}, 0, {600, 300}},
        {"third column, low", 3, {500, 100}, 0, {400, 250}},
        {"fourth cell, first column", 4, {300, 100}, 0, {400, 250}},
        {"high in a lowered holder", 5, {600, 400}, -300, {600, 550}},
        {"exactly at the flip height", 1, {300, 160}, 0, {400, 310}},
        // 100 points left would still run past the screen's edge: the tip ends at the edge.
        {"third column at the right", 6, {1056, 400}, 0, {right - ShopTip::kWidth, 300}},
    };
    // The tip's left edge is the cell's x plus 100, 0 or minus 100 for the first, second and third
    // column: 300 gives 400, 600 stays 600, 500 gives 400. Its bottom is 100 below the cell's y
    // when the cell is high on the screen, and 150 above it at a screen height of 160 or less: 400
    // gives 300, 160 gives 310.
    for (const Row& r : rows) {
        CShopItem* item = cell(goods(Goods()), r.index, r.at, r.holderY);
        const eng::Point press = worldCentre(item->getChildByTag(CShopItem::kTagPictureBoard));
        // Began and ended are sent apart instead of as one tap, because the tip exists only while
        // the finger is down.
        director->injectTouchBegan(0, press);
        director->step(0);
        auto* tip = dynamic_cast<ShopTip*>(holder->getChildByTag(CShopItem::kTagTip));
        ASSERT_NE(tip, nullptr) << r.what;
        EXPECT_EQ(tip->getZOrder(), CShopItem::kTipZ);
        EXPECT_FLOAT_EQ(tip->boundingBox().origin.x, r.tip.x) << r.what;
        EXPECT_FLOAT_EQ(tip->boundingBox().origin.y, r.tip.y) << r.what;
        EXPECT_EQ(textOf(tip, ShopTip::kTagTitle), "金币800");
        EXPECT_EQ(textOf(tip, ShopTip::kTagText), "获得800金币");
        director->injectTouchEnded(0, press);
        director->step(0);
        EXPECT_EQ(holder->getChildByTag(CShopItem::kTagTip), nullptr) << r.what;
        holder->removeFromParentAndCleanup(true);
    }
}

// The ids keep their order and zeros stay in the list as entries, so a test can place empty slots
// between real talents.
CCoachInfo* coachWithTalents(const std::vector<int>& ids) {
    CCoachInfo* coach = CCoachInfo::create();
    coach->CoachID = 9;
    coach->AvatarID = 105;
    coach->Quality = 3;
    coach->Rare = 2;
    coach->RpRecover = 12;
    coach->RpDouble = 30;
    // The name is a fixed array, so the copy is bounded by its size and is always terminated.
    std::snprintf(coach->CoachName, sizeof coach->CoachName, "%s", "张教练");
    for (int id : ids) {
        CTalentInfo* t = CTalentInfo::create();
        t->ID = id;
        coach->TalentList->addObject(t);
    }
    return coach;
}

TEST_F(ShopWidgets, CoachTipDrawsTalentsWithAnIdOnlyAndLeavesNoGap) {
    struct Row {
        std::vector<int> ids;
        std::vector<float> xs;
    } const rows[] = {
        {{0, 12, 0, 7}, {42, 105}},
        {{}, {}},
        {{11, 12, 13, 14, 15, 16, 17, 18}, {42, 105, 168, 231, 294, 357, 420}},  // the first seven only
        {{0, 0, 0, 0, 0, 0, 0, 15}, {}},  // the eighth is past the seven looked at
    };
    // Frames stand 63 points apart from 42, counted by talents drawn and not by list position: ids
    // 0, 12, 0, 7 give 42 and 105. Seven of them end at 42 + 6 * 63 = 420.
    for (const Row& r : rows) {
        CoachTip* tip = CoachTip::create(coachWithTalents(r.ids));
        ASSERT_NE(tip, nullptr);
        std::vector<float> xs;
        // Frames are found at every second tag and the loop stops at the first missing one, so a
        // gap in the tags would shorten the list and fail the comparison.
        for (int i = 0; eng::Node* frame = tip->getChildByTag(CoachTip::kTagFirstTalent + 2 * i); ++i) {
            EXPECT_FLOAT_EQ(frame->getPositionY(), 48);
            xs.push_back(frame->getPositionX());
        }
        EXPECT_EQ(xs, r.xs) << r.ids.size();
    }
    CoachTip* tip = CoachTip::create(coachWithTalents({12}));
    EXPECT_EQ(textOf(tip, CoachTip::kTagName), "张教练");
    EXPECT_EQ(textOf(tip, CoachTip::kTagRecover), "运气回复+12");
    EXPECT_EQ(textOf(tip, CoachTip::kTagDouble), "运气翻倍+30%");
    EXPECT_EQ(tip->getContentSize().width, ShopTip::kWidth);

    // No coach still gives a tip, only one without children.
    CoachTip* empty = CoachTip::create(nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->getChildren().empty());
}

TEST_F(ShopWidgets, CoachGoodsShowTheCoachTip) {
    Goods g;
    g.propType = 3;
    g.priceType = 3;
    CShopInfo* info = goods(g);
    // The coach is attached before the cell is made. The press then has to yield a CoachTip under
    // the same tag the plain tip uses, which the cast checks.
    info->setCoach(coachWithTalents({12, 7}));
    CShopItem* item = cell(info, 2, eng::Point(600, 400));
    const eng::Point press = worldCentre(item->getChildByTag(CShopItem::kTagPictureBoard));
    director->injectTouchBegan(0, press);
    director->step(0);
    auto* tip = dynamic_cast<CoachTip*>(holder->getChildByTag(CShopItem::kTagTip));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(textOf(tip, CoachTip::kTagName), "张教练");
    director->injectTouchEnded(0, press);
    director->step(0);
    EXPECT_EQ(holder->getChildByTag(CShopItem::kTagTip), nullptr);
}

TEST_F(ShopWidgets, WealthBarFollowsTheBroadcastsWhileOnScreen) {
    Global* g = Global::instance();
    // Set before the bar is made, because its first figures must come from the user without any
    // broadcast.
    g->UserInfo->Diamond = 12;
    g->UserInfo->Gold = 3400;
    g->UserInfo->Medal = 56;
    ShopBottomLayer* bar = ShopBottomLayer::create();
    root->addChild(bar);
    director->step(0);
    EXPECT_EQ(bar->getDiamond()->getString(), "12");
    EXPECT_EQ(bar->getGold()->getString(), "3400");
    EXPECT_EQ(bar->getMedal()->getString(), "56");
    const float centre = VisibleRect::getVisibleRect().size.width / 2;
    EXPECT_FLOAT_EQ(bar->getChildByTag(ShopBottomLayer::kTagDiamondBox)->boundingBox().getMaxX(),
                    centre - 200);
    EXPECT_FLOAT_EQ(bar->getChildByTag(ShopBottomLayer::kTagMedalBox)->boundingBox().getMidX(), centre);
    EXPECT_FLOAT_EQ(bar->getChildByTag(ShopBottomLayer::kTagGoldBox)->boundingBox().getMinX(), centre + 200);
    // Each counter ends left of its coin on the box's right edge.
    EXPECT_LT(bar->getGold()->boundingBox().getMaxX(),
              bar->getChildByTag(ShopBottomLayer::kTagGoldBox)->boundingBox().getMaxX());

    // The arguments are amounts to add, in the order diamonds, gold, medals: 12 + 5, 3400 + 100
    // and 56 + 4.
    g->UpdateWealth(5, 100, 4);
    EXPECT_EQ(bar->getDiamond()->getString(), "17");
    EXPECT_EQ(bar->getGold()->getString(), "3500");
    EXPECT_EQ(bar->getMedal()->getString(), "60");

    // Without this reference, removal from the root could destroy the bar while its counter is
    // still to be read.
    bar->retain();
    bar->removeFromParentAndCleanup(true);
    // The user's diamonds go to 18, but a bar off the screen no longer listens and keeps 17.
    g->UpdateWealth(1, 1, 1);
    EXPECT_EQ(bar->getDiamond()->getString(), "17");
    bar->release();
    // The user is shared by the whole process, so the figures are cleared for later tests.
    g->UserInfo->Diamond = g->UserInfo->Gold = g->UserInfo->Medal = 0;
}

// The purchase question's text comes from the strings table: only a format of one "%s" takes the name.
TEST(ShopRules, TheQuestionTakesTheNameOnlyIntoAFormatOfOneText) {
    struct Row {
        const char* format;
        const char* out;
    } const rows[] = {
        {"【%s】每天只能购买一次，确定购买吗？", "【金币】每天只能购买一次，确定购买吗？"},
        {"买%s打九折：省10%%", "买金币打九折：省10%"},
        {"%d个%s", "%d个%s"},
        {"%s和%s", "%s和%s"},
        {"没有名字", "没有名字"},
        {"结尾%", "结尾%"},
        {"", ""},
    };
    // A doubled percent sign comes out as one, so "10%%" reads "10%". Formats with another
    // specifier, a second "%s", no "%s" or a lone percent sign come back unchanged.
    for (const Row& r : rows) EXPECT_EQ(shoprules::withName(r.format, "金币"), r.out) << r.format;
    EXPECT_EQ(shoprules::withName(nullptr, "金币"), "");
}

}  // namespace
