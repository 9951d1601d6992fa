// The game's scrolling list: a scroll view whose rows are cells asked of a data source, with only
// the visible rows alive and the others recycled.
#pragma once

#include <set>
#include <vector>

#include "engine/scene/SpriteBatchNode.h"
#include "game/ui/widgets/MyScrollView.h"

class MyTableView;
typedef eng::TableViewCell MyTableViewCell;

class MyTableViewDelegate : public MyScrollViewDelegate {
public:
    void endScrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidScroll(MyScrollView*) override {}
    void scrollViewDidZoom(MyScrollView*) override {}
    virtual void tableCellTouched(MyTableView* table, MyTableViewCell* cell) = 0;
    virtual void tableCellHighlight(MyTableView*, MyTableViewCell*) {}
    virtual void tableCellUnhighlight(MyTableView*, MyTableViewCell*) {}
    virtual void tableCellWillRecycle(MyTableView*, MyTableViewCell*) {}
};

class MyTableViewDataSource {
public:
    virtual ~MyTableViewDataSource() = default;
    virtual eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int) {
        return cellSizeForTable(table);
    }
    virtual eng::Size cellSizeForTable(MyTableView*) { return eng::Size(0, 0); }
    // A configured cell for the row: normally one from dequeueCell, else a new one.
    virtual MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) = 0;
    virtual unsigned int numberOfCellsInTableView(MyTableView* table) = 0;
};

// Fill order 0 puts row 0 at the top of the content (what every list of the game uses); 1, the
// default, at the bottom.
class MyTableView : public MyScrollView, public MyScrollViewDelegate {
public:
    enum { kFillTopDown = 0, kFillBottomUp = 1 };

    static MyTableView* create(MyTableViewDataSource* dataSource, const eng::Size& viewSize);
    static MyTableView* create(MyTableViewDataSource* dataSource, const eng::Size& viewSize,
                               eng::Node* container);
    ~MyTableView() override;

    bool initWithViewSize(const eng::Size& viewSize, eng::Node* container) override;

    void setVerticalFillOrder(int order);
    int getVerticalFillOrder() const { return m_eVordering; }
    void setDataSource(MyTableViewDataSource* source) { m_pDataSource = source; }
    MyTableViewDataSource* getDataSource() const { return m_pDataSource; }
    void setTableDelegate(MyTableViewDelegate* d) { m_pTableViewDelegate = d; }
    MyTableViewDelegate* getTableDelegate() const { return m_pTableViewDelegate; }
    // The usual name of the setter.
    void setDelegate(MyTableViewDelegate* d) { setTableDelegate(d); }

    void reloadData();
    MyTableViewCell* cellAtIndex(unsigned int index) const;
    // The oldest recycled cell (autoreleased), or null.
    MyTableViewCell* dequeueCell();
    void updateCellAtIndex(unsigned int index);
    void insertCellAtIndex(unsigned int index);
    void removeCellAtIndex(unsigned int index);

    void endScrollViewDidScroll(MyScrollView* view) override;
    void scrollViewDidScroll(MyScrollView* view) override;
    void scrollViewDidZoom(MyScrollView* view) override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;

    // State for callers and tests.
    const std::vector<MyTableViewCell*>& usedCells() const { return m_vCellsUsed; }
    std::size_t freedCellCount() const { return m_vCellsFreed.size(); }
    const std::vector<float>& cellPositions() const { return m_vCellsPositions; }
    MyTableViewCell* touchedCell() const { return m_pTouchedCell; }

    using MyScrollView::initWithViewSize;
    using MyScrollView::setDelegate;

protected:
    int indexFromOffset(eng::Point offset);
    int rawIndexFromOffset(const eng::Point& offset);
    eng::Point offsetFromIndex(unsigned int index);
    void updateCellPositions();
    void updateContentSize();
    void setIndexForCell(unsigned int index, MyTableViewCell* cell);
    void addCellIfNecessary(MyTableViewCell* cell);
    void moveCellOutOfSight(MyTableViewCell* cell);
    void forgetTouchedCell();
    unsigned int rowCount();

    MyTableViewCell* m_pTouchedCell = nullptr;
    int m_eVordering = kFillBottomUp;
    std::set<unsigned int> m_sIndices;
    std::vector<float> m_vCellsPositions;
    std::vector<MyTableViewCell*> m_vCellsUsed;   // retained, sorted by index
    std::vector<MyTableViewCell*> m_vCellsFreed;  // retained, oldest first
    MyTableViewDataSource* m_pDataSource = nullptr;
    MyTableViewDelegate* m_pTableViewDelegate = nullptr;
    int m_eOldDirection = kDirectionNone;
};
