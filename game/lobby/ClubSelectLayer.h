// The club list dialog: every club with its logo, name and members, a view button that opens its page and
// a join button; a member who joins another club is asked first.
#pragma once

#include "game/ui/CDlgBaseRank.h"

namespace eng {
class Array;
}
class ClubInfo;

class ClubSelectLayer : public CDlgBaseRank {
public:
    enum { kTagLogo = 3001, kTagName = 3002, kTagMembers = 3003, kTagView = 3004, kTagJoin = 3005 };
    static constexpr int kVisibleRows = 6;
    // The board's top that the title takes above the list.
    static constexpr float kTitleBand = 100;

    // fromHall is kept with the dialog; nothing it does depends on it.
    static ClubSelectLayer* create(bool fromHall);
    explicit ClubSelectLayer(bool fromHall) : m_bFromHall(fromHall) {}
    ~ClubSelectLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void Reset() override;
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    void tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;

    void getClubListCallback(eng::Ref* object);
    void addClubCallback(eng::Ref* object);
    void onShowClub(eng::Ref* sender, unsigned int event);
    void onAddClub(eng::Ref* sender, unsigned int event);
    void onChangeSure(eng::Ref* sender, unsigned int how);

    // State for tests.
    bool isFromHall() const { return m_bFromHall; }
    int getChosenClub() const { return m_nChosenClub; }
    ClubInfo* getClub(unsigned int index) const;

    using CDlgBaseRank::init;
    using CDlgBaseRank::tableCellAtIndex;

private:
    void join();

    bool m_bFromHall = false;
    eng::Array* m_pClubs = nullptr;  // retained
    int m_nChosenClub = 0;
};
