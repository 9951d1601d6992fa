// The bottom of the layer framework: a transparent full-window layer with two lazily made button
// menus and a lazily made loading icon.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "engine/widgets/MenuItem.h"

class CCMyMenu;
class LoadingIcon;

// The layer claims every touch its menus did not take once touches are on (CTopLayer does
// that): the menus, children registered after the layer, are asked first among equal priorities.
class CMenuLayer : public eng::LayerColor {
public:
    static CMenuLayer* create();
    CMenuLayer() = default;
    bool init() override;

    // Made on first use at z 1, at (0, 0), with the layer's touch priority.
    virtual CCMyMenu* GetMenu();
    // z 0 keeps the item's own z-order, tag -1 its own tag.
    virtual void AddMenuItem(eng::MenuItem* item, int z, int tag);
    virtual eng::MenuItem* MenuItem(int tag);
    virtual CCMyMenu* GetMenu2();
    virtual void AddMenuItem2(eng::MenuItem* item, int z, int tag);
    virtual eng::MenuItem* MenuItem2(int tag);
    // (0, 0) places the icon at the visible centre.
    virtual void showLoadingIcon(eng::Point point);
    virtual void hideLoadingIcon();
    virtual bool IsLoadingIconVisible();

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    // Also gives both menus the priority, making them when needed.
    void setTouchPriority(int priority) override;

protected:
    CCMyMenu* makeMenu(CCMyMenu*& slot);
    void addTo(CCMyMenu* menu, eng::MenuItem* item, int z, int tag);

    CCMyMenu* m_pMenu = nullptr;
    CCMyMenu* m_pMenu2 = nullptr;
    LoadingIcon* m_pLoadingIcon = nullptr;
};
