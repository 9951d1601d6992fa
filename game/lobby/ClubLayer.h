// The club page: the club's logo, name, level, league rank and points, members and notice with the join or
// change button and the way to the League on the left; its members in two orders, one tab each, on the right.
#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/widgets/MyTableView.h"

namespace eng {
class Array;
class MenuItemSprite;
class Scale9Sprite;
}  // namespace eng
class ClubInfo;
class ClubMemberInfo;
class RectLayer;

class ClubLayer : public BaseLayer, public MyTableViewDelegate, public MyTableViewDataSource {
public:
    enum { kTagTabGj = 2002, kTagTabPrice = 2003 };
    // Tags of a member row's pieces and of the information on the left panel.
    enum {
        kTagRowLine = 2004,
        kTagRowMedal = 2005,
        kTagRowRank = 2006,
        kTagRowOnline = 2007,
        kTagRowName = 2008,
        kTagRowLevel = 2009,
        kTagRowPoints = 2010,
        kTagRowWorth = 2011,
        kTagJoinOrChange = 3001,
        kTagLeague = 3002,
        kTagNotice = 3003,
        kTagClubName = 3004,
    };
    static constexpr int kVisibleRows = 8;
    static constexpr float kScrollbarRest = 0.5f;
    static const eng::Color3B kOwnRow;

    static ClubLayer* create(int clubId);
    explicit ClubLayer(int clubId) : m_nClubId(clubId) {}
    ~ClubLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Sort type of the chosen tab's list: 1 by contribution (league points), 2 by worth.
    int getSortType() const { return m_nSelectedTab == kTagTabGj ? 1 : 2; }
    void selectTab();
    void createTop();
    ClubMemberInfo* getTopInfo(int index) const;
    void setTouchPriority(int priority) override;
    void hideScrollbar(float dt);

    void onClose(eng::Ref* sender);
    void onTabSelected(eng::Ref* sender);
    void onAdd(eng::Ref* sender);
    void onChange(eng::Ref* sender);
    void onGotoLeague(eng::Ref* sender);
    void onChangeSure(eng::Ref* sender, unsigned int how);
    void onChangeCancel(eng::Ref* sender, unsigned int how);

    void addClubCallback(eng::Ref* object);
    void getClubMemberListCallback(eng::Ref* object);
    void getClubInfoCallback(eng::Ref* object);

    // The table's source and delegate.
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView*, MyTableViewCell*) override {}
    void scrollViewDidScroll(MyScrollView* view) override;
    void endScrollViewDidScroll(MyScrollView* view) override;

    // State for tests.
    int getClubId() const { return m_nClubId; }
    int getPageNumber() const { return m_nPage; }
    int getSelectedTab() const { return m_nSelectedTab; }
    bool isLoading() const { return m_bLoading; }
    ClubInfo* getInfo() const { return m_pInfo; }
    MyTableView* getTable() const { return m_pTable; }
    eng::Scale9Sprite* getScrollBar() const { return m_pScrollBar; }
    RectLayer* getLeftPanel() const { return m_pLeftPanel; }
    eng::MenuItemSprite* getTab(int tag) const;

    using BaseLayer::init;

protected:
    eng::Array*& listOf(int tab) { return tab == kTagTabGj ? m_pGjList : m_pPriceList; }
    eng::Array* listOf(int tab) const { return tab == kTagTabGj ? m_pGjList : m_pPriceList; }
    void showInfo();

    eng::Scale9Sprite* m_pScrollBar = nullptr;
    float m_fScrollTop = 0;
    float m_fCellWidth = 0, m_fRowHeight = 0;
    float m_fListWidth = 0, m_fListHeight = 0;
    int m_nMemberCount = 0;
    RectLayer* m_pLeftPanel = nullptr;
    ClubInfo* m_pInfo = nullptr;         // retained
    eng::Array* m_pGjList = nullptr;     // retained
    eng::Array* m_pPriceList = nullptr;  // retained
    MyTableView* m_pTable = nullptr;
    int m_nClubId = 0;
    float m_fScale = 1;
    eng::MenuItemSprite* m_pTabGj = nullptr;
    eng::MenuItemSprite* m_pTabPrice = nullptr;
    int m_nSelectedTab = kTagTabGj;
    int m_nPage = 0;
    // A member list is asked for and not yet answered: tab touches wait.
    bool m_bLoading = false;
};
