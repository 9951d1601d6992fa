// A menu that keeps one item chosen.
#include "game/ui/widgets/CCRadioMenu.h"

#include <cstdarg>

// Runs a menu as a set of radio buttons over two pointers: the lasting choice and the item now
// under the finger. A touch presses an item and releases the old choice's picture, moves shift the
// press, and the end either makes the pressed item the choice and activates it or restores the old
// one. The menu state guards this order, since only a touch that began on an item is tracked.
CCRadioMenu* CCRadioMenu::createWithItems(const std::vector<eng::MenuItem*>& items) {
    CCRadioMenu* menu = new CCRadioMenu();
    if (!menu->initWithItems(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

CCRadioMenu* CCRadioMenu::create(eng::MenuItem* item, ...) {
    std::vector<eng::MenuItem*> items;
    va_list args;
    va_start(args, item);
    // Reads up to the first null, so the last argument must be a null of pointer type. A null
    // first item gives an empty list.
    for (eng::MenuItem* i = item; i; i = va_arg(args, eng::MenuItem*)) items.push_back(i);
    va_end(args);
    return createWithItems(items);
}

bool CCRadioMenu::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (state_ != eng::MenuState::Waiting || !enabled_ || !ancestorsVisible()) return false;
    eng::MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    item->selected();
    m_pCurrent = item;
    // Only the picture is released here; m_pSelected stays, so an abandoned touch can restore it.
    if (m_pSelected && m_pSelected != item) m_pSelected->unselected();
    state_ = eng::MenuState::Tracking;
    return true;
}

void CCRadioMenu::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (state_ != eng::MenuState::Tracking) return;
    eng::MenuItem* item = itemForTouch(touch);
    // Off all items the last one stays pressed, so lifting the finger in empty space still chooses
    // it.
    if (!item || item == m_pCurrent) return;
    if (m_pCurrent) m_pCurrent->unselected();
    item->selected();
    m_pCurrent = item;
}

void CCRadioMenu::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (state_ != eng::MenuState::Tracking) return;
    eng::MenuItem* item = itemForTouch(touch);
    if (item && item != m_pCurrent) {
        // The finger ended on an item it never pressed: the choice is abandoned.
        if (m_pSelected) m_pSelected->selected();
        // With A chosen, B pressed and the finger lifted on C, A is pressed again and B released.
        // If the pressed item is A itself, it must not be released after being restored.
        if (m_pCurrent && m_pCurrent != m_pSelected) m_pCurrent->unselected();
    } else if (m_pCurrent) {
        // Stored before activate, so a handler that asks for the selected item gets the new one.
        m_pSelected = m_pCurrent;
        m_pCurrent->retain();
        m_pCurrent->activate();
        m_pCurrent->release();
    }
    m_pCurrent = nullptr;
    state_ = eng::MenuState::Waiting;
}

void CCRadioMenu::onTouchCancelled(eng::Touch*, eng::Event*) {
    if (state_ != eng::MenuState::Tracking) return;
    if (m_pSelected) m_pSelected->selected();
    if (m_pCurrent && m_pCurrent != m_pSelected) m_pCurrent->unselected();
    m_pCurrent = nullptr;
    state_ = eng::MenuState::Waiting;
}

void CCRadioMenu::removeChild(eng::Node* child, bool cleanup) {
    // The pointers hold no reference of their own, so they are cleared before the base class lets
    // the child go.
    if (child == m_pSelected) m_pSelected = nullptr;
    if (child == m_pCurrent) m_pCurrent = nullptr;
    eng::Menu::removeChild(child, cleanup);
}
