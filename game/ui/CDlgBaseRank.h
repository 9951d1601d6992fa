// The base of tabbed list dialogs: a framed dialog with a row of tabs, a header picture per tab,
// a table of 68-point rows with even rows striped, a scrollbar while the list moves and a
// loading icon while a chosen tab's rows are fetched.
#pragma once

#include "engine/scene/Scale9Sprite.h"
#include "game/ui/CDlgBaseDialog.h"
#include "game/ui/widgets/MyTableView.h"

class CTab;
class CTabManager;

// Derived dialogs answer the row count, fill rows, clear their data in Reset and call
// UpdateTableView when the rows of the chosen tab have arrived.
class CDlgBaseRank : public CDlgBaseDialog, public MyTableViewDelegate, public MyTableViewDataSource {
public:
    enum { kTagTable = 2000, kTagTabs = 2001, kTagFirstHeader = 2002 };
    static constexpr float kRowHeight = 68;
    static constexpr float kMinScrollbar = 25.5f;
    static constexpr float kScrollbarRest = 0.5f;

    CDlgBaseRank() = default;
    ~CDlgBaseRank() override;

    virtual void Reset() {}
    virtual bool init(const char* titleFrame);
    virtual MyTableView* GetTableView();
    void endScrollViewDidScroll(MyScrollView* view) override;
    void scrollViewDidScroll(MyScrollView* view) override;
    void scrollViewDidZoom(MyScrollView*) override {}
    virtual void hideScrollbar(float dt);
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    // Fills one row; the derived dialogs' main override.
    virtual void tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index);
    unsigned int numberOfCellsInTableView(MyTableView*) override { return 0; }
    void tableCellHighlight(MyTableView*, MyTableViewCell*) override {}
    void tableCellUnhighlight(MyTableView*, MyTableViewCell*) override {}
    void tableCellTouched(MyTableView*, MyTableViewCell*) override {}
    // Either may be null: a tab without a header, or a header without tabs.
    virtual void InsertTabTitle(CTab* tab, const char* titleFrame);
    virtual int GetTabCount();
    virtual int GetSelectTabIndex();
    virtual void SetSelectTab(int index);
    virtual void UpdateTableView();
    virtual void UpdateScrollBarPos();
    // The tabs' tab-changed handler: Reset, the chosen header, reload, loading icon.
    virtual void OnBtnTypeSelect(eng::Ref* sender);

    void SetViewPosition(eng::Point position) override;
    void SetViewSize(eng::Size size) override;
    void setTouchPriority(int priority) override;
    // Selects tab 0 when there is one.
    void onEnter() override;

    CTabManager* GetTabManager();
    eng::Scale9Sprite* GetScrollBar() const { return m_pScrollBar; }

    using CDlgBaseDialog::init;

protected:
    void placeScrollBar();

    eng::Scale9Sprite* m_pScrollBar = nullptr;
};
