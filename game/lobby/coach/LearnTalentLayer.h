// The talent dialog: the coach's talents with stars, effect, gold price or level lock, upgraded with
// gold one star at a time; a one-step guide makes a new player upgrade the first talent.
#pragma once

#include "engine/base/Geometry.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/widgets/MyTableView.h"

namespace eng {
class MenuItem;
class Sprite;
}  // namespace eng
class CCoachInfo;
class CTalentInfo;
class LearnListener;

class LearnTalentLayer : public BaseLayer, public MyTableViewDelegate, public MyTableViewDataSource {
public:
    // Tags of the dialog's background and of a cell's pieces.
    enum {
        kTagBackground = 2000,
        kTagRowBack = 2001,
        kTagIcon = 2002,
        kTagName = 2003,
        kTagStars = 2004,
        kTagEffect = 2005,
        kTagGoldIcon = 2006,
        kTagGoldBoard = 2007,
        kTagPrice = 2008,
        kTagLevel = 2009,
        kTagUpgrade = 2010,
        kTagLock = 2011,
        kTagGuide = 2012,
    };
    // What a cell's right side shows.
    enum CellState { kCellFull = 0, kCellLocked = 1, kCellUpgradable = 2 };
    static constexpr int kTutorialGold = 400;
    static constexpr int kTriggerTalent = 8;

    // Neither the coach nor the listener is retained: the coach screen owns both and outlives the dialog.
    static LearnTalentLayer* create(CCoachInfo* coach, LearnListener* listener);
    LearnTalentLayer(CCoachInfo* coach, LearnListener* listener) : m_pListener(listener), m_pCoach(coach) {}
    ~LearnTalentLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    // The right side of a cell for a talent and the user's level.
    static CellState cellState(const CTalentInfo* talent, int userLevel);
    // The guide's condition: bit 8 unset, LevelID > 1 and Gold >= 400.
    static bool tutorialDue();

    void load(float dt);
    void bindCell(int index, MyTableViewCell* cell, CTalentInfo* talent);

    // The table's source and delegate.
    eng::Size tableCellSizeForIndex(MyTableView* table, unsigned int index) override;
    MyTableViewCell* tableCellAtIndex(MyTableView* table, unsigned int index) override;
    unsigned int numberOfCellsInTableView(MyTableView* table) override;
    void tableCellTouched(MyTableView*, MyTableViewCell*) override {}

    void onClose(eng::Ref* sender);
    void onUpgradeTalent(eng::Ref* sender, unsigned int event);
    void onOpenShop(eng::Ref* sender, unsigned int how);
    void onGuide_0(eng::Ref* sender, unsigned int how);
    void upgradeTalentCallback(eng::Ref* object);

    // State for tests.
    MyTableView* getTable() const { return m_pTable; }
    int getTalentCount() const { return m_nTalentCount; }
    int getUpgradeIndex() const { return m_nUpgradeIndex; }
    eng::Sprite* getGuidePicture() const { return m_pGuidePicture; }
    int getGuideRow() const { return m_nGuideRow; }
    CCoachInfo* getCoach() const { return m_pCoach; }
    eng::MenuItem* getCloseButton() const { return m_pCloseBtn; }
    eng::Size getTableSize() const { return eng::Size(m_fTableWidth, m_fTableHeight); }
    eng::Size getCellSize() const { return eng::Size(m_fCellWidth, m_fCellHeight); }

    using BaseLayer::init;

protected:
    // The row of the coach's talent with that TalentSort; -1 when none has it.
    int rowOfSort(int talentSort) const;
    // The gold check, then the request under the waiting overlay.
    void upgradeRow(int row);
    void fillCell(MyTableViewCell* cell, CTalentInfo* talent, bool fresh);

    LearnListener* m_pListener;
    CCoachInfo* m_pCoach;
    MyTableView* m_pTable = nullptr;
    eng::MenuItem* m_pCloseBtn = nullptr;
    int m_nTalentCount = 0;
    int m_nUpgradeIndex = -1;
    float m_fCellWidth = 0, m_fCellHeight = 0;
    float m_fTableWidth = 0, m_fTableHeight = 0;
    eng::Sprite* m_pGuidePicture = nullptr;  // retained
    int m_nGuideRow = -1;
};
