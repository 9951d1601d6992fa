// Tests of the Versus period award panel and the period ranking on a host table.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "game/modes/cb/dialogs/CDlgGameRank.h"
#include "game/modes/cb/dialogs/CGameReward.h"
#include "game/platform/SharedHelpers.h"
#include "game/ui/widgets/MyTableView.h"
#include "game/ui/widgets/VisibleRect.h"
#include "tests/modes_cb/VersusRows.h"
#include "tests/modes_cb/WidgetsFixture.h"
#include "tests/support/GoldenFrame.h"

namespace {

using namespace GameCB;
using Row = cbwidgets::Row;

// Builds award, reward and ranking records by hand, gives them to real widgets and reads the
// result back through the widgets' child tags. The award tests create a CGameReward directly,
// since its arguments alone decide between the prize, the consolation and the too-few-players
// text. The ranking tests open the dialog through the fixture and feed its bands, rows and end
// time by separate calls, each checked on its own. Two golden tests lay out full examples, let the
// fixture step, and compare the whole frame with a stored one.
tagCALC_REWARD award(int position, int exp, int gold, int medal, int diamond) {
    tagCALC_REWARD a{};
    a.Flags = cb::kAwardRank;
    a.Param = position;
    a.Exp = exp;
    a.Gold = gold;
    a.Medal = medal;
    a.Diamond = diamond;
    return a;
}

// A reward row for one finishing position. Param holds the last position the row covers, so a
// row's band starts after the position of the rank row before it. Amounts left at their default of
// zero are not given.
tagREWARD_ITEM rankRow(int position, int diamond, int gold = 0, int exp = 0) {
    tagREWARD_ITEM r{};
    r.Kind = cb::kRewardRank;
    r.Level = 1;
    r.Param = position;
    r.Diamond = diamond;
    r.Gold = gold;
    r.Exp = exp;
    return r;
}

using cbtest::rankInfo;

using cbwidgets::VersusWidgets;

// The panel's text lines from the top down.
Row lines(CGameReward* panel, int first, int count) {
    // Relies on the text lines having consecutive tags: first 88 and count 3 read the children
    // tagged 88, 89 and 90, in that order.
    Row out;
    for (int i = 0; i < count; ++i) out.push_back(VersusWidgets::text(panel->getChildByTag(first + i)));
    return out;
}

// Amounts of zero take no line, and the panel grows by 40 for each one that is given: the height
// is 130 + 40 * lines, so four lines make 290, two make 210 and one makes 170.
TEST_F(VersusWidgets, AwardPanelStacksOnlyTheAmountsItGives) {
    // The amounts are listed in the order experience, gold, medal, diamond, which is the order of
    // the item tags and runs upwards on the panel.
    struct Case {
        tagCALC_REWARD a;
        int lines;
        float height;
        Row amounts;  // from the bottom up
    } const cases[] = {
        {award(3, 50, 1000, 2, 5), 4, 290, {"X50", "X1000", "X2", "X5"}},
        {award(1, 0, 800, 0, 1), 2, 210, {"X800", "X1"}},
        {award(10, 1, 0, 0, 0), 1, 170, {"X1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        CGameReward* panel = CGameReward::create(&c.a, nullptr, false);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetLineCount(), c.lines);
        EXPECT_FLOAT_EQ(panel->getContentSize().width, CGameReward::kWidth);
        EXPECT_FLOAT_EQ(panel->getContentSize().height, c.height);
        // Item tags have no gaps where an amount is skipped. With only gold 800 and diamond 1,
        // gold gets the first tag at y 40 and the diamond the second at y 80.
        for (int i = 0; i < c.lines; ++i) {
            eng::Node* item = panel->getChildByTag(CGameReward::kTagItem0 + i);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(text(item->getChildByTag(CGameRewardItem::kTagAmount)), c.amounts[i]);
            EXPECT_FLOAT_EQ(item->getPositionY(), 40.0f * (i + 1));
        }
        EXPECT_EQ(text(panel->getChildByTag(CGameReward::kTagTitle)), "恭喜！您在本时段比赛中获得");
        EXPECT_EQ(text(panel->getChildByTag(CGameReward::kTagRank)), "第" + std::to_string(c.a.Param) + "名");
        EXPECT_EQ(text(panel->getChildByTag(CGameReward::kTagCaption)), "奖励：");
        // The background has to follow the computed height, or the upper lines of a tall panel
        // would lie outside it.
        EXPECT_FLOAT_EQ(panel->getChildByTag(CGameReward::kTagBack)->getContentSize().height, c.height);
    }
}

// A prize needs both a position above zero and at least one amount above zero. The four cases
// break one condition each: position 4 with nothing to give, positions 0 and -1 with amounts, and
// position 2 with amounts that are negative or zero.
TEST_F(VersusWidgets, AwardPanelWithoutAPositionOrAnythingToGiveConsoles) {
    const Row sorry{"很遗憾！您在本时段比赛中没", "有获得奖励，请在接下来的比", "赛中好好努力，争取好名次！"};
    const tagCALC_REWARD cases[] = {award(4, 0, 0, 0, 0), award(0, 50, 1000, 2, 5), award(-1, 50, 0, 0, 0),
                                    award(2, -5, -1, 0, -3)};
    for (const tagCALC_REWARD& a : cases) {
        SCOPED_TRACE(a.Param);
        CGameReward* panel = CGameReward::create(&a, nullptr, false);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetLineCount(), 0);
        EXPECT_EQ(lines(panel, CGameReward::kTagText0, 3), sorry);
        // Position 4 is valid in the first case, yet it must not be named when nothing is given.
        EXPECT_EQ(panel->getChildByTag(CGameReward::kTagRank), nullptr);
        EXPECT_FLOAT_EQ(panel->getContentSize().height, 150);
    }
    // A null award is a permitted argument and leads to the same consolation text.
    CGameReward* none = CGameReward::create(nullptr, nullptr, false);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(lines(none, CGameReward::kTagText0, 3), sorry);
}

// The last argument of create outranks the award: first place with 50 experience would otherwise
// give one line, but the panel shows no prize at all. The 12 in the text comes from the room's
// MinPlayers, so the room must be passed in this case.
TEST_F(VersusWidgets, TooFewPlayersNamesTheRoomsMinimum) {
    tagROOM_INFO room{};
    room.MinPlayers = 12;
    const tagCALC_REWARD a = award(1, 50, 0, 0, 0);
    CGameReward* panel = CGameReward::create(&a, &room, true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(lines(panel, CGameReward::kTagText0, 2),
              (Row{"抱歉，由于本时段参赛人数", "不足12人，不进行派奖！"}));
    EXPECT_EQ(panel->GetLineCount(), 0);
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 150);
}

// Only types 1 to 4 have their own entry; 0 and 99 stand for values outside that range and fall
// back to the diamond icon. The experience icon is drawn at a smaller scale than the others, so
// the item's size has to be worked out from the scaled icon.
TEST_F(VersusWidgets, RewardItemsPickTheirIconAndSizeToIt) {
    struct Case {
        int type;
        const char* icon;
        float scale;
    } const cases[] = {{1, "all_exp_1.png", 0.7f},   {2, "all_gold.png", 0.9f},
                       {3, "all_medal.png", 0.9f},   {4, "all_diamond.png", 0.9f},
                       {0, "all_diamond.png", 0.9f}, {99, "all_diamond.png", 0.9f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CGameRewardItem* item = CGameRewardItem::create(c.type, 7);
        ASSERT_NE(item, nullptr);
        eng::Node* icon = item->getChildByTag(CGameRewardItem::kTagIcon);
        EXPECT_TRUE(shows(icon, c.icon));
        EXPECT_FLOAT_EQ(icon->getScale(), c.scale);
        eng::Node* amount = item->getChildByTag(CGameRewardItem::kTagAmount);
        EXPECT_EQ(text(amount), "X7");
        // The content size of a node does not include its own scale, so it is multiplied here to
        // get the width the icon takes on screen. The amount starts one gap after that, and the
        // item ends where the amount does.
        const float iconWidth = icon->getContentSize().width * c.scale;
        EXPECT_FLOAT_EQ(amount->getPositionX(), iconWidth + CGameRewardItem::kGap);
        EXPECT_FLOAT_EQ(item->getContentSize().width,
                        iconWidth + CGameRewardItem::kGap + amount->getContentSize().width);
        EXPECT_FLOAT_EQ(item->getContentSize().height, icon->getContentSize().height * c.scale);
    }
}

// Shows the panel's three forms in one frame: the prize with all four amounts, the too-few-players
// text and the consolation for a null award. The first two share the same award, so only the flag
// makes them differ.
TEST_F(VersusWidgets, GoldenAwardPanels) {
    const tagCALC_REWARD a = award(3, 50, 1000, 2, 5);
    tagROOM_INFO room{};
    room.MinPlayers = 12;
    const eng::Point c = VisibleRect::center();
    struct Place {
        CGameReward* panel;
        eng::Point at;
    } const places[] = {{CGameReward::create(&a, &room, false), c + eng::Point(-560, -110)},
                        {CGameReward::create(&a, &room, true), c + eng::Point(-5, 60)},
                        {CGameReward::create(nullptr, &room, false), c + eng::Point(-5, -110)}};
    for (const Place& p : places) {
        ASSERT_NE(p.panel, nullptr);
        // With the anchor at the lower left corner the given point is that corner, so panels of
        // different heights line up along their bottom edges where they share a y.
        p.panel->setAnchorPoint(eng::Point(0, 0));
        p.panel->setPosition(p.at);
        table->addChild(p.panel, 200000);
    }
    steps(2);
    ddztest::expectGoldenFrame("modes_cb", "award_panels");
}

// A band runs from one past the previous rank row's position to its own. After position 3 the row
// for 10 starts at 3 + 1 = 4 and reads 4-10, while the row for 2 starts and ends at 2 and names a
// single position.
TEST_F(VersusWidgets, RankRewardLabelsNameABandOrOnePosition) {
    CDlgGameRank* dlg = openRank();
    ASSERT_NE(dlg, nullptr);
    // A row of another kind placed between the rank rows. It must be skipped entirely: if its
    // Param of 50 were taken as a position, the next band would start at 51 instead of 3.
    tagREWARD_ITEM potion{};
    potion.Kind = cb::kRewardPotion;
    potion.Param = 50;
    const tagREWARD_ITEM rows[] = {rankRow(1, 100), rankRow(2, 50), potion, rankRow(3, 30), rankRow(10, 10)};
    dlg->SetRankReward(rows, 5);
    // Five rows go in and four bands come out, as the potion row makes none.
    EXPECT_EQ(dlg->GetBandCount(), 4);
    const Row labels{"第1名", "第2名", "第3名", "第4-10名"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        eng::Node* label = dlg->getChildByTag(CDlgGameRank::kTagBandLabel0 + i);
        EXPECT_EQ(text(label), labels[i]);
        ASSERT_NE(dlg->getChildByTag(CDlgGameRank::kTagBandGrid0 + i), nullptr);
        // Bands go downwards by a fixed step, so the previous label has the larger y. The first
        // band has none above it to compare with.
        if (i > 0) {
            EXPECT_FLOAT_EQ(dlg->getChildByTag(CDlgGameRank::kTagBandLabel0 + i - 1)->getPositionY() -
                                label->getPositionY(),
                            CDlgGameRank::kBandStep);
        }
    }
    // Again: the old bands go.
    dlg->SetRankReward(rows, 1);
    EXPECT_EQ(dlg->GetBandCount(), 1);
    // The count alone would not show a label left behind on the dialog, so the second band's tag
    // is looked up too.
    EXPECT_EQ(dlg->getChildByTag(CDlgGameRank::kTagBandLabel0 + 1), nullptr);
}

// Rank counts from zero: 0 to 2 show medals 1 to 3, 3 shows the number 4, and -1 means unranked
// and shows dashes. The own row on top is the exception, showing the number 1 although row "a"
// with the same rank gets a medal. A club number with no name, here 9, also shows dashes.
TEST_F(VersusWidgets, RankRowsMedalsNumbersAndTheUnranked) {
    CDlgGameRank* dlg = openRank();
    ASSERT_NE(dlg, nullptr);
    const tagRANK_INFO first[] = {rankInfo(kUser, 0, 900, kClub, "me"), rankInfo(7, 0, 900, 1, "a"),
                                  rankInfo(8, 1, 800, 2, "b")};
    const tagRANK_INFO more[] = {rankInfo(9, 2, 700, 9, "c"), rankInfo(10, 3, 600, 5, "d"),
                                 rankInfo(11, -1, 0, 4, "e")};
    dlg->SetGameRank(first, 3);
    dlg->SetGameRank(more, 3);  // appended
    ASSERT_EQ(dlg->GetRowCount(), 6);
    EXPECT_EQ(dlg->numberOfCellsInTableView(dlg->GetTableView()), 6u);
    const Row expected[] = {{"1", "me", "朱雀", "900"},      {"medal 1", "a", "青龙", "900"},
                            {"medal 2", "b", "白虎", "800"}, {"medal 3", "c", "--", "700"},
                            {"4", "d", "麒麟", "600"},       {"--", "e", "玄武", "0"}};
    for (unsigned int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        MyTableViewCell* cell = dlg->GetTableView()->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(row(cell), expected[i]);
    }
    // Only the own row is yellow.
    auto firstLabel = [&](unsigned int i) {
        // The first child that is a label is taken, whatever its type of neighbours, because a row
        // may also hold nodes that are not text.
        for (eng::Node* child : dlg->GetTableView()->cellAtIndex(i)->getChildren())
            if (dynamic_cast<eng::LabelTTF*>(child)) return child;
        return static_cast<eng::Node*>(nullptr);
    };
    EXPECT_TRUE(yellow(firstLabel(0)));
    EXPECT_FALSE(yellow(firstLabel(1)));
    dlg->Reset();
    EXPECT_EQ(dlg->GetRowCount(), 0);
}

// Two batches of 150 go past the capacity, and the surplus is dropped without an error. A null
// array with a positive count and a negative count with a valid array are both ignored, leaving
// the rows as they were.
TEST_F(VersusWidgets, RankRowsStopAtTheHoldersCapacity) {
    CDlgGameRank* dlg = openRank();
    ASSERT_NE(dlg, nullptr);
    std::vector<tagRANK_INFO> rows(150, rankInfo(7, 5, 1, 1, "x"));
    dlg->SetGameRank(rows.data(), 150);
    dlg->SetGameRank(rows.data(), 150);
    EXPECT_EQ(dlg->GetRowCount(), kMaxRankRows);
    dlg->SetGameRank(nullptr, 5);
    dlg->SetGameRank(rows.data(), -1);
    EXPECT_EQ(dlg->GetRowCount(), kMaxRankRows);
}

TEST_F(VersusWidgets, EndTimeIgnoresNegativeSeconds) {
    CDlgGameRank* dlg = openRank();
    ASSERT_NE(dlg, nullptr);
    eng::Node* label = dlg->getChildByTag(CDlgGameRank::kTagEndTime);
    dlg->SetRewardSec(3725);
    // The text is kept so that the negative value can be seen to leave it untouched. Zero is a
    // valid time and does replace it.
    const std::string shown = text(label);
    EXPECT_EQ(shown, std::string("结束时间:") + ConvertTime(3725));
    dlg->SetRewardSec(-1);
    EXPECT_EQ(text(label), shown);
    dlg->SetRewardSec(0);
    EXPECT_EQ(text(label), std::string("结束时间:") + ConvertTime(0));
}

TEST_F(VersusWidgets, GoldenRankingWithRowsAndRewards) {
    CDlgGameRank* dlg = openRank();
    ASSERT_NE(dlg, nullptr);
    const tagREWARD_ITEM rewards[] = {rankRow(1, 100, 5000, 200), rankRow(2, 50, 3000), rankRow(3, 30),
                                      rankRow(10, 10, 1000)};
    dlg->SetRankReward(rewards, 4);
    // The own row comes first and again at its place in the order, after rank 3, so the frame
    // shows both the row on top and the one in the list.
    const tagRANK_INFO rows[] = {
        rankInfo(kUser, 4, 640, kClub, "me"), rankInfo(7, 0, 980, 1, "\xD5\xC5\xC8\xFD"),  // 张三 in GBK
        rankInfo(8, 1, 870, 2, "player_b"),   rankInfo(9, 2, 760, 4, "player_c"),
        rankInfo(10, 3, 700, 5, "player_d"),  rankInfo(kUser, 4, 640, kClub, "me"),
        rankInfo(12, 5, 600, 1, "player_f")};
    dlg->SetGameRank(rows, 7);
    dlg->SetRewardSec(3725);
    steps(2);
    // Every band's rewards stay inside the panel, the first one's three kinds with a long amount too.
    eng::Node* panel = dlg->GetPanel();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 4; ++i) {
        eng::Node* grid = dlg->getChildByTag(CDlgGameRank::kTagBandGrid0 + i);
        ASSERT_NE(grid, nullptr);
        // The grid's right edge is measured in the dialog's coordinates and must not pass the
        // panel's x. The index is printed on failure to tell which band is too wide.
        EXPECT_LE(grid->boundingBox().getMaxX(), panel->getPositionX()) << i;
    }
    ddztest::expectGoldenFrame("modes_cb", "ranking");
}

}  // namespace
