// The drop-down of remembered accounts.
#include "game/lobby/LoginDownBox.h"

#include <algorithm>
#include <cstring>

#include "engine/input/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/Control.h"
#include "game/lobby/LoginWidgets.h"

namespace {

// Shows the remembered accounts in a table and lets the player pick or delete one. init copies the
// accounts from UserData into m_aUsers, and buildList sizes the background and table to them. A
// touched row is traced to its account by the name on its label and handed to the listener, after
// which the box removes itself. A delete closes the gap in m_aUsers, drops the account from
// UserData, rebuilds the list and reports the new size and the name.
std::string recordText(const char* text, std::size_t size) {
    // Bounded by the field's size, so a field filled to its end without a closing zero byte is not
    // read past.
    return std::string(text, strnlen(text, size));
}

}  // namespace

LoginDownBox* LoginDownBox::create(OnLoginDownBoxListener* listener) {
    auto* box = new LoginDownBox();
    box->m_pListener = listener;
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

bool LoginDownBox::init() {
    if (!eng::Layer::init()) return false;
    UserData::getUserList(m_nCount, m_aUsers);
    m_pScrollBar = eng::Sprite::createWithSpriteFrameNameOrEmpty("login_scrollbar.png");
    m_pScrollBar->setAnchorPoint(eng::Point(1, 1));
    m_pScrollBar->setPosition(465, 200);
    m_pScrollBar->setVisible(false);
    addChild(m_pScrollBar, 2004);
    // The scroll bar has to exist by now, because buildList hides it.
    buildList(20, 2002, 2003);
    setTouchMode(eng::kTouchesOneByOne);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

MyTableView* LoginDownBox::getTable() const {
    return dynamic_cast<MyTableView*>(getChildByTag(kTagTable));
}

// Five accounts count as three rows: with extra 20 the table is 210 high and the background 230.
// No accounts count as one row, 70 and 90 high.
void LoginDownBox::buildList(float extra, int zBackground, int zTable) {
    // With no account left one empty row still shows, so the list does not vanish under the finger.
    const int rows = std::max(1, std::min(m_nCount, kRowsInView));
    // deleteItem comes here from a button inside the old table, which must last until that
    // button's event is over.
    loginui::removeLater(getChildByTag(kTagBackground));
    loginui::removeLater(getChildByTag(kTagTable));

    eng::Scale9Sprite* background = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("login_item_bg.png");
    background->setAnchorPoint(eng::Point(0, 0));
    background->setPosition(0, 0);
    background->setContentSize(eng::Size(kWidth, rows * kRowHeight + extra));
    addChild(background, zBackground, kTagBackground);
    // onTouchBegan tests against this size, and the login dialog places the box by it.
    setContentSize(background->getContentSize());

    MyTableView* table = MyTableView::create(this, eng::Size(kWidth, rows * kRowHeight));
    if (!table) return;
    table->setDirection(MyScrollView::kDirectionVertical);
    table->setVerticalFillOrder(MyTableView::kFillTopDown);
    table->setDelegate(static_cast<MyTableViewDelegate*>(this));
    table->setPosition(10, 5);
    table->setTouchPriority(getTouchPriority() - 1);
    addChild(table, zTable, kTagTable);
    m_pScrollBar->setVisible(false);
    table->reloadData();
}

// Cells in use are updated here; cells filled later read the priority in tableCellAtIndex.
void LoginDownBox::setTouchPriority(int priority) {
    eng::Layer::setTouchPriority(priority);
    MyTableView* table = getTable();
    if (!table) return;
    table->setTouchPriority(priority - 1);
    for (MyTableViewCell* cell : table->usedCells())
        if (auto* button = dynamic_cast<eng::Control*>(cell->getChildByTag(kTagDelete)))
            button->setTouchPriority(priority - 2);
}

bool LoginDownBox::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!isVisible() || !getParent()) return false;
    // The bounding box is in the parent's coordinates, so the touch is converted to the parent's
    // space.
    return boundingBox().containsPoint(getParent()->convertTouchToNodeSpace(touch));
}

eng::Size LoginDownBox::cellSizeForTable(MyTableView*) {
    return eng::Size(kWidth, kRowHeight);
}

unsigned int LoginDownBox::numberOfCellsInTableView(MyTableView*) {
    return static_cast<unsigned int>(m_nCount);
}

MyTableViewCell* LoginDownBox::tableCellAtIndex(MyTableView* table, unsigned int index) {
    // A reused cell still holds another row's label and button, so it is emptied first.
    MyTableViewCell* cell = table->dequeueCell();
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = MyTableViewCell::create();
    if (!cell || index >= static_cast<unsigned int>(m_nCount)) return cell;

    eng::LabelTTF* name =
        eng::LabelTTF::create(recordText(m_aUsers[index].name, sizeof m_aUsers[index].name), "Arial", 28);
    name->setColor(eng::Color3B(255, 255, 255));
    name->setAnchorPoint(eng::Point(0, 0.5f));
    name->setPosition(135, 31);
    cell->addChild(name, 1, kTagName);

    eng::Scale9Sprite* picture = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("login_btn_del.png");
    const eng::Size pictureSize = picture->getOriginalSize();
    if (eng::ControlButton* remove = eng::ControlButton::create(picture)) {
        remove->setPreferredSize(pictureSize);
        remove->setPosition(80, 31);
        remove->setTouchPriority(getTouchPriority() - 2);
        remove->addTargetWithActionForControlEvents(this, cccontrol_selector(LoginDownBox::deleteItem),
                                                    eng::kControlEventTouchUpInside);
        cell->addChild(remove, 1, kTagDelete);
    }

    // From the row's left edge: centred at x 2 the line would start outside the list.
    eng::Sprite* line = eng::Sprite::createWithSpriteFrameNameOrEmpty("login_splitline.png");
    line->setAnchorPoint(eng::Point(0, 0));
    line->setPosition(2, 4);
    cell->addChild(line, 0);
    return cell;
}

// The first account of that name, or -1. Rows are matched by name because a delete shifts the
// indexes.
int LoginDownBox::indexOf(const std::string& name) const {
    for (int i = 0; i < m_nCount; ++i)
        if (recordText(m_aUsers[i].name, sizeof m_aUsers[i].name) == name) return i;
    return -1;
}

void LoginDownBox::tableCellTouched(MyTableView*, MyTableViewCell* cell) {
    auto* label = cell ? dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(kTagName)) : nullptr;
    if (!label) return;
    const int index = indexOf(label->getString());
    if (index < 0) return;
    const _tagUSERLIST_USER20& user = m_aUsers[index];
    const std::string name = recordText(user.name, sizeof user.name);
    const std::string password = recordText(user.password, sizeof user.password);
    if (m_pListener) m_pListener->onDropDownBox(name.c_str(), user.savePassword != 0, password.c_str());
    loginui::removeLater(this);
}

void LoginDownBox::scrollViewDidScroll(MyScrollView* view) {
    if (!m_pScrollBar || !view) return;
    const float height = view->getContentSize().height;
    if (height <= view->getViewSize().height) {
        m_pScrollBar->setVisible(false);
        return;
    }
    m_pScrollBar->setVisible(true);
    // With content 350 high and an offset of -140 the bar scales to 1 - 140/350 = 0.6, and at
    // offset 0 to its full length. The cap keeps it there when the offset rises above 0.
    m_pScrollBar->setScaleY(std::min(1.0f, 1 + view->getContentOffset().y / height));
}

void LoginDownBox::deleteItem(eng::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    eng::Node* cell = button ? button->getParent() : nullptr;
    auto* label = cell ? dynamic_cast<eng::LabelTTF*>(cell->getChildByTag(kTagName)) : nullptr;
    if (!label) return;
    // Copied before buildList replaces the table that holds the label.
    const std::string name = label->getString();
    const int index = indexOf(name);
    if (index >= 0) {
        // With four accounts and index 1, records 2 and 3 move to 1 and 2, the count drops to 3
        // and record 3 is zeroed, password included.
        std::copy(m_aUsers + index + 1, m_aUsers + m_nCount, m_aUsers + index);
        --m_nCount;
        std::memset(&m_aUsers[m_nCount], 0, sizeof m_aUsers[m_nCount]);
        UserData::deleteUser(name.c_str());
        buildList(5, 0, 1);
        eng::Size size = getContentSize();
        if (m_pListener) m_pListener->onDeleteItem(size);
    }
    // Sent after UserData has dropped the account, because the login dialog rereads its accounts
    // in this call.
    if (m_pListener) m_pListener->onDeleteItemName(name.c_str());
}
