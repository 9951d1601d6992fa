// Tests of the legacy period ranking stacked on a host scene: its request, its rows, the rank rewards, the
// end time and the scrollbar with empty, short and long rankings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/legacy/rest/CbTopLayer.h"
#include "game/platform/SharedHelpers.h"
#include "game/ui/BaseScene.h"
#include "game/ui/widgets/VisibleRect.h"
#include "sdk/analytics/MobClickCpp.h"
#include "tests/legacy/RestFixture.h"
#include "tests/modes_cb/VersusRows.h"
#include "tests/support/GoldenFrame.h"

namespace {

using legacytest::LegacyRestFixture;

// The override without arguments passes 2 to the scene's overload that takes a number. Declaring
// it here hides the base class's other overloads of the same name, and the using line brings them
// back for callers that hold a Host.
class Host : public BaseScene {
public:
    void onEnter() override { BaseScene::onEnter(2); }
    using BaseScene::onEnter;
};

// Arguments in order: user id, position counted from 0 (-1 for no position), score, club id and
// name. Position 3 is therefore displayed as rank 4.
constexpr auto rankRow = &cbtest::rankInfo;

// One reward row. The position is the last rank that the row covers; the first one follows from
// the row before it. An amount of 0 gets no text in the layer, so a row made with only a diamond
// amount shows a single figure.
ZP_REWARD_ITEM rewardRow(int position, int exp, int gold, int medal, int diamond) {
    ZP_REWARD_ITEM r{};
    r.Kind = legacy::kRewardRank;
    r.Level = 1;
    r.Param = position;
    r.Exp = exp;
    r.Gold = gold;
    r.Medal = medal;
    r.Diamond = diamond;
    return r;
}

// Each test runs the ranking layer on top of a real host scene, so opening, stacking and closing
// go through the host's own layer stack.
class LegacyWidgets : public LegacyRestFixture {
protected:
    void SetUp() override {
        LegacyRestFixture::SetUp();
        host = eng::createAutoreleased<Host>();
        runRoot(host);
    }
    // Opens the ranking without an entrance animation, lets two steps pass and then has the
    // fixture answer what was asked. The default of 3725 seconds is 1 h 2 min 5 s. Tests that need
    // rank rewards or a room id set them before this call. Null is returned when the layer could
    // not be created, so callers assert on it first.
    CbTopLayer* open(int seconds = 3725) {
        CbTopLayer* top = CbTopLayer::create(seconds);
        if (!top) return nullptr;
        host->AddTopLayer(top, CTopLayer::kEntranceNone, nullptr, true);
        steps(2);
        answerAll();
        return top;
    }
    // Rows as a ranking would hold them: user ids from 200 up, positions from 0, scores falling by
    // one from 1000 and clubs cycling through 1 to 5. With n = 0 the list is empty.
    static std::vector<ZP_RANK_INFO> rows(int n) {
        std::vector<ZP_RANK_INFO> out;
        for (int i = 0; i < n; ++i) out.push_back(rankRow(200 + i, i, 1000 - i, 1 + i % 5, "player"));
        return out;
    }
    // Null has two meanings here: the table has no cell at that index, or the cell has no child
    // with the tag. A test that expects null should first know that the cell exists.
    static eng::Node* cellChild(CbTopLayer* top, unsigned int index, int tag) {
        MyTableViewCell* cell = top->GetTableView()->cellAtIndex(index);
        return cell ? cell->getChildByTag(tag) : nullptr;
    }

    // A plain pointer without ownership: the host is autoreleased and lives on as the running
    // scene.
    Host* host = nullptr;
};

TEST_F(LegacyWidgets, AsksForTheRoomsRankingAndRecordsTheOpening) {
    umeng::MobClickCpp::setLogFile("");
    // Emptied before the layer opens, so that the single line counted below can only come from
    // this opening.
    umeng::MobClickCpp::clearRecorded();
    // Set before opening, because the request carries the room: the first word of the body must
    // read 2.
    CbGameManage::instance()->setRoomID(2);
    ASSERT_NE(open(), nullptr);
    const auto lines = umeng::MobClickCpp::recorded();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"("id":"event:MatchRanking")"), std::string::npos);
    const legacytest::RecordingClient::Sent* sent = client.last(GameCB::cb::kMsgRanking);
    ASSERT_NE(sent, nullptr);
    // Offsets are in bytes. Four words of 4 bytes hold the room, the user, 0 and 100, and the
    // remaining 16 bytes up to 32 must be zero.
    ASSERT_EQ(sent->body.size(), 32u);
    EXPECT_EQ(client.word(GameCB::cb::kMsgRanking, 0), 2);
    EXPECT_EQ(client.word(GameCB::cb::kMsgRanking, 4), kUser);
    EXPECT_EQ(client.word(GameCB::cb::kMsgRanking, 8), 0);
    EXPECT_EQ(client.word(GameCB::cb::kMsgRanking, 12), 100);
    for (std::size_t at = 16; at < 32; ++at) EXPECT_EQ(sent->body[at], 0) << at;
}

// The bar's height is the visible share of the list, never more than the whole. A share of 0.1 for
// 100 rows fits a view of ten rows: 10 / 100 = 0.1. Ten rows just fill it, one row is capped at 1,
// and an empty list must give 1 as well rather than divide by its zero length.
TEST_F(LegacyWidgets, ScrollbarFitsEveryRankingLength) {
    struct Case {
        int rows;
        float share;  // of the list's height
        bool scrolls;
    } const cases[] = {{0, 1, false}, {1, 1, false}, {10, 1, false}, {100, 0.1f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        CbTopLayer* top = open();
        ASSERT_NE(top, nullptr);
        top->NTF_Get_RankList(rows(c.rows));
        steps(1);
        EXPECT_EQ(top->GetRowCount(), c.rows);
        EXPECT_EQ(top->numberOfCellsInTableView(top->GetTableView()), static_cast<unsigned int>(c.rows));
        eng::Scale9Sprite* bar = top->GetScrollbar();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->getContentSize().height, top->GetListHeight() * c.share);
        EXPECT_FALSE(bar->isVisible());
        MyTableView* table = top->GetTableView();
        // The content offset runs from the view height minus the content height at the top of the
        // list to 0 at its bottom. For content ten views high that is from -9 * vh to 0.
        const float vh = table->getViewSize().height;
        const float top0 = static_cast<float>(top->GetScrollbarTop());
        // At the top of the list, then at its bottom: the bar shows only when there is more than the view.
        table->setContentOffset(eng::Point(0, vh - table->getContentSize().height), false);
        // Called by hand after each move, so the checks do not depend on whether setting the
        // offset without animation notifies the layer.
        top->scrollViewDidScroll(table);
        EXPECT_EQ(bar->isVisible(), c.scrolls);
        if (c.scrolls) {
            EXPECT_FLOAT_EQ(bar->getPositionY(), top0);
        }
        table->setContentOffset(eng::Point(0, 0), false);
        top->scrollViewDidScroll(table);
        if (c.scrolls) {
            // The bar travels the view height less its own height. With a bar of 0.1 * vh it ends
            // 0.9 * vh below its top position. The tolerance absorbs float rounding.
            EXPECT_NEAR(bar->getPositionY(), top0 - vh + bar->getContentSize().height, 0.01);
        }
        // Past the top (a bounce): the bar stays at its top.
        table->setContentOffset(eng::Point(0, vh - table->getContentSize().height - 300), false);
        // The offset is 300 beyond the top end of its range. A position computed from it without a
        // limit would lift the bar above top0.
        top->scrollViewDidScroll(table);
        EXPECT_LE(bar->getPositionY(), top0);
        // The end of scrolling has to hide the bar within the 0.6 seconds advanced next, also in
        // the long case where it was showing.
        top->endScrollViewDidScroll(table);
        advance(0.6f);
        EXPECT_FALSE(bar->isVisible());
        // The next case opens its own layer on the same host, so this one must be gone by then;
        // the 30 steps leave time for it to close.
        host->CloseAllLayer(true);
        steps(30);
    }
}

// Positions 0 and 2 show medals, 3 reads as 4 and -1 reads as 无. Rows 0 and 2 both belong to
// kUser, yet only row 2 is yellow: the highlight needs the own user id and an index other than the
// heading row's.
TEST_F(LegacyWidgets, OwnFirstRowIsPlainAndOthersShowMedalsAndTheHighlight) {
    CbTopLayer* top = open();
    ASSERT_NE(top, nullptr);
    // The own entry heads the list unranked; further down the own row again, and medal positions.
    top->NTF_Get_RankList({rankRow(kUser, -1, 50, kClub, "me"), rankRow(7, 0, 980, 1, "a"),
                           rankRow(kUser, 2, 640, kClub, "me"), rankRow(9, 3, 500, 2, "c")});
    steps(1);
    struct Case {
        unsigned int index;
        bool medal;
        std::string rank;  // the number's text when no medal
        bool yellow;
    } const cases[] = {
        {0, false, "无", false}, {1, true, "", false}, {2, true, "", true}, {3, false, "4", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        eng::Node* medal = cellChild(top, c.index, CbTopLayer::kTagMedal);
        // A missing medal and a hidden one both count as no medal, so a cell is free to keep the
        // node and switch its visibility.
        EXPECT_EQ(medal != nullptr && medal->isVisible(), c.medal);
        auto* rank = dynamic_cast<eng::LabelTTF*>(cellChild(top, c.index, CbTopLayer::kTagRank));
        // The rank label must exist in all four rows; under a medal it is hidden, not absent.
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->isVisible(), !c.medal);
        if (!c.medal) {
            EXPECT_EQ(rank->getString(), c.rank);
        }
        auto* name = dynamic_cast<eng::LabelTTF*>(cellChild(top, c.index, CbTopLayer::kTagName));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getColor() == eng::Color3B(244, 245, 5), c.yellow);
    }
    EXPECT_EQ(text(cellChild(top, 1, CbTopLayer::kTagClub)), Club::instance()->getClubName(1));
    EXPECT_EQ(text(cellChild(top, 3, CbTopLayer::kTagScore)), "500");
    // Even rows carry the stripe.
    EXPECT_NE(cellChild(top, 0, CbTopLayer::kTagLine), nullptr);
    // Row 1 surely has a cell, as its club text was read above, so null here really means that
    // there is no stripe.
    EXPECT_EQ(cellChild(top, 1, CbTopLayer::kTagLine), nullptr);
    // A row past the list reads as zeros.
    const ZP_RANK_INFO past = top->getTopInfo(4);
    // Four rows were given, so the valid indexes are 0 to 3 and 4 is the first one past the end.
    EXPECT_EQ(past.UserID, 0);
    EXPECT_EQ(past.Score, 0);
}

// Each range starts one past the previous row's position: after 3, a row with position 10 reads 4
// to 10, and position 2 after 1 reads 2 to 2. The first row names a single rank. Amounts follow in
// the order experience, gold, medal, diamond.
TEST_F(LegacyWidgets, RewardRowsNameRangesAfterTheFirstAndWrapAtTwoAmounts) {
    setRankRewards({rewardRow(1, 200, 5000, 20, 100), rewardRow(2, 0, 3000, 0, 0), rewardRow(3, 0, 0, 0, 30),
                    rewardRow(10, 10, 1000, 0, 0)});
    CbTopLayer* top = open();
    ASSERT_NE(top, nullptr);
    const std::vector<std::string> expected = {"第1名", "x200",    "x5000", "x20",      "x100", "第2-2名",
                                               "x3000", "第3-3名", "x30",   "第4-10名", "x10",  "x1000"};
    EXPECT_EQ(top->RewardTexts(), expected);
    // The first row's third and fourth amounts stand a line lower, and the next row below them.
    std::vector<eng::Node*> labels;
    // Other children of the container are passed over, so that labels[i] is the node showing
    // expected[i]. The size check below guards this pairing.
    for (eng::Node* child : top->GetRewardView()->getContainer()->getChildren())
        if (dynamic_cast<eng::LabelTTF*>(child)) labels.push_back(child);
    ASSERT_EQ(labels.size(), expected.size());
    const float y0 = labels[0]->getPositionY();
    EXPECT_FLOAT_EQ(labels[1]->getPositionY(), y0);
    EXPECT_FLOAT_EQ(labels[2]->getPositionY(), y0);
    // Labels 3 and 4 are x20 and x100, the amounts that did not fit on the first line. A line is
    // 50 high, so the second row, starting with label 5, stands two lines below y0.
    EXPECT_FLOAT_EQ(labels[3]->getPositionY(), y0 - 50);
    EXPECT_FLOAT_EQ(labels[4]->getPositionY(), y0 - 50);
    EXPECT_FLOAT_EQ(labels[5]->getPositionY(), y0 - 100);
}

TEST_F(LegacyWidgets, EndTimeCountsNegativeSecondsAsZero) {
    CbTopLayer* top = open(-30);
    ASSERT_NE(top, nullptr);
    eng::Node* label = top->getChildByTag(CbTopLayer::kTagEndTime);
    EXPECT_EQ(text(label), std::string("结束时间:") + ConvertTime(0));
    // The label fetched before this call is read again after it, so the layer must change the text
    // of the same node and not replace it.
    top->SetRewardSec(3725);
    EXPECT_EQ(text(label), std::string("结束时间:") + ConvertTime(3725));
}

TEST_F(LegacyWidgets, TouchOutsideTheFrameCloses) {
    CbTopLayer* top = open();
    ASSERT_NE(top, nullptr);
    // The centre lies inside the frame and must not close the layer. The 30 steps matter here too:
    // a closing layer would have left the stack by then.
    tap(VisibleRect::center());
    steps(30);
    EXPECT_EQ(host->getStack().size(), 1u);
    tap(VisibleRect::leftBottom() + eng::Point(5, 5));
    steps(30);
    EXPECT_TRUE(host->getStack().empty());
}

TEST_F(LegacyWidgets, GoldenPeriodRanking) {
    setRankRewards({rewardRow(1, 200, 5000, 20, 100), rewardRow(2, 0, 3000, 0, 50), rewardRow(3, 0, 0, 0, 30),
                    rewardRow(10, 10, 1000, 0, 0), rewardRow(50, 5, 0, 0, 0)});
    CbTopLayer* top = open();
    ASSERT_NE(top, nullptr);
    // The own row heads the list and comes again at its place in the ranking, with the same
    // figures both times.
    std::vector<ZP_RANK_INFO> list = {
        rankRow(kUser, 5, 640, kClub, "\xCE\xD2"),  // 我 in GBK
        rankRow(7, 0, 980, 1, "\xD5\xC5\xC8\xFD"),  // 张三 in GBK
        rankRow(8, 1, 870, 2, "player_b"),         rankRow(9, 2, 760, 4, "\xC0\xEE\xCB\xC4"),  // 李四 in GBK
        rankRow(10, 3, 700, 5, "player_d"),        rankRow(11, 4, 660, 1, "player_e"),
        rankRow(kUser, 5, 640, kClub, "\xCE\xD2"), rankRow(12, 6, 600, 2, "player_g")};
    // Positions 7 to 18 continue after the 6 above, with scores from 590 down to 480. They bring
    // the list to 20 rows, more than the view shows.
    for (int i = 0; i < 12; ++i) list.push_back(rankRow(20 + i, 7 + i, 590 - i * 10, 1 + i % 5, "player"));
    top->NTF_Get_RankList(list);
    steps(2);
    ddztest::expectGoldenFrame("legacy", "period_ranking");
}

}  // namespace
