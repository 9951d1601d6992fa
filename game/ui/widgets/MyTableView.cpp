// The game's scrolling list.
#include "game/ui/widgets/MyTableView.h"

#include <algorithm>

#include "engine/input/Touch.h"

// Shows a long list through a scroll view while keeping cells only for the rows in sight. Row
// starts are stored as running sums, which turn an index into a position and, by binary search, a
// position into an index. The table is its own scroll delegate: each scroll report works out the
// visible range, recycles cells outside it and asks the data source for the missing ones.
// m_vCellsUsed stays sorted by index and m_sIndices mirrors it, and the used and freed lists each
// own a reference to their cells.
MyTableView* MyTableView::create(MyTableViewDataSource* dataSource, const eng::Size& viewSize) {
    return create(dataSource, viewSize, nullptr);
}

MyTableView* MyTableView::create(MyTableViewDataSource* dataSource, const eng::Size& viewSize,
                                 eng::Node* container) {
    MyTableView* table = new MyTableView();
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // The order matters: positions need the data source, and the content size is read from the
    // last position.
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

MyTableView::~MyTableView() {
    // A cell sits in one list at a time, and that list's reference is given up here.
    for (MyTableViewCell* c : m_vCellsUsed) c->release();
    for (MyTableViewCell* c : m_vCellsFreed) c->release();
}

bool MyTableView::initWithViewSize(const eng::Size& viewSize, eng::Node* container) {
    if (!MyScrollView::initWithViewSize(viewSize, container)) return false;
    m_vCellsUsed.clear();
    m_vCellsFreed.clear();
    m_sIndices.clear();
    m_eVordering = kFillBottomUp;
    setDirection(kDirectionVertical);
    // Must follow the base init, which clears the delegate; without it no cells would load on
    // scrolling.
    MyScrollView::setDelegate(this);
    return true;
}

// Yields 0 without a data source, so code that has passed a row count check can use m_pDataSource
// directly.
unsigned int MyTableView::rowCount() {
    return m_pDataSource ? m_pDataSource->numberOfCellsInTableView(this) : 0;
}

void MyTableView::setVerticalFillOrder(int order) {
    if (m_eVordering == order) return;
    m_eVordering = order;
    if (!m_vCellsUsed.empty()) reloadData();
}

void MyTableView::reloadData() {
    // No real direction equals this value, so updateContentSize() will see a change and put the
    // list back at its start.
    m_eOldDirection = kDirectionNone;
    for (MyTableViewCell* cell : m_vCellsUsed) {
        // The delegate is told before reset(), while the cell still carries its row's state.
        if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
        m_vCellsFreed.push_back(cell);  // the used list's reference moves here
        cell->reset();
        if (cell->getParent() == m_pContainer) m_pContainer->removeChild(cell, true);
    }
    m_sIndices.clear();
    m_vCellsUsed.clear();
    m_pTouchedCell = nullptr;
    updateCellPositions();
    updateContentSize();
    // Rows already loaded are skipped in this pass, so it is harmless if the offset change above
    // has loaded them.
    if (rowCount() > 0) scrollViewDidScroll(this);
}

MyTableViewCell* MyTableView::cellAtIndex(unsigned int index) const {
    if (!m_sIndices.count(index)) return nullptr;
    for (MyTableViewCell* cell : m_vCellsUsed)
        if (cell->getIdx() == index) return cell;
    return nullptr;
}

// Hands out the cell that has been waiting longest, or null when a new one must be made. The
// list's reference goes to the autorelease pool, so the caller must retain or add the cell to keep
// it.
MyTableViewCell* MyTableView::dequeueCell() {
    if (m_vCellsFreed.empty()) return nullptr;
    MyTableViewCell* cell = m_vCellsFreed.front();
    m_vCellsFreed.erase(m_vCellsFreed.begin());
    cell->autorelease();
    return cell;
}

void MyTableView::updateCellAtIndex(unsigned int index) {
    if (index == static_cast<unsigned int>(-1) || index >= rowCount()) return;
    // The old cell goes to the freed list first, which lets the data source reuse it when asked
    // for the replacement.
    if (MyTableViewCell* old = cellAtIndex(index)) moveCellOutOfSight(old);
    MyTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, index);
    // The row stays out of m_sIndices, so the next scroll report asks for it again while it is in
    // range.
    if (!cell) return;
    setIndexForCell(index, cell);
    addCellIfNecessary(cell);
}

// The data source must already include the new row, since both the range check and the new
// positions use its count.
void MyTableView::insertCellAtIndex(unsigned int index) {
    if (index == static_cast<unsigned int>(-1) || index >= rowCount()) return;
    // Positions first, so that the cells moved down land on their new rows.
    updateCellPositions();
    if (cellAtIndex(index)) {
        std::vector<MyTableViewCell*> later;
        for (MyTableViewCell* c : m_vCellsUsed)
            if (c->getIdx() >= index) later.push_back(c);
        // Goes from the highest row down so that the index set stays right. Shifting 3, 4, 5 this
        // way leaves 4, 5, 6; going upwards, erasing 4 would also remove the 4 just added for the
        // old row 3.
        for (auto it = later.rbegin(); it != later.rend(); ++it) {
            m_sIndices.erase((*it)->getIdx());
            setIndexForCell((*it)->getIdx() + 1, *it);
            m_sIndices.insert((*it)->getIdx());
        }
    }
    MyTableViewCell* cell = m_pDataSource->tableCellAtIndex(this, index);
    if (cell) {
        setIndexForCell(index, cell);
        addCellIfNecessary(cell);
    }
    updateContentSize();
}

void MyTableView::removeCellAtIndex(unsigned int index) {
    if (index == static_cast<unsigned int>(-1) || index >= rowCount()) return;
    MyTableViewCell* cell = cellAtIndex(index);
    if (!cell) return;
    moveCellOutOfSight(cell);
    updateCellPositions();
    // The used list is in ascending order, which is the right one for moving down: removing row 3
    // turns 4 into 3 before 5 becomes 4, so no fresh entry is erased.
    for (MyTableViewCell* c : m_vCellsUsed) {
        if (c->getIdx() <= index) continue;
        m_sIndices.erase(c->getIdx());
        setIndexForCell(c->getIdx() - 1, c);
        m_sIndices.insert(c->getIdx());
    }
}

// Stores one entry more than there are rows, the last being the total length. Heights of 40, 60
// and 50 give 0, 40, 100, 150.
void MyTableView::updateCellPositions() {
    unsigned int count = rowCount();
    m_vCellsPositions.assign(count + 1, 0.0f);
    float sum = 0;
    for (unsigned int i = 0; i < count; ++i) {
        m_vCellsPositions[i] = sum;
        eng::Size s = m_pDataSource->tableCellSizeForIndex(this, i);
        sum += getDirection() == kDirectionHorizontal ? s.width : s.height;
    }
    m_vCellsPositions[count] = sum;
}

void MyTableView::updateContentSize() {
    unsigned int count = rowCount();
    eng::Size size(0, 0);
    if (count > 0) {
        float total = m_vCellsPositions.size() > count ? m_vCellsPositions[count] : 0;
        size = getDirection() == kDirectionHorizontal ? eng::Size(total, m_tViewSize.height)
                                                      : eng::Size(m_tViewSize.width, total);
    }
    setContentSize(size);
    if (m_eOldDirection != getDirection()) {
        if (getDirection() == kDirectionHorizontal)
            setContentOffset(eng::Point(0, 0), false);
        else
            setContentOffset(eng::Point(0, minContainerOffset().y), false);
        m_eOldDirection = getDirection();
    }
}

eng::Point MyTableView::offsetFromIndex(unsigned int index) {
    if (index + 1 >= m_vCellsPositions.size()) return eng::Point();
    eng::Point offset = getDirection() == kDirectionHorizontal ? eng::Point(m_vCellsPositions[index], 0)
                                                               : eng::Point(0, m_vCellsPositions[index]);
    // Top-down order mirrors the row within the content height. In content 150 high, the first row
    // of 40 sits at 110, and a last row of 50 starting at 100 sits at 0.
    if (m_eVordering == kFillTopDown) {
        float h = m_pDataSource->tableCellSizeForIndex(this, index).height;
        offset.y = m_pContainer->getContentSize().height - offset.y - h;
    }
    return offset;
}

// Binary search over the row starts 0, 40, 100, 150: 40 lies in both of the first two rows and
// returns 0. A value before the start also returns 0, while 170 is past the end and returns -1.
int MyTableView::rawIndexFromOffset(const eng::Point& offset) {
    int count = static_cast<int>(rowCount());
    if (count == 0 || m_vCellsPositions.size() < static_cast<std::size_t>(count) + 1) return -1;
    float search = getDirection() == kDirectionHorizontal ? offset.x : offset.y;
    int low = 0, high = count - 1;
    while (high >= low) {
        int i = low + (high - low) / 2;
        float start = m_vCellsPositions[i], end = m_vCellsPositions[i + 1];
        if (search >= start && search <= end) {
            // At a shared boundary the lower row wins.
            while (i > 0 && search == m_vCellsPositions[i]) --i;
            return i;
        }
        if (search < start)
            high = i - 1;
        else
            low = i + 1;
    }
    return low <= 0 ? 0 : -1;
}

int MyTableView::indexFromOffset(eng::Point offset) {
    // Row starts count from the top in this order, so y is flipped first. In content 150 high, y
    // 120 becomes 30.
    if (m_eVordering == kFillTopDown) offset.y = m_pContainer->getContentSize().height - offset.y;
    int index = rawIndexFromOffset(offset);
    if (index != -1 && index > static_cast<int>(rowCount()) - 1) index = -1;
    return index;
}

// Sets only the cell's place and number. Callers must keep m_sIndices in step themselves, and must
// call this before addCellIfNecessary(), which sorts by the number.
void MyTableView::setIndexForCell(unsigned int index, MyTableViewCell* cell) {
    cell->setAnchorPoint(eng::Point(0, 0));
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

void MyTableView::addCellIfNecessary(MyTableViewCell* cell) {
    if (cell->getParent() != m_pContainer) m_pContainer->addChild(cell);
    // Scrolling trims from the front and back of this list, so it has to stay in row order.
    auto pos =
        std::lower_bound(m_vCellsUsed.begin(), m_vCellsUsed.end(), cell,
                         [](MyTableViewCell* a, MyTableViewCell* b) { return a->getIdx() < b->getIdx(); });
    cell->retain();
    m_vCellsUsed.insert(pos, cell);
    m_sIndices.insert(cell->getIdx());
}

void MyTableView::moveCellOutOfSight(MyTableViewCell* cell) {
    if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellWillRecycle(this, cell);
    if (cell == m_pTouchedCell) m_pTouchedCell = nullptr;
    auto it = std::find(m_vCellsUsed.begin(), m_vCellsUsed.end(), cell);
    if (it == m_vCellsUsed.end()) return;
    m_vCellsFreed.push_back(cell);  // the used list's reference moves here
    m_vCellsUsed.erase(it);
    // Erased before reset(), while the cell's index can still be relied on.
    m_sIndices.erase(cell->getIdx());
    cell->reset();
    // The freed list's reference keeps the cell alive after its parent lets go.
    if (cell->getParent() == m_pContainer) m_pContainer->removeChild(cell, true);
}

void MyTableView::endScrollViewDidScroll(MyScrollView*) {
    if (m_pTableViewDelegate) m_pTableViewDelegate->endScrollViewDidScroll(this);
}

void MyTableView::scrollViewDidZoom(MyScrollView*) {}

void MyTableView::scrollViewDidScroll(MyScrollView*) {
    unsigned int count = rowCount();
    if (count == 0) return;
    if (m_pTableViewDelegate) m_pTableViewDelegate->scrollViewDidScroll(this);
    eng::Point p = -getContentOffset();
    float viewH = m_tViewSize.height / m_pContainer->getScaleY();
    // Top-down rows are numbered from the upper edge, so the first visible row is looked up there
    // and the last at the lower edge.
    if (m_eVordering == kFillTopDown) p.y += viewH;
    int start = indexFromOffset(p);
    // -1 means the point lies beyond the last row, so the range is closed with that row.
    if (start == -1) start = static_cast<int>(count) - 1;
    if (m_eVordering == kFillTopDown)
        p.y -= viewH;
    else
        p.y += viewH;
    p.x += m_tViewSize.width / m_pContainer->getScaleX();
    // With rows of 50, a 200 high view and offset -120 in bottom-up order, the edges 120 and 320
    // give rows 2 to 6. Top-down in content 500 high, they flip to 180 and 380 and give rows 3 to
    // 7.
    int end = indexFromOffset(p);
    if (end == -1) end = static_cast<int>(count) - 1;
    if (m_eVordering == kFillTopDown && start > end) std::swap(start, end);

    // Trimming comes before loading so that cells which have just left the view can be dequeued
    // for the rows coming in.
    while (!m_vCellsUsed.empty() && static_cast<int>(m_vCellsUsed.front()->getIdx()) < start)
        moveCellOutOfSight(m_vCellsUsed.front());
    while (!m_vCellsUsed.empty()) {
        unsigned int idx = m_vCellsUsed.back()->getIdx();
        if (static_cast<int>(idx) > end && idx < count)
            moveCellOutOfSight(m_vCellsUsed.back());
        else
            break;
    }
    for (int i = start; i <= end; ++i)
        if (!m_sIndices.count(static_cast<unsigned int>(i))) updateCellAtIndex(static_cast<unsigned int>(i));
}

void MyTableView::forgetTouchedCell() {
    if (!m_pTouchedCell) return;
    MyTableViewCell* cell = m_pTouchedCell;
    // Cleared before the delegate is called, so a call back into the table does not unhighlight
    // the cell twice.
    m_pTouchedCell = nullptr;
    if (m_pTableViewDelegate) m_pTableViewDelegate->tableCellUnhighlight(this, cell);
}

bool MyTableView::onTouchBegan(eng::Touch* touch, eng::Event* event) {
    if (!isVisible()) return false;
    bool claimed = MyScrollView::onTouchBegan(touch, event);
    if (!claimed) return false;
    // Only the first finger can pick a row. Another finger means the gesture is no longer a tap,
    // so the highlight is withdrawn.
    if (m_vTouches.size() == 1) {
        int index = indexFromOffset(m_pContainer->convertTouchToNodeSpace(touch));
        m_pTouchedCell = index == -1 ? nullptr : cellAtIndex(static_cast<unsigned int>(index));
        if (m_pTouchedCell && m_pTableViewDelegate)
            m_pTableViewDelegate->tableCellHighlight(this, m_pTouchedCell);
    } else if (m_pTouchedCell) {
        forgetTouchedCell();
    }
    return claimed;
}

void MyTableView::onTouchMoved(eng::Touch* touch, eng::Event* event) {
    MyScrollView::onTouchMoved(touch, event);
    // The base call above decides whether the movement counts as a drag; once it does, the row is
    // forgotten and the lift will not count as a tap.
    if (m_bTouchMoved) forgetTouchedCell();
}

void MyTableView::onTouchEnded(eng::Touch* touch, eng::Event* event) {
    if (!isVisible()) return;
    if (m_pTouchedCell) {
        MyTableViewCell* cell = m_pTouchedCell;
        m_pTouchedCell = nullptr;
        eng::Rect box = boundingBox();
        // The bounding box is in the parent's space while the touch location is compared in world
        // points, so the origin is converted.
        if (getParent()) box.origin = getParent()->convertToWorldSpace(box.origin);
        if (m_pTableViewDelegate) {
            // The delegate may reload or recycle rows in these calls, so the cell is held until
            // both are done.
            cell->retain();
            // A release outside is no tap, but the row must not stay lit.
            m_pTableViewDelegate->tableCellUnhighlight(this, cell);
            if (box.containsPoint(touch->getLocation())) m_pTableViewDelegate->tableCellTouched(this, cell);
            cell->release();
        }
    }
    MyScrollView::onTouchEnded(touch, event);
}

void MyTableView::onTouchCancelled(eng::Touch* touch, eng::Event* event) {
    MyScrollView::onTouchCancelled(touch, event);
    // Removes the highlight without reporting a tap.
    forgetTouchedCell();
}
