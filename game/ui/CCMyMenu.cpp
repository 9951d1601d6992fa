// The button menu's hit rule.
#include "game/ui/CCMyMenu.h"

#include <functional>
#include <set>

#include "engine/input/Touch.h"

CCMyMenu* CCMyMenu::create() {
    CCMyMenu* menu = new CCMyMenu();
    if (!menu->init()) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

CCMyMenu::CCMyMenu() {
    setMoveThreshold(kMoveThreshold);
    setActivateAfterMove(true);
}

eng::MenuItem* CCMyMenu::itemForTouch(eng::Touch* touch) {
    auto live = [](eng::Node* child) -> eng::MenuItem* {
        auto* item = dynamic_cast<eng::MenuItem*>(child);
        return item && item->isVisible() && item->isEnabled() && !IsCollapsed(item) ? item : nullptr;
    };
    // The range starts at 0 on both ends, as the menu always did; only the z values that occur
    // matter for the answer, so 0 joins only as a bound.
    std::set<int, std::greater<int>> zs;
    for (eng::Node* child : children_)
        if (eng::MenuItem* item = live(child)) zs.insert(item->getZOrder());
    for (int z : zs) {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            eng::MenuItem* item = live(*it);
            if (!item || item->getZOrder() != z) continue;
            eng::Point local = item->convertTouchToNodeSpace(touch);
            eng::Size s = item->getContentSize();
            if (local.x >= 0 && local.y >= 0 && local.x <= s.width && local.y <= s.height) return item;
        }
    }
    return nullptr;
}
