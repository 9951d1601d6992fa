// Menus.
#include "engine/widgets/Menu.h"

#include <cstdarg>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"

namespace eng {

// Follows one touch over a layer of items and activates the item under it on release. A touch that
// begins on an item moves the menu from waiting to tracking; moves shift the highlight between
// items, and the end or a cancel returns it to waiting. The selected item is a bare pointer shared
// by these steps, so removing that child or leaving the scene in mid-touch clears it. The variadic
// factory needs a null pointer at the end of its list, and a null first item makes an empty menu.
Menu* Menu::create(MenuItem* item, ...) {
    std::vector<MenuItem*> items;
    va_list args;
    va_start(args, item);
    for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) items.push_back(i);
    va_end(args);
    return createWithItems(items);
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* m = new Menu();
    if (!m->initWithItems(items)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

Menu::Menu() {
    touchPriority_ = kDefaultPriority;
    swallows_ = true;
    cascadeColor_ = cascadeOpacity_ = true;
}

bool Menu::init() {
    return initWithItems({});
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    Layer::init();
    touchEnabled_ = true;
    for (MenuItem* item : items) addChild(item);
    return true;
}

void Menu::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_, true);
}

bool Menu::ancestorsVisible() const {
    // An ancestor can be hidden while this node's own flag is still set, so the whole chain is
    // walked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

bool Menu::IsCollapsed(const Node* item) {
    const AffineTransform t = item->nodeToWorldTransform();
    // The determinant is the factor by which area scales. An x scale of 0 makes a and b 0, hence
    // 0; a scale of 0.01 still counts as touchable.
    return t.a * t.d - t.b * t.c == 0;
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    for (Node* child : children_) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled() || IsCollapsed(item)) continue;
        // Tested in the item's own space, so its rotation and scale are taken into account.
        Point local = item->convertTouchToNodeSpace(touch);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (state_ != MenuState::Waiting || !enabled_ || !ancestorsVisible()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    selectedItem_ = item;
    moved_ = false;
    state_ = MenuState::Tracking;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (state_ != MenuState::Tracking) return;
    // Stays set for the rest of the touch: with a threshold of 10, going 12 away and back still
    // counts as moved. A threshold of 0 turns the check off.
    if (touch->getLocation().getDistance(touch->getStartLocation()) > moveThreshold_ && moveThreshold_ > 0)
        moved_ = true;
    MenuItem* item = itemForTouch(touch);
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (state_ != MenuState::Tracking) return;
    // Back to waiting before the handler runs, so a handler that takes the menu off the scene
    // finds no touch in progress in onExit.
    state_ = MenuState::Waiting;
    MenuItem* item = selectedItem_;
    if (!item) return;
    // The handler may remove the item, which is still used after activate returns.
    item->retain();
    item->unselected();
    if (!moved_ || activateAfterMove_) item->activate();
    item->release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (state_ != MenuState::Tracking) return;
    state_ = MenuState::Waiting;
    if (selectedItem_) selectedItem_->unselected();
}

void Menu::onExit() {
    if (state_ == MenuState::Tracking) {
        if (selectedItem_) selectedItem_->unselected();
        state_ = MenuState::Waiting;
        selectedItem_ = nullptr;
    }
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // The touch in progress must not end on an item that is gone.
    if (child == selectedItem_) selectedItem_ = nullptr;
    Layer::removeChild(child, cleanup);
}

std::string Menu::describe() const {
    return "Menu " + Node::describe().substr(5);
}

}  // namespace eng
