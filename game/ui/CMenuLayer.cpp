// The menu layer.
#include "game/ui/CMenuLayer.h"

#include "game/ui/CCMyMenu.h"
#include "game/ui/LoadingIcon.h"
#include "game/ui/widgets/VisibleRect.h"

// Builds a layer whose two button menus and loading icon are created at first need. Code that
// works with a menu goes through GetMenu or GetMenu2 and so through makeMenu, which creates the
// menu once and then hands back the same one. Added items can be found again by tag in the menu
// they went into. The icon stays a child after its first showing and is merely hidden and shown.
CMenuLayer* CMenuLayer::create() {
    return eng::createAutoreleased<CMenuLayer>();
}

bool CMenuLayer::init() {
    return eng::LayerColor::init();
}

// The slot refers to the member itself, so storing the new menu in it is what lets later calls
// return early. After a failed create it stays null and the next call tries again.
CCMyMenu* CMenuLayer::makeMenu(CCMyMenu*& slot) {
    if (slot) return slot;
    slot = CCMyMenu::create();
    if (!slot) return nullptr;
    slot->setTouchPriority(getTouchPriority());
    slot->setAnchorPoint(eng::Point(0, 0));
    slot->setPosition(0, 0);
    addChild(slot, 1);
    return slot;
}

CCMyMenu* CMenuLayer::GetMenu() {
    return makeMenu(m_pMenu);
}

CCMyMenu* CMenuLayer::GetMenu2() {
    return makeMenu(m_pMenu2);
}

void CMenuLayer::addTo(CCMyMenu* menu, eng::MenuItem* item, int z, int tag) {
    if (!menu || !item) return;
    menu->addChild(item, z == 0 ? item->getZOrder() : z, tag == -1 ? item->getTag() : tag);
}

void CMenuLayer::AddMenuItem(eng::MenuItem* item, int z, int tag) {
    addTo(GetMenu(), item, z, tag);
}

void CMenuLayer::AddMenuItem2(eng::MenuItem* item, int z, int tag) {
    addTo(GetMenu2(), item, z, tag);
}

eng::MenuItem* CMenuLayer::MenuItem(int tag) {
    CCMyMenu* menu = GetMenu();
    return menu ? dynamic_cast<eng::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

eng::MenuItem* CMenuLayer::MenuItem2(int tag) {
    CCMyMenu* menu = GetMenu2();
    return menu ? dynamic_cast<eng::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

void CMenuLayer::showLoadingIcon(eng::Point point) {
    if (!m_pLoadingIcon) {
        m_pLoadingIcon = LoadingIcon::create();
        if (!m_pLoadingIcon) return;
        addChild(m_pLoadingIcon, 10);
    }
    m_pLoadingIcon->setPosition(point.x == 0 && point.y == 0 ? VisibleRect::center() : point);
    m_pLoadingIcon->setVisible(true);
}

void CMenuLayer::hideLoadingIcon() {
    if (m_pLoadingIcon) m_pLoadingIcon->setVisible(false);
}

bool CMenuLayer::IsLoadingIconVisible() {
    return m_pLoadingIcon && m_pLoadingIcon->isVisible();
}

bool CMenuLayer::onTouchBegan(eng::Touch*, eng::Event*) {
    return true;
}

void CMenuLayer::setTouchPriority(int priority) {
    // The layer's own priority is set first, because a menu created by the calls below copies it
    // from the layer.
    eng::LayerColor::setTouchPriority(priority);
    if (CCMyMenu* menu = GetMenu()) menu->setTouchPriority(priority);
    if (CCMyMenu* menu = GetMenu2()) menu->setTouchPriority(priority);
}
