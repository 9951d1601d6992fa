// The table view: rows from a data source, cell reuse, fill order, taps against drags, and the
// rest events that reach the table's delegate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/ui/widgets/MyTableView.h"
#include "tests/ui_widgets/WidgetFixture.h"

namespace widgettest {
namespace {

// Feeds a table view from a simple data source and checks which rows are live, where they sit and
// what the delegate hears. Rows reuses a freed cell when the table has one and counts reuses and
// creations, while Listener logs row calls in order and counts scrolls and rests. The fixture
// wires both to the table before reloadData lays out the rows. Tests that change the number of
// rows set data.count first and then tell the table through an insert or a reload. With rows
// filled from the top, the opening offset is view height minus content height.
struct Rows : MyTableViewDataSource {
    unsigned int count = 10;
    int created = 0, reused = 0;
    eng::Size cellSizeForTable(MyTableView*) override { return eng::Size(400, 100); }
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int) override {
        MyTableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
            EXPECT_EQ(cell->getIdx(), static_cast<unsigned int>(-1));  // reset when recycled
        } else {
            ++created;
            cell = MyTableViewCell::create();
        }
        cell->setContentSize(eng::Size(400, 100));
        return cell;
    }
    unsigned int numberOfCellsInTableView(MyTableView*) override { return count; }
};

// Row calls are kept as text in one list so that their order can be checked along with the row;
// scrolls and rests are merely counted.
struct Listener : MyTableViewDelegate {
    std::vector<std::string> calls;
    int ends = 0, scrolls = 0;
    void endScrollViewDidScroll(MyScrollView*) override { ++ends; }
    void scrollViewDidScroll(MyScrollView*) override { ++scrolls; }
    void tableCellTouched(MyTableView*, MyTableViewCell* c) override { calls.push_back("touched " + idx(c)); }
    void tableCellHighlight(MyTableView*, MyTableViewCell* c) override {
        calls.push_back("highlight " + idx(c));
    }
    void tableCellUnhighlight(MyTableView*, MyTableViewCell* c) override {
        calls.push_back("unhighlight " + idx(c));
    }
    static std::string idx(MyTableViewCell* c) { return std::to_string(c->getIdx()); }
};

// A 400 x 300 table at (100, 100): rows 100 high, row 0 at the top.
class TableView : public WidgetFixture {
protected:
    void build(unsigned int rows) {
        // The count is set before the table exists, so whenever the table asks, it gets the right
        // number.
        data.count = rows;
        eng::Layer* root = runRoot(eng::Layer::create());
        table = MyTableView::create(&data, eng::Size(400, 300));
        table->setVerticalFillOrder(MyTableView::kFillTopDown);
        table->setDelegate(&listener);
        table->setPosition(100, 100);
        root->addChild(table);
        table->reloadData();
        director->step(0);
    }
    // Keeps the order of usedCells(), so comparing with an ascending list also checks that the
    // table holds its live rows sorted by index.
    std::vector<unsigned int> live() const {
        std::vector<unsigned int> out;
        for (MyTableViewCell* c : table->usedCells()) out.push_back(c->getIdx());
        return out;
    }

    Rows data;
    Listener listener;
    MyTableView* table = nullptr;
};

TEST_F(TableView, NoRowsNoCellsNoCalls) {
    build(0);
    EXPECT_EQ(table->getContentSize(), eng::Size(0, 0));
    EXPECT_TRUE(table->usedCells().empty());
    // Anything reported while the table was being built is dropped, so what follows comes from the
    // drag alone.
    listener.calls.clear();
    listener.scrolls = 0;
    drag(eng::Point(300, 250), eng::Point(0, 20), 4);
    steps(30);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(listener.scrolls, 0);
}

TEST_F(TableView, OpensAtTheTopWithRowZeroFirst) {
    build(10);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 300 - 1000);
    // Three rows of 100 fill the view of 300 exactly; row 3 merely touches the edge and gets no
    // cell.
    EXPECT_EQ(live(), (std::vector<unsigned int>{0, 1, 2}));
    // Row 0 fills the top 100 points of the view.
    MyTableViewCell* top = table->cellAtIndex(0);
    ASSERT_NE(top, nullptr);
    eng::Point world = top->convertToWorldSpace(eng::Point(0, 0));
    // A cell's origin is its lower left corner: the view's top edge at 400 less the row height.
    EXPECT_FLOAT_EQ(world.y, 300);
}

TEST_F(TableView, ShortContentStillStartsAtTheTop) {
    build(2);
    EXPECT_EQ(live(), (std::vector<unsigned int>{0, 1}));
    // Two rows fill 200 of the 300 points, and the gap of 100 is left below them.
    EXPECT_FLOAT_EQ(table->cellAtIndex(0)->convertToWorldSpace(eng::Point(0, 0)).y, 300);
    EXPECT_FLOAT_EQ(table->cellAtIndex(1)->convertToWorldSpace(eng::Point(0, 0)).y, 200);
}

TEST_F(TableView, TapHighlightsThenReportsTheRow) {
    build(10);
    down(eng::Point(300, 250));  // the second row from the top
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"highlight 1"}));
    up(eng::Point(300, 250));
    // The highlight is taken back before the tap is reported.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"highlight 1", "unhighlight 1", "touched 1"}));
}

TEST_F(TableView, DragIsNeverATap) {
    build(10);
    drag(eng::Point(300, 250), eng::Point(0, 12), 3);
    // The first move of 12 points already passes the tap threshold of 10.5, so the highlight goes
    // and no touch is reported.
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"highlight 1", "unhighlight 1"}));
}

TEST_F(TableView, ReleaseOutsideTheTableIsNoTap) {
    build(10);
    // The touch starts 2 points below the top edge at 400 and ends 5 above it. Those 7 points are
    // too few for a drag, so the place of release is what rules out the tap.
    down(eng::Point(300, 398));
    up(eng::Point(300, 405));
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_EQ(listener.calls.front(), "highlight 0");
    for (const std::string& c : listener.calls) EXPECT_EQ(c.find("touched"), std::string::npos) << c;
}

TEST_F(TableView, UpdateOutsideTheRowsDoesNothing) {
    build(10);
    std::vector<unsigned int> before = live();
    int created = data.created;
    // The largest unsigned value is the index a recycled cell carries, and 10 is the first index
    // past the last row.
    table->updateCellAtIndex(static_cast<unsigned int>(-1));
    table->updateCellAtIndex(10);
    EXPECT_EQ(live(), before);
    EXPECT_EQ(data.created, created);
}

TEST_F(TableView, ScrollingRecyclesAndReloadReusesAndResets) {
    build(10);
    table->setContentOffset(eng::Point(0, -350), false);
    // The view shows content heights 350 to 650. Row 3 spans 600 to 700 and row 6 spans 300 to
    // 400, so both are half visible and need cells.
    EXPECT_EQ(live(), (std::vector<unsigned int>{3, 4, 5, 6}));
    int created = data.created;
    table->setContentOffset(eng::Point(0, -50), false);
    // Row 6 stays in view, while rows 3 to 5 leave and free their cells for rows 7 to 9.
    EXPECT_EQ(live(), (std::vector<unsigned int>{6, 7, 8, 9}));
    EXPECT_LE(data.created - created, 1);  // most of the new rows are old cells

    data.count = 20;
    created = data.created;
    table->reloadData();
    EXPECT_EQ(data.created, created);  // every row shown came from the freed list
    // The reload also returns the table to the top, now at -1700 for twenty rows.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 300 - 2000);
    EXPECT_EQ(live(), (std::vector<unsigned int>{0, 1, 2}));
}

TEST_F(TableView, InsertAndRemoveShiftTheLiveRows) {
    build(10);
    data.count = 11;
    table->insertCellAtIndex(1);
    // The new cell becomes row 1, and the old rows 1 and 2 are renumbered 2 and 3. The removal
    // below reverses this.
    EXPECT_EQ(live(), (std::vector<unsigned int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(table->getContentSize().height, 1100);
    table->removeCellAtIndex(1);
    EXPECT_EQ(live(), (std::vector<unsigned int>{0, 1, 2}));
}

TEST_F(TableView, EveryRestReachesTheDelegate) {
    build(10);
    listener.ends = 0;
    // A fling that rests inside.
    drag(eng::Point(300, 150), eng::Point(0, 20), 4);
    steps(120);
    // The drag carries the content from -700 to -640 and the fling adds at most 400 points, so it
    // stops short of 0 and rests once.
    EXPECT_EQ(listener.ends, 1);
    // One that ends past the top springs back, then rests.
    table->setContentOffset(eng::Point(0, -760), false);
    // Reset after the placement, so that just the relocation is counted. The offset of -760 lies
    // 60 points past the top end at -700.
    listener.ends = 0;
    table->relocateContainer(true);
    advance(0.2f);
    EXPECT_EQ(listener.ends, 1);
    // A snap to whole rows.
    table->setItemSize(100);
    table->setContentOffset(eng::Point(0, -430), false);
    listener.ends = 0;
    table->relocateContainer(true);
    advance(0.2f);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, -400);
    // One rest is reported at once and another when the snap from -430 to -400 ends.
    EXPECT_EQ(listener.ends, 2);
}

}  // namespace
}  // namespace widgettest
