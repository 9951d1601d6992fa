// A row of tabs: a menu keeping one tab selected (tags 2000 + k) that tells its owner on every
// selection, a reselection included.
#pragma once

#include "engine/base/Callbacks.h"
#include "engine/widgets/Menu.h"

class CTab;

class CTabManager : public eng::Menu {
public:
    static constexpr int kTagFirstTab = 2000;

    // owner may be null; selector (a member of owner taking the new tab or null) may be empty.
    static CTabManager* create(eng::Layer* owner, eng::SEL_CallFuncO selector);
    bool init(eng::Layer* owner, eng::SEL_CallFuncO selector);

    void InsertTab(CTab* tab);
    int GetTabCount() const { return m_nTabCount; }
    CTab* GetTab(int i);
    // Null when none is selected or the index lies outside the tabs.
    CTab* GetSelectTab();
    int GetSelectTabIndex() const { return m_nSelected; }
    // -1 clears the selection; an index that is not a tab changes nothing and answers null.
    CTab* SetSelectTab(int i);
    void OnTabSelect(eng::Ref* sender);
    void SetEnable(bool enabled);
    void SetUsingTab(int tab, int value);

    using eng::Menu::init;

private:
    int m_nTabCount = 0;
    int m_nSelected = -1;
    eng::Layer* m_pOwner = nullptr;
    eng::SEL_CallFuncO m_pfnChanged = nullptr;
};
