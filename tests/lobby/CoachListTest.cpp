// The coach screen's list: the extra cell and the two-column layout, the order, which coaches each tab lets
// the player choose, the first load (and a failed capacity request), firing, capacity, and coaches bought.
#include <algorithm>

#include "engine/base/Value.h"
#include "game/lobby/coach/CoachListRules.h"
#include "game/platform/StringUtils.h"
#include "tests/lobby/CoachFixture.h"

namespace halltest {
namespace {

// The records of the rule tests are autoreleased: the pool goes at each test's end, as a frame's end would.
class CoachListRules : public ::testing::Test {
protected:
    // The records die here, so a test must not keep a CCoachInfo pointer beyond its own body.
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

// Below capacity the cell adds a coach; at or above it the cell raises the capacity while the
// maximum is still higher, else there is none. So 5 of 10 adds, 10 of 10 with a maximum of 30
// increases, and 12 of 10/10 shows nothing. The negative rows come out as if negatives counted as
// 0: 3 of 0/0 gives no cell, 0 of 0/5 gives the increase cell.
TEST_F(CoachListRules, ExtraCellByCountAndCapacity) {
    struct Row {
        int n, capacity, maxCapacity;
        coachlist::ExtraCell cell;
    } const rows[] = {
        {0, 10, 20, coachlist::kAddCoachCell},          {5, 10, 30, coachlist::kAddCoachCell},
        {10, 10, 30, coachlist::kIncreaseCapacityCell}, {10, 10, 10, coachlist::kNoExtraCell},
        {12, 10, 10, coachlist::kNoExtraCell},          {3, -4, -1, coachlist::kNoExtraCell},
        {0, -4, 5, coachlist::kIncreaseCapacityCell},
    };
    for (const Row& r : rows)
        EXPECT_EQ(coachlist::extraCell(r.n, r.capacity, r.maxCapacity), r.cell)
            << r.n << " " << r.capacity << " " << r.maxCapacity;
}

// Rows are the cells halved and rounded up, each 150 high, and the container's y is 600 minus the
// content height, which pins the first row to the top of the window. Nine cells need 5 rows, 750
// high, so y becomes -150 and the surplus hangs below the window.
TEST_F(CoachListRules, TwoColumnsFromTheTopOfTheWindow) {
    struct Row {
        int cells, rows;
        float height, y;
    } const rows[] = {
        {1, 1, 150, 450}, {2, 1, 150, 450}, {5, 3, 450, 150}, {8, 4, 600, 0}, {9, 5, 750, -150}};
    for (const Row& r : rows) {
        const coachlist::Layout l = coachlist::layout(r.cells);
        EXPECT_EQ(l.rows, r.rows) << r.cells;
        EXPECT_FLOAT_EQ(l.contentHeight, r.height) << r.cells;
        EXPECT_FLOAT_EQ(l.containerY, r.y) << r.cells;
    }
}

TEST_F(CoachListRules, FiringByGameFlag) {
    EXPECT_EQ(coachlist::fireAnswer(0), coachlist::kFireConfirm);
    EXPECT_EQ(coachlist::fireAnswer(1), coachlist::kFireLosesChallenge);
    EXPECT_EQ(coachlist::fireAnswer(2), coachlist::kFireRefused);
    // A flag outside 0 to 2 is refused like a coach in use, so an unexpected value from the
    // service cannot lead to a firing.
    EXPECT_EQ(coachlist::fireAnswer(7), coachlist::kFireRefused);
}

// A format is filled only when its conversions are the expected ones in the expected order: one %d
// for formatInt, %d and then %s for formatIntText. Otherwise the text comes back unchanged,
// because a printf-style call with mismatched conversions would read arguments that are not there.
// Swapped, missing and surplus conversions are each tried.
TEST_F(CoachListRules, FormatsAreCheckedBeforeTheyTakeAValue) {
    EXPECT_EQ(coachlist::formatInt("每局运气恢复：%d", 7), "每局运气恢复：7");
    EXPECT_EQ(coachlist::formatInt("%s %d", 7), "%s %d");
    EXPECT_EQ(coachlist::formatIntText("几率：%d%s", 25, "%"), "几率：25%");
    EXPECT_EQ(coachlist::formatIntText("几率：%s%d", 25, "%"), "几率：%s%d");
    EXPECT_EQ(coachlist::formatIntText("几率：%d", 25, "%"), "几率：%d");
    EXPECT_EQ(coachlist::formatIntText("%d%s%n", 25, "%"), "%d%s%n");
}

// The order of the coaches in a list, equal keys in any order.
bool ordered(const std::vector<CoachRow>& rows) {
    std::vector<CCoachInfo*> coaches;
    for (const CoachRow& r : rows) coaches.push_back(ReadCoachInfo(coachJson(r)));
    // The comparison is by pointer, so the answer is true only if sorting moved no record.
    // std::sort promises nothing about the order of equal elements, so rows passed here need
    // distinct keys; ties are tested on before() directly.
    std::vector<CCoachInfo*> sorted = coaches;
    std::sort(sorted.begin(), sorted.end(), coachlist::before);
    return sorted == coaches;
}

// The braces read id, quality, rare, flag, recovery. Each later key counts only when the earlier
// ones tie: with quality 3 on both sides, rarity 2 with recovery 0 still precedes rarity 1 with
// recovery 9.
TEST_F(CoachListRules, OrderIsQualityThenRarityThenRecoveryAllDescending) {
    EXPECT_TRUE(ordered({{1, 4, 1, 0, 7}, {2, 4, 1, 0, 3}}));
    EXPECT_TRUE(ordered({{3, 5, 1, 0, 0}, {1, 4, 1, 0, 7}, {2, 4, 1, 0, 3}}));
    EXPECT_TRUE(ordered({{1, 3, 2, 0, 0}, {2, 3, 1, 0, 9}}));
    EXPECT_FALSE(ordered({{1, 4, 1, 0, 3}, {2, 4, 1, 0, 7}}));
    EXPECT_FALSE(ordered({{1, 3, 1, 0, 9}, {2, 3, 2, 0, 0}}));
    // Coaches equal in all three keys: neither comes before the other.
    CCoachInfo* a = ReadCoachInfo(coachJson({1, 3, 1, 0, 4}));
    CCoachInfo* b = ReadCoachInfo(coachJson({2, 3, 1, 0, 4}));
    // std::sort needs a strict ordering; a comparison that answered true for equal coaches would
    // make the sort's behaviour undefined.
    EXPECT_FALSE(coachlist::before(a, b));
    EXPECT_FALSE(coachlist::before(b, a));
}

// Tabs 2002 and 2005 take any coach, even one in use. Tab 2003 wants a free coach below quality 5
// and, once a reference coach is given, of the same quality: q3 against q2 fails, and q5 fails
// even against itself. Tab 2004 wants quality 5 and ignores the flag, so the legendary coach with
// flag 2 passes.
TEST_F(CoachListRules, EnablingPerTab) {
    CCoachInfo* q2 = ReadCoachInfo(coachJson({1, 2}));
    CCoachInfo* q3 = ReadCoachInfo(coachJson({2, 3}));
    CCoachInfo* q3InUse = ReadCoachInfo(coachJson({3, 3, 1, 1}));
    CCoachInfo* q4 = ReadCoachInfo(coachJson({4, 4}));
    CCoachInfo* q5 = ReadCoachInfo(coachJson({5, 5}));
    CCoachInfo* q5InUse = ReadCoachInfo(coachJson({6, 5, 1, 2}));
    struct Row {
        int tab;
        CCoachInfo* coach;
        CCoachInfo* reference;
        bool enabled;
    } const rows[] = {
        {2002, q5InUse, nullptr, true}, {2005, q3InUse, nullptr, true},  {2003, q2, nullptr, true},
        {2003, q5, nullptr, false},     {2003, q3InUse, nullptr, false}, {2003, q3, q2, false},
        {2003, q2, q2, true},           {2003, q5, q5, false},           {2004, q4, nullptr, false},
        {2004, q5, nullptr, true},      {2004, q5InUse, q5, true},
    };
    for (const Row& r : rows)
        EXPECT_EQ(coachlist::enabledOnTab(r.tab, r.coach, r.reference), r.enabled)
            << r.tab << " coach " << r.coach->CoachID;
}

using CoachList = CoachTest;

// The capacity reply must succeed before the list is asked for, and only the list makes the screen
// loaded. The five coaches have qualities 2, 2, 3, 3, 3, so a sort on arrival would show up as 3,
// 4 and 5 moving to the front.
TEST_F(CoachList, ButtonStacksTheScreenWhichLoadsCapacityThenTheList) {
    // requestsTo() counts over the transport's whole log, so list requests made before the screen
    // opens are taken off the final count.
    const int lists = requestsTo("/Coach/GetCoachList?");
    CoachLayer* screen = open(fiveCoaches());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getEntranceKind(), CTopLayer::kEntranceSlide);
    EXPECT_TRUE(screen->isLoaded());
    EXPECT_EQ(screen->getCurrentTab(), CoachLayer::kTabDetail);
    EXPECT_FALSE(screen->IsLoadingIconVisible());
    // The reply's order stands: the list is not sorted on arrival.
    EXPECT_EQ(listIds(screen), (std::vector<int>{1, 2, 3, 4, 5}));
    // 5 coaches below a capacity of 10: the add-coach cell follows; 6 cells in 3 rows.
    EXPECT_TRUE(screen->hasExtraCell());
    ASSERT_NE(screen->getExtraCell(), nullptr);
    auto* cell = dynamic_cast<eng::MenuItemSprite*>(screen->getExtraCell());
    ASSERT_NE(cell, nullptr);
    auto* add = dynamic_cast<CoachAdd*>(cell->getNormalImage());
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->getKind(), CoachAdd::kAddCoach);
    EXPECT_FLOAT_EQ(screen->getListContainer()->getContentSize().height, 450);
    // Cells fill two columns, rows from the top; the first coach is selected and shown.
    std::vector<MenuCoach*> list = items(screen);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0]->getTag(), 2002);
    // With 450 of content the top row sits at 450 - 150 = 300. Index 4 falls in the third row's
    // left column, at (0, 0), which leaves (150, 0) for the extra cell as the sixth.
    EXPECT_EQ(list[0]->getPosition(), eng::Point(0, 300));
    EXPECT_EQ(list[1]->getPosition(), eng::Point(150, 300));
    EXPECT_EQ(list[4]->getPosition(), eng::Point(0, 0));
    EXPECT_EQ(cell->getPosition(), eng::Point(150, 0));
    EXPECT_TRUE(list[0]->isSelect());
    EXPECT_EQ(screen->getCurrentCoach(), screen->getCoachListInfo(0));
    EXPECT_TRUE(screen->getPage(CoachLayer::kTabDetail)->isVisible());
    EXPECT_EQ(requestsTo("/Coach/GetCapacityInfo"), 1);
    EXPECT_EQ(requestsTo("/Coach/GetCoachList?"), lists + 1);
}

// The five coaches stay the same while the limits change: 5 of 5 with room up to 30 offers the
// increase, 5 of 5/5 offers nothing, and 5 of 10/10 still adds, since a capacity at its maximum
// matters only once it is full.
TEST_F(CoachList, ExtraCellKindFollowsCapacity) {
    struct Row {
        int capacity, maxCapacity;
        bool extra;
        int kind;
    } const rows[] = {
        {5, 30, true, CoachAdd::kIncreaseCapacity}, {5, 5, false, 0}, {10, 10, true, CoachAdd::kAddCoach}};
    for (const Row& r : rows) {
        CoachLayer* screen = open(fiveCoaches(), r.capacity, r.maxCapacity);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->hasExtraCell(), r.extra) << r.capacity << "/" << r.maxCapacity;
        auto* cell = dynamic_cast<eng::MenuItemSprite*>(screen->getExtraCell());
        EXPECT_EQ(cell != nullptr, r.extra);
        if (cell) {
            EXPECT_EQ(dynamic_cast<CoachAdd*>(cell->getNormalImage())->getKind(), r.kind);
        }
        // The screen is closed and given time to leave, so that the next row's topLayer() finds
        // the newly opened screen and not this one.
        screen->CloseLayer();
        advance(0.5f);
    }
}

// The add cell alone makes one row, 150 high, so it sits at the container's origin and the
// container at 600 - 150 = 450.
TEST_F(CoachList, NoCoachesShowsOnlyTheAddCellAndNoDetail) {
    CoachLayer* screen = open({}, 10, 20);
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(items(screen).empty());
    ASSERT_NE(screen->getExtraCell(), nullptr);
    EXPECT_EQ(screen->getExtraCell()->getPosition(), eng::Point(0, 0));
    EXPECT_FLOAT_EQ(screen->getListContainer()->getPositionY(), 450);
    EXPECT_EQ(screen->getCurrentCoach(), nullptr);
    EXPECT_FALSE(screen->getPage(CoachLayer::kTabDetail)->isVisible());
}

// A refusal and a missing response must end alike: icon gone, reason shown, no list request and
// the screen unloaded. The player must still be able to leave, which the final back press proves.
TEST_F(CoachList, FailedCapacityTakesTheIconDownAndSaysWhy) {
    for (bool noResponse : {false, true}) {
        SCOPED_TRACE(noResponse ? "no response" : "failure reply");
        if (noResponse)
            http->queueNullResponse("/Coach/GetCapacityInfo");
        else
            http->queueAnswer(200, R"({"Success":-1,"MsgNo":7,"Message":"busy"})", "/Coach/GetCapacityInfo");
        // Taken anew in each pass, because the log keeps the requests of the pass before.
        const int lists = requestsTo("/Coach/GetCoachList");
        CoachLayer* screen = openQueued();
        ASSERT_NE(screen, nullptr);
        EXPECT_FALSE(screen->IsLoadingIconVisible());
        // Only the start of the dialog is compared, which leaves room for further text after the
        // fixed message.
        EXPECT_EQ(dialogText(screen).find(StringUtils::getStringByKey("Coach_GetCapacity_Failure")), 0u)
            << dialogText(screen);
        EXPECT_FALSE(screen->isLoaded());
        EXPECT_EQ(requestsTo("/Coach/GetCoachList"), lists);
        // The tabs stay unloaded; the back button closes the screen.
        screen->onTabSelected(screen->getTabItem(CoachLayer::kTabDraw));
        EXPECT_EQ(screen->getCurrentTab(), CoachLayer::kTabDetail);
        screen->CloseAllLayer(true);
        advance(0.2f);
        screen->onClose(nullptr);
        advance(0.5f);
        EXPECT_EQ(topLayer<CoachLayer>(hall), nullptr);
    }
}

// Here the capacity arrives and the second request fails. The screen must not count as loaded on
// the capacity alone, and with no current coach the detail page has nothing to show.
TEST_F(CoachList, FailedListLeavesTheDetailHidden) {
    http->queueAnswer(200, capacityReply(10, 30), "/Coach/GetCapacityInfo");
    http->queueAnswer(200, R"({"Success":-1,"MsgNo":7,"Message":"busy"})", "/Coach/GetCoachList");
    CoachLayer* screen = openQueued();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsLoadingIconVisible());
    EXPECT_FALSE(screen->isLoaded());
    EXPECT_EQ(screen->getCurrentCoach(), nullptr);
    EXPECT_FALSE(screen->getPage(CoachLayer::kTabDetail)->isVisible());
}

// No list reply is queued and only two frames run, so the press falls inside the loading. The
// current tab is still 0, while the detail page is already the visible one.
TEST_F(CoachList, TabPressIsIgnoredBeforeTheList) {
    http->queueAnswer(200, capacityReply(10, 30), "/Coach/GetCapacityInfo");
    hall->menuCoach(nullptr);
    CoachLayer* screen = topLayer<CoachLayer>(hall);
    ASSERT_NE(screen, nullptr);
    steps(2);
    screen->onTabSelected(screen->getTabItem(CoachLayer::kTabMerge));
    EXPECT_EQ(screen->getCurrentTab(), 0);
    EXPECT_TRUE(screen->getPage(CoachLayer::kTabDetail)->isVisible());
    EXPECT_FALSE(screen->getPage(CoachLayer::kTabMerge)->isVisible());
}

TEST_F(CoachList, TabsEnableTheCoachesTheyTake) {
    // One coach for each case: 1 is free with quality 2, 2 is in use, 3 is legendary, 4 is free
    // with quality 4. The merge tab therefore takes 1 and 4, and the strengthening tab takes 3
    // alone.
    CoachLayer* screen = open({{1, 2}, {2, 3, 1, 1}, {3, 5}, {4, 4}});
    ASSERT_NE(screen, nullptr);
    auto enabled = [&] {
        std::vector<bool> out;
        for (MenuCoach* item : items(screen)) out.push_back(item->isCoachEnabled());
        return out;
    };
    screen->onTabSelected(screen->getTabItem(CoachLayer::kTabMerge));
    EXPECT_EQ(screen->getCurrentTab(), CoachLayer::kTabMerge);
    EXPECT_TRUE(screen->getPage(CoachLayer::kTabMerge)->isVisible());
    EXPECT_FALSE(screen->getPage(CoachLayer::kTabDetail)->isVisible());
    EXPECT_FALSE(screen->getExtraCell()->isVisible());
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, true}));
    // Coach 1 as the reference narrows the merge to quality 2: coach 4 drops out, and the
    // reference itself stays enabled.
    screen->bindEnabled(CoachLayer::kTabMerge, screen->getCoachListInfo(0));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, false, false, false}));
    screen->onTabSelected(screen->getTabItem(CoachLayer::kTabStreng));
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false}));
    // A disabled portrait's avatar is grey; enabled again it has its colours back.
    eng::Node* picture = items(screen)[0]->getAvatarHolder()->getChildByTag(1);
    // The same node is read again after the switch back to the detail tab, so this holds only
    // while a tab change recolours the existing items and does not rebuild them.
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getColor(), eng::Color3B(105, 105, 105));
    screen->onTabSelected(screen->getTabItem(CoachLayer::kTabDetail));
    EXPECT_EQ(enabled(), (std::vector<bool>(4, true)));
    EXPECT_EQ(picture->getColor(), eng::Color3B(255, 255, 255));
    EXPECT_TRUE(screen->getExtraCell()->isVisible());
}

// The press acts on the current coach, here the only one in the list. The 30 in the confirmation
// is CoachRow's default sellMedal, the medals paid for the coach.
TEST_F(CoachList, FiringAsksByGameFlag) {
    struct Row {
        int flag;
        std::string text;
    } const rows[] = {
        {1, "解雇该教练，当前挑战赛进度被清空，确定解雇？"},
        {2, "教练正在使用中， 不能解雇。"},
        {0, coachlist::formatInt(StringUtils::getStringByKey("Coach_Fire_Confirm"), 30)},
    };
    for (const Row& r : rows) {
        CoachLayer* screen = open({{1, 2, 1, r.flag}});
        ASSERT_NE(screen, nullptr);
        screen->onSellCoach(nullptr);
        EXPECT_EQ(dialogText(screen), r.text) << r.flag;
        // The dialog stacked on the screen is taken down before the screen itself, so each row
        // starts again from the bare hall.
        screen->CloseAllLayer(true);
        screen->CloseLayer();
        advance(0.5f);
    }
}

TEST_F(CoachList, FiringTheLastCoachSelectsTheNewLast) {
    CoachLayer* screen = open({{1, 4}, {2, 3}, {3, 2}});
    ASSERT_NE(screen, nullptr);
    screen->onSelectCoachInfo(items(screen)[2]);
    EXPECT_EQ(screen->getSelectedIndex(), 2);
    EXPECT_EQ(screen->getCurrentCoach()->CoachID, 3);
    // The confirmation's handler is called directly, skipping the dialog. It only sends the
    // request; the list changes when the service's notification arrives, which the test posts
    // itself.
    screen->sellCoachSure(nullptr, 0);
    EXPECT_EQ(requestsTo("/Coach/FireCoach?"), 1);
    // The notification names no coach, so the one removed is the currently selected one. Index 2
    // no longer exists afterwards, and the selection steps back to index 1, coach 2.
    post("CoachLayer::sellCoachCallback", true, nullptr, "教练已解雇");
    EXPECT_EQ(listIds(screen), (std::vector<int>{1, 2}));
    EXPECT_EQ(screen->getSelectedIndex(), 1);
    EXPECT_EQ(screen->getCurrentCoach()->CoachID, 2);
    EXPECT_TRUE(items(screen)[1]->isSelect());
    // A failure changes nothing and says why.
    post("CoachLayer::sellCoachCallback", false, nullptr, "x");
    EXPECT_EQ(dialogText(screen), "x");
    EXPECT_EQ(listIds(screen), (std::vector<int>{1, 2}));
}

// The success is posted without a request before it: the handler works from the selection alone.
// With nobody left to select, the current coach must become null and not keep pointing at the
// removed record.
TEST_F(CoachList, FiringTheOnlyCoachHidesTheDetail) {
    CoachLayer* screen = open({{1, 4}});
    ASSERT_NE(screen, nullptr);
    post("CoachLayer::sellCoachCallback", true, nullptr, "ok");
    EXPECT_TRUE(screen->getCoachList().empty());
    EXPECT_EQ(screen->getCurrentCoach(), nullptr);
    EXPECT_FALSE(screen->getPage(CoachLayer::kTabDetail)->isVisible());
}

TEST_F(CoachList, IncreasedCapacityTurnsTheCellIntoAddCoach) {
    CoachLayer* screen = open(fiveCoaches(), 5, 30);
    ASSERT_NE(screen, nullptr);
    // The 50 in the question is the default IncreasePrice of capacityReply().
    screen->onAddCapacity(nullptr);
    EXPECT_EQ(dialogText(screen),
              coachlist::formatInt(StringUtils::getStringByKey("Coach_AddCapacity_Tip"), 50));
    // The Integer carries the new total, not the increment: the capacity becomes 6, not 5 + 6.
    // Five coaches are then below it, so the rule gives the add cell again.
    post("CoachLayer::increaseCapacityCallback", true, eng::Integer::create(6), "ok");
    EXPECT_EQ(screen->getCapacityInfo()->Capacity, 6);
    // The cell is fetched after the notification, so the check sees whichever cell the screen
    // shows now.
    auto* cell = dynamic_cast<eng::MenuItemSprite*>(screen->getExtraCell());
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(dynamic_cast<CoachAdd*>(cell->getNormalImage())->getKind(), CoachAdd::kAddCoach);
    // The add-coach cell asks the factory for the coach shop, which this build does not have.
    cell->activate();
    EXPECT_EQ(factory.count("shop(3)"), 1);
    EXPECT_EQ(topLayer<CoachLayer>(hall), screen);
}

// Unlike the first load, a purchase sorts the list. Coach 7 arrives in an empty list and becomes
// the current one, which also brings the detail page back.
TEST_F(CoachList, BoughtCoachIsAppendedSortedAndSelectedWhenAlone) {
    CoachLayer* screen = open({});
    ASSERT_NE(screen, nullptr);
    post("CoachLayer::buyCoachSuccessCallback", true, record({7, 3}));
    EXPECT_EQ(listIds(screen), std::vector<int>{7});
    EXPECT_EQ(screen->getCurrentCoach()->CoachID, 7);
    EXPECT_EQ(screen->getSelectedIndex(), 0);
    EXPECT_TRUE(screen->getPage(CoachLayer::kTabDetail)->isVisible());
    ASSERT_EQ(items(screen).size(), 1u);
    EXPECT_TRUE(items(screen)[0]->isSelect());
    // Quality 5 sorts ahead of quality 3, so coach 8 takes index 0. The selection follows the
    // coach and not the index: coach 7 stays current and its item, now at index 1, carries the
    // mark.
    post("CoachLayer::buyCoachSuccessCallback", true, record({8, 5}));
    EXPECT_EQ(listIds(screen), (std::vector<int>{8, 7}));
    EXPECT_EQ(screen->getCurrentCoach()->CoachID, 7);
    EXPECT_TRUE(items(screen)[1]->isSelect());
    // A failure belongs to the draw tab alone.
    post("CoachLayer::buyCoachSuccessCallback", false, nullptr, "x");
    EXPECT_EQ(listIds(screen), (std::vector<int>{8, 7}));
    EXPECT_EQ(dialogText(screen), "<none>");
}

}  // namespace
}  // namespace halltest
