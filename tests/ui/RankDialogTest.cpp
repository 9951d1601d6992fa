// The list dialog base: tab handling, the scrollbar's length and place, striped and reused rows.
#include <gtest/gtest.h>

#include "engine/resources/SpriteFrameCache.h"
#include "game/ui/CDlgBaseRank.h"
#include "game/ui/CTab.h"
#include "game/ui/CTabManager.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace uitest {
namespace {

// Drives the list dialog base through a small subclass whose row count is set by hand and whose
// hooks count resets and tab selections. The fixture opens the dialog as a top layer on a running
// root and steps one frame, so entry has already run when a test looks at it. Tests then change
// the rows, rebuild the list with UpdateTableView, place the bar with UpdateScrollBarPos, and
// compare it with the table's view and content heights.
class TestRank : public CDlgBaseRank {
public:
    static TestRank* create(int tabs) {
        TestRank* d = new TestRank();
        // init runs before the object joins the autorelease pool, so after a failure it can be
        // deleted here without the pool releasing it again.
        if (!d->init(nullptr)) {
            delete d;
            return nullptr;
        }
        for (int k = 0; k < tabs; ++k)
            d->InsertTabTitle(CTabRank::create("tz_tab_day0_", 1.0f), "tab_normal.png");
        d->autorelease();
        return d;
    }
    void Reset() override { ++resets; }
    void OnBtnTypeSelect(eng::Ref* sender) override {
        ++selects;
        CDlgBaseRank::OnBtnTypeSelect(sender);
    }
    unsigned int numberOfCellsInTableView(MyTableView*) override { return rows; }
    void tableCellAtIndex(MyTableViewCell* cell, eng::Size, unsigned int index) override {
        eng::Node* mark = eng::Node::create();
        // The tag carries the row index plus 100, so row 7 is marked 107 and a mark left over from
        // another row can be told apart.
        mark->setTag(static_cast<int>(100 + index));
        cell->addChild(mark);
    }
    int resets = 0, selects = 0;
    unsigned int rows = 0;
};

class RankDialog : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("top.plist");
        root = runRoot(Root::create());
    }
    TestRank* open(int tabs) {
        TestRank* d = TestRank::create(tabs);
        root->AddTopLayer(d, 0, nullptr, true);
        director->step(0);
        return d;
    }
    Root* root = nullptr;
};

TEST_F(RankDialog, WithoutTabsNothingSelectsByItselfWithTabsTheFirstIsChosenOnEntry) {
    TestRank* bare = open(0);
    EXPECT_EQ(bare->selects, 0);
    TestRank* tabbed = open(2);
    EXPECT_EQ(tabbed->selects, 1);
    EXPECT_EQ(tabbed->GetSelectTabIndex(), 0);
    EXPECT_TRUE(tabbed->getChildByTag(CDlgBaseRank::kTagFirstHeader)->isVisible());
    EXPECT_FALSE(tabbed->getChildByTag(CDlgBaseRank::kTagFirstHeader + 1)->isVisible());
}

TEST_F(RankDialog, ReselectingTheTabRepeatsTheWholeHandling) {
    TestRank* d = open(2);
    // Entry may already have reset the dialog, so the count is taken here as a baseline.
    int resets = d->resets;
    d->UpdateTableView();
    EXPECT_FALSE(d->IsLoadingIconVisible());
    d->SetSelectTab(0);
    EXPECT_EQ(d->selects, 2);
    EXPECT_EQ(d->resets, resets + 1);
    advance(0.15f);
    EXPECT_TRUE(d->IsLoadingIconVisible());
}

TEST_F(RankDialog, ScrollbarLengthAndVisibility) {
    TestRank* d = open(0);
    d->UpdateTableView();
    EXPECT_FLOAT_EQ(d->GetScrollBar()->getContentSize().height, 25.5f);
    EXPECT_FALSE(d->GetScrollBar()->isVisible());
    d->rows = 2;  // fits
    d->UpdateTableView();
    d->UpdateScrollBarPos();
    EXPECT_FALSE(d->GetScrollBar()->isVisible());
    d->rows = 40;
    d->UpdateTableView();
    float view = d->GetTableView()->getViewSize().height;
    // Bar to view is as view to content: 40 rows of 68 make 2720, so a view of 500 would give 500
    // * 500 / 2720, about 91.9. 25.5 is the floor.
    EXPECT_FLOAT_EQ(d->GetScrollBar()->getContentSize().height, std::max(25.5f, view * view / (40 * 68)));
}

TEST_F(RankDialog, ScrollbarFollowsTheListFromStartToEnd) {
    TestRank* d = open(0);
    d->rows = 40;
    d->UpdateTableView();
    MyTableView* table = d->GetTableView();
    float view = table->getViewSize().height, content = table->getContentSize().height;
    float length = d->GetScrollBar()->getContentSize().height;
    struct Case {
        float ratio;
    } cases[] = {{1}, {0.5f}, {0}};
    for (const Case& c : cases) {
        // Ratio 1 gives the offset view - content, the start of the list with the bar at the top;
        // ratio 0 gives offset 0, the end, with the bar at the bottom.
        table->setContentOffset(eng::Point(0, (view - content) * c.ratio), false);
        d->UpdateScrollBarPos();
        EXPECT_TRUE(d->GetScrollBar()->isVisible());
        EXPECT_NEAR(d->GetScrollBar()->getPositionY(),
                    table->getPositionY() + length / 2 + (view - length) * c.ratio, 0.01f)
            << c.ratio;
    }
}

TEST_F(RankDialog, EvenRowsAreStripedAndReusedCellsKeepNoOldContent) {
    TestRank* d = open(0);
    MyTableView* table = d->GetTableView();
    // The subclass's three-argument override hides the base's two-argument overload, so the cast
    // is needed to reach it.
    MyTableViewCell* even = static_cast<CDlgBaseRank*>(d)->tableCellAtIndex(table, 0u);
    EXPECT_EQ(even->getChildrenCount(), 2u);
    MyTableViewCell* odd = static_cast<CDlgBaseRank*>(d)->tableCellAtIndex(table, 1u);
    EXPECT_EQ(odd->getChildrenCount(), 1u);
    d->rows = 30;
    d->UpdateTableView();
    // Ten rows of 68 points scroll past, so cells that held the first rows come round again for
    // later ones.
    table->setContentOffset(eng::Point(0, table->getContentOffset().y + 68 * 10), false);
    for (MyTableViewCell* cell : table->usedCells()) {
        unsigned int idx = cell->getIdx();
        EXPECT_EQ(cell->getChildrenCount(), idx % 2 == 0 ? 2u : 1u) << idx;
        EXPECT_NE(cell->getChildByTag(static_cast<int>(100 + idx)), nullptr) << idx;
    }
}

}  // namespace
}  // namespace uitest
