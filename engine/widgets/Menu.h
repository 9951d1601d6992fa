// Menus: a layer of items that tracks one touch and activates the item it ends on.
#pragma once

#include "engine/scene/Layer.h"
#include "engine/widgets/MenuItem.h"

namespace eng {

enum class MenuState { Waiting, Tracking };

// Defaults: touch priority -128 (before ordinary layers at 0), swallowing, anchors ignored,
// position (0, 0), the window's size, activate-after-move on (a finger that wanders and comes
// back still presses the item).
// Began is refused while tracking, when invisible or disabled, or under an invisible ancestor;
// otherwise it claims when the hit test finds an item. Moved changes the selected item; ended
// unselects then activates; cancelled only unselects.
class Menu : public Layer {
public:
    static const int kDefaultPriority = -128;
    // Null-terminated list of items.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    Menu();
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    void setActivateAfterMove(bool on) { activateAfterMove_ = on; }
    // Points a touch may travel from its start before the menu counts it as moved.
    void setMoveThreshold(float points) { moveThreshold_ = points; }
    MenuState getState() const { return state_; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    // The first visible, enabled item whose rectangle (edges included) holds the touch.
    virtual MenuItem* itemForTouch(Touch* touch);
    // An item scaled to nothing on screen (folded to zero width or height, as a flip runs) covers no
    // point: mapped back through its collapsed transform every touch would land on its origin.
    static bool IsCollapsed(const Node* item);
    std::string describe() const override;

protected:
    bool ancestorsVisible() const;

    MenuState state_ = MenuState::Waiting;
    MenuItem* selectedItem_ = nullptr;
    bool enabled_ = true;
    bool activateAfterMove_ = true;
    bool moved_ = false;
    float moveThreshold_ = 0;
};

}  // namespace eng
