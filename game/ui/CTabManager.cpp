// The tab row.
#include "game/ui/CTabManager.h"

#include "game/ui/CTab.h"

// Keeps a row of tabs with at most one selected and reports selections to the owner. A press and a
// call from code take the same path: InsertTab points the tab at OnTabSelect, which turns its tag
// into an index for SetSelectTab. That restyles the old and the new tab, stores the index and
// calls the owner's selector. The owner is held as a plain pointer and is not kept alive by the
// row.
CTabManager* CTabManager::create(eng::Layer* owner, eng::SEL_CallFuncO selector) {
    CTabManager* m = new CTabManager();
    if (!m->init(owner, selector)) {
        delete m;
        return nullptr;
    }
    m->autorelease();
    return m;
}

bool CTabManager::init(eng::Layer* owner, eng::SEL_CallFuncO selector) {
    if (!eng::Menu::init()) return false;
    m_pOwner = owner;
    m_pfnChanged = selector;
    setAnchorPoint(eng::Point(0, 0));
    setPosition(0, 0);
    if (owner) setTouchPriority(owner->getTouchPriority());
    return true;
}

void CTabManager::InsertTab(CTab* tab) {
    if (!tab) return;
    // The tag uses the count before it grows, so the first tab gets 2000 and index 0.
    addChild(tab, 0, kTagFirstTab + m_nTabCount);
    tab->setTarget(this, menu_selector(CTabManager::OnTabSelect), nullptr);
    ++m_nTabCount;
}

CTab* CTabManager::GetTab(int i) {
    return dynamic_cast<CTab*>(getChildByTag(kTagFirstTab + i));
}

CTab* CTabManager::GetSelectTab() {
    if (m_nSelected < 0 || m_nSelected >= m_nTabCount) return nullptr;
    return GetTab(m_nSelected);
}

CTab* CTabManager::SetSelectTab(int i) {
    // Anything but -1 or an inserted tab would select a tab that is not there.
    if (i != -1 && !GetTab(i)) return nullptr;
    int cur = m_nSelected;
    if (cur != -1 && cur != i)
        if (CTab* old = GetTab(cur)) old->setSelected(false);
    if (i != -1) {
        CTab* tab = GetTab(i);
        if (!tab->isSelected()) tab->setSelected(true);
    }
    // Stored before the selector runs, so a handler that asks for the selected index gets the new
    // one.
    m_nSelected = i;
    if (m_pOwner && m_pfnChanged) (m_pOwner->*m_pfnChanged)(i == -1 ? nullptr : GetTab(i));
    // Looked up afresh, since the handler may itself have changed the selection.
    return GetSelectTab();
}

void CTabManager::OnTabSelect(eng::Ref* sender) {
    if (auto* tab = dynamic_cast<eng::Node*>(sender)) SetSelectTab(tab->getTag() - kTagFirstTab);
}

void CTabManager::SetEnable(bool enabled) {
    for (eng::Node* child : children_)
        if (auto* tab = dynamic_cast<CTab*>(child)) tab->setEnabled(enabled);
}

void CTabManager::SetUsingTab(int tab, int value) {
    for (int k = 0; k < m_nTabCount; ++k)
        if (CTab* t = GetTab(k)) t->SetUsing(k == tab ? value : 0);
}
