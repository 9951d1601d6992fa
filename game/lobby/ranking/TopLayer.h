// The worth ranking: the top 100 players by worth, one row each with rank, nickname, club, worth and
// worth title; the user's own row is highlighted.
#pragma once

#include "game/ui/CDlgBaseRank.h"

namespace eng {
class Array;
}
class UserTopInfo;

class TopLayer : public CDlgBaseRank {
public:
    enum {
        kTagRowMedal = 3001,
        kTagRowRank = 3002,
        kTagRowName = 3003,
        kTagRowClub = 3004,
        kTagRowLogo = 3005,
        kTagRowPrice = 3006,
        kTagRowTitle = 3007
    };
    static const eng::Color3B kOwnRow;
    static constexpr int kMedalRanks = 3;
    static constexpr unsigned kNameBytes = 12;  // GBK bytes of a nickname shown whole
    // The board's top that the title takes above the list.
    static constexpr float kTitleBand = 100;
    // The row width the columns are placed for (the row stripe's); a narrower row places them in proportion.
    static constexpr float kRowDesignWidth = 1000;

    static TopLayer* create();
    ~TopLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void Reset() override;
    void tableCellAtIndex(MyTableViewCell* cell, eng::Size size, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;

    // Null outside the list or without one.
    UserTopInfo* getTopInfo(int index) const;
    void getUserTopCallback(eng::Ref* info);

    // A nickname (UTF-8) as a row shows it: over kNameBytes GBK bytes, cut and ended with "...".
    static std::string shownName(const std::string& name);

    using CDlgBaseRank::init;
    using CDlgBaseRank::tableCellAtIndex;

private:
    eng::Array* m_pList = nullptr;  // retained
};
