// The list dialog base.
#include "game/ui/CDlgBaseRank.h"

#include <algorithm>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CTab.h"
#include "game/ui/CTabManager.h"

// Joins a row of tabs, a header picture per tab, a table and a scrollbar into one dialog. init
// creates the tab manager and the table, which are later found by tag; InsertTabTitle adds tabs
// and headers and shrinks the view to fit below them. A tab selection arrives in OnBtnTypeSelect,
// which reloads the table and shows the loading icon until the next UpdateTableView. Scroll events
// move and show the bar, and a timer hides it. Subclasses draw their rows in the three-argument
// tableCellAtIndex.
CDlgBaseRank::~CDlgBaseRank() {
    Reset();
}

bool CDlgBaseRank::init(const char* titleFrame) {
    Reset();
    // Loaded ahead of the base init and the scrollbar, which look up sprite frames by name.
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("top.plist");
    if (!CDlgBaseDialog::init(0, true, titleFrame)) return false;

    CTabManager* tabs = CTabManager::create(this, callfuncO_selector(CDlgBaseRank::OnBtnTypeSelect));
    if (!tabs) return false;
    addChild(tabs, 0, kTagTabs);

    MyTableView* table = MyTableView::create(this, eng::Size(0, 0));
    if (!table) return false;
    addChild(table, 0, kTagTable);
    table->setDelegate(static_cast<MyTableViewDelegate*>(this));
    table->setDirection(MyScrollView::kDirectionVertical);
    table->setVerticalFillOrder(MyTableView::kFillTopDown);

    m_pScrollBar = eng::Scale9Sprite::createWithSpriteFrameName("top_scrollbar.png");
    if (!m_pScrollBar) m_pScrollBar = eng::Scale9Sprite::createWithSpriteFrame(nullptr);
    if (m_pScrollBar) {
        // Anchored at the middle of its right edge, so an x on the table's right edge keeps the
        // bar inside the table.
        m_pScrollBar->setAnchorPoint(eng::Point(1, 0.5f));
        m_pScrollBar->setVisible(false);
        addChild(m_pScrollBar, 2);
    }
    // Position first: the size step places the scrollbar from the table's position.
    SetViewPosition(GetViewPosition());
    SetViewSize(GetViewSize());
    return true;
}

MyTableView* CDlgBaseRank::GetTableView() {
    return dynamic_cast<MyTableView*>(getChildByTag(kTagTable));
}

CTabManager* CDlgBaseRank::GetTabManager() {
    return dynamic_cast<CTabManager*>(getChildByTag(kTagTabs));
}

void CDlgBaseRank::placeScrollBar() {
    MyTableView* table = GetTableView();
    if (!table || !m_pScrollBar) return;
    eng::Size view = table->getViewSize();
    // Only the x set here lasts; UpdateScrollBarPos recomputes the y before it shows the bar.
    m_pScrollBar->setPosition(table->getPositionX() + view.width, table->getPositionY() + view.height);
}

void CDlgBaseRank::SetViewPosition(eng::Point position) {
    CDlgBaseDialog::SetViewPosition(position);
    if (MyTableView* table = GetTableView()) table->setPosition(position.x + 4, position.y + 4);
    placeScrollBar();
}

void CDlgBaseRank::SetViewSize(eng::Size size) {
    CDlgBaseDialog::SetViewSize(size);
    // Only the table gives up room for the header, as the panel already has the full size. The
    // first header stands for all of them, so they should share one height. For a 740 x 442 view
    // and a header 40 high, the height drops by 38 to 404 and the table becomes 734 x 398.
    if (eng::Node* header = getChildByTag(kTagFirstHeader))
        size.height -= header->getContentSize().height - 2;
    if (MyTableView* table = GetTableView()) table->setViewSize(eng::Size(size.width - 6, size.height - 6));
    placeScrollBar();
}

void CDlgBaseRank::setTouchPriority(int priority) {
    CDlgBaseDialog::setTouchPriority(priority);
    if (MyTableView* table = GetTableView()) table->setTouchPriority(priority);
    if (CTabManager* tabs = GetTabManager()) tabs->setTouchPriority(priority);
}

void CDlgBaseRank::onEnter() {
    CDlgBaseDialog::onEnter();
    CTabManager* tabs = GetTabManager();
    // Each entry goes back to the first tab, so an earlier selection does not survive leaving and
    // entering again.
    if (tabs && tabs->GetTab(0)) SetSelectTab(0);
}

void CDlgBaseRank::InsertTabTitle(CTab* tab, const char* titleFrame) {
    CTabManager* tabs = GetTabManager();
    eng::Node* view = GetCenterViewBg();
    if (!tabs) return;
    if (tab) {
        eng::Point at;
        if (tabs->GetTabCount() == 0) {
            eng::Point v = GetViewPosition();
            at = eng::Point(v.x, v.y + 440);
        } else {
            // Read before InsertTab, while the last tab is still the left neighbour. One at x 270,
            // 200 wide and scaled to 0.9, puts the new tab at 450.
            CTab* last = tabs->GetTab(tabs->GetTabCount() - 1);
            at = eng::Point(last->getPositionX() + last->getContentSize().width * last->getScaleX(),
                            last->getPositionY());
        }
        tabs->InsertTab(tab);
        tab->setAnchorPoint(eng::Point(0, 0));
        tab->setPosition(at);
    }
    if (titleFrame) {
        eng::Sprite* header = eng::Sprite::createWithSpriteFrameNameOrEmpty(titleFrame);
        header->setAnchorPoint(eng::Point(0, 1));
        CTab* first = tabs->GetTab(0);
        if (first) {
            header->setPosition(first->getPosition());
        } else if (view) {
            eng::Point v = GetViewPosition();
            header->setPosition(v.x, v.y + GetViewSize().height);
        }
        // The count already includes the new tab, so the header of tab i gets kTagFirstHeader + i,
        // the tag OnBtnTypeSelect looks for. Without a tab the header takes the first tag.
        addChild(header, 0, kTagFirstHeader - 1 + std::max(tabs->GetTabCount(), 1));
    }
    eng::Size size = GetViewSize();
    // Measured from the first tab, so repeated calls do not shrink the view further: a tab 440
    // above the view's bottom gives 442 each time.
    if (CTab* first = tabs->GetTab(0)) size.height = first->getPositionY() - GetViewPosition().y + 2;
    SetViewSize(size);
}

int CDlgBaseRank::GetTabCount() {
    CTabManager* tabs = GetTabManager();
    return tabs ? tabs->GetTabCount() : 0;
}

int CDlgBaseRank::GetSelectTabIndex() {
    CTabManager* tabs = GetTabManager();
    return tabs ? tabs->GetSelectTabIndex() : -1;
}

void CDlgBaseRank::SetSelectTab(int index) {
    if (CTabManager* tabs = GetTabManager()) tabs->SetSelectTab(index);
}

void CDlgBaseRank::OnBtnTypeSelect(eng::Ref*) {
    Reset();
    int selected = GetSelectTabIndex();
    for (int i = 0; i < GetTabCount(); ++i)
        if (eng::Node* header = getChildByTag(kTagFirstHeader + i)) header->setVisible(i == selected);
    // Has to precede showLoadingIcon, because UpdateTableView hides the icon.
    UpdateTableView();
    if (MyTableView* table = GetTableView()) {
        eng::Size view = table->getViewSize();
        showLoadingIcon(
            eng::Point(table->getPositionX() + view.width / 2, table->getPositionY() + view.height / 2));
    }
}

void CDlgBaseRank::UpdateTableView() {
    hideLoadingIcon();
    MyTableView* table = GetTableView();
    if (!table) return;
    table->reloadData();
    unsigned int n = numberOfCellsInTableView(table);
    float h = tableCellSizeForIndex(table, 0).height;
    float view = table->getViewSize().height;
    // The bar is to the view as the view is to the content: a view of 400 with 20 rows of 80 gives
    // 400 * 400 / 1600 = 100. Row 0 stands for every row, and an empty table gives 0, which is
    // raised to kMinScrollbar.
    float length = n >= 1 && h > 0 ? view * view / (n * h) : 0;
    if (m_pScrollBar)
        m_pScrollBar->setContentSize(
            eng::Size(m_pScrollBar->getContentSize().width, std::max(length, kMinScrollbar)));
    hideScrollbar(0);
}

void CDlgBaseRank::UpdateScrollBarPos() {
    MyTableView* table = GetTableView();
    if (!table || !m_pScrollBar) return;
    float view = table->getViewSize().height;
    float content = table->getContentSize().height;
    if (content <= view) {
        m_pScrollBar->setVisible(false);
        return;
    }
    // The offset is 0 at the bottom of the list and view - content at the top. With a view of 400
    // and content of 1600, an offset of -600 gives 0.5. The early return above rules out a zero
    // divisor, and the clamp keeps the bar in the table when the list is dragged past its ends.
    float ratio = table->getContentOffset().y / (view - content);
    ratio = std::min(1.0f, std::max(0.0f, ratio));
    float length = m_pScrollBar->getContentSize().height;
    m_pScrollBar->setPositionY(table->getPositionY() + length / 2 + (view - length) * ratio);
    m_pScrollBar->setVisible(true);
}

void CDlgBaseRank::scrollViewDidScroll(MyScrollView*) {
    UpdateScrollBarPos();
}

void CDlgBaseRank::endScrollViewDidScroll(MyScrollView*) {
    // Scrolling on after the bar was hidden shows it again through UpdateScrollBarPos.
    scheduleOnce(schedule_selector(CDlgBaseRank::hideScrollbar), kScrollbarRest);
}

void CDlgBaseRank::hideScrollbar(float) {
    if (m_pScrollBar) m_pScrollBar->setVisible(false);
}

eng::Size CDlgBaseRank::tableCellSizeForIndex(MyTableView* table, unsigned int) {
    // An override that varies the height by index would make the bar length wrong, since
    // UpdateTableView measures row 0 only.
    return eng::Size(table ? table->getViewSize().width : 0, kRowHeight);
}

MyTableViewCell* CDlgBaseRank::tableCellAtIndex(MyTableView* table, unsigned int index) {
    eng::Size size = tableCellSizeForIndex(table, index);
    // A reused cell may have served another row, so its children, stripe included, are removed
    // before it is filled.
    MyTableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = MyTableViewCell::create();
    if (!cell) return nullptr;
    if (index % 2 == 0) {
        eng::Sprite* stripe = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_table_line.png");
        eng::Size s = stripe->getContentSize();
        stripe->setPosition(size.width / 2, size.height / 2);
        // Stretches the stripe over the whole row; the check avoids dividing by zero when the
        // picture is empty.
        if (s.width > 0 && s.height > 0) stripe->setScale(size.width / s.width, size.height / s.height);
        cell->addChild(stripe);
    }
    tableCellAtIndex(cell, size, index);
    return cell;
}

// Draws nothing by default. An override adds its content as children of the cell, which puts it
// over the stripe and lets reuse clear it.
void CDlgBaseRank::tableCellAtIndex(MyTableViewCell*, eng::Size, unsigned int) {}
