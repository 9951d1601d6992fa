// The drop-down of remembered accounts under the login dialog's name box: a row per account with its
// delete button, three rows in view and the others reached by scrolling.
#pragma once

#include <string>

#include "engine/scene/Layer.h"
#include "game/session/UserData.h"
#include "game/ui/widgets/MyTableView.h"

namespace eng {
class Sprite;
}

// What the drop-down tells the login dialog.
class OnLoginDownBoxListener {
public:
    virtual void onDropDownBox(const char* name, bool hasPassword, const char* password) = 0;
    // The box's new size after a delete.
    virtual void onDeleteItem(eng::Size& size) = 0;
    virtual void onDeleteItemName(const char* name) = 0;

protected:
    ~OnLoginDownBoxListener() = default;
};

class LoginDownBox : public eng::Layer, public MyTableViewDataSource, public MyTableViewDelegate {
public:
    enum { kTagBackground = 2000, kTagTable = 2001, kTagName = 110, kTagDelete = 124 };
    static constexpr float kWidth = 480;
    static constexpr float kRowHeight = 70;
    static constexpr int kRowsInView = 3;

    static LoginDownBox* create(OnLoginDownBoxListener* listener);
    bool init() override;

    // The table one below, the delete buttons two below.
    void setTouchPriority(int priority) override;
    // Taken only inside the box, so that a touch on it does not close it.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    eng::Size cellSizeForTable(MyTableView* table) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView* table, MyTableViewCell* cell) override;
    void scrollViewDidScroll(MyScrollView* view) override;

    // A delete button of a row: the account is forgotten and the list shrinks.
    void deleteItem(eng::Ref* sender, unsigned int event);

    // State for the dialog and tests.
    int getCount() const { return m_nCount; }
    const _tagUSERLIST_USER20& getAccount(int index) const { return m_aUsers[index]; }
    MyTableView* getTable() const;
    eng::Sprite* getScrollBar() const { return m_pScrollBar; }

private:
    // The background and the table for the accounts now in the list; extra is the background's
    // height above the rows.
    void buildList(float extra, int zBackground, int zTable);
    int indexOf(const std::string& name) const;

    OnLoginDownBoxListener* m_pListener = nullptr;
    _tagUSERLIST_USER20 m_aUsers[UserData::kMaxUsers] = {};
    int m_nCount = 0;
    eng::Sprite* m_pScrollBar = nullptr;
};
