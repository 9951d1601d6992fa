// A menu that keeps one item chosen: the chosen item stays pressed, another is pressed while a
// finger is on it, and a touch that wanders off to a third item keeps the old choice.
#pragma once

#include "engine/widgets/Menu.h"

class CCRadioMenu : public eng::Menu {
public:
    // Null-terminated list of items.
    static CCRadioMenu* create(eng::MenuItem* item, ...);
    static CCRadioMenu* createWithItems(const std::vector<eng::MenuItem*>& items);

    // Marks the chosen item without changing any picture.
    void setSelectedItem_(eng::MenuItem* item) { m_pSelected = item; }
    eng::MenuItem* getSelectedItem_() const { return m_pSelected; }
    eng::MenuItem* getCurrentItem() const { return m_pCurrent; }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void removeChild(eng::Node* child, bool cleanup = true) override;

protected:
    // Before any choice there is no item to restore; those steps are skipped.
    eng::MenuItem* m_pSelected = nullptr;
    eng::MenuItem* m_pCurrent = nullptr;
};
