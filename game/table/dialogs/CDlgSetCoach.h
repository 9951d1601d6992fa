// The coach choice dialog opened from a room: a grid of the user's coach slots, a panel describing
// the selected coach with tips on press, and buttons to keep the choice or keep it and start.
#pragma once

#include "game/rules/CoachInfo.h"
#include "game/session/SessionTypes.h"
#include "game/table/dialogs/CDlgSetCoachListener.h"
#include "game/ui/CDlgBaseRank.h"

class CCoachItem;
class CMenuLayer;

class CDlgSetCoach : public CDlgBaseRank {
public:
    enum {
        kTagStart = 2001,
        kTagCoach = 2002,
        kTagName = 2003,
        kTagQualityTitle = 2004,
        kTagQuality = 2005,
        kTagRecover = 2006,
        kTagRecoverBonus = 2007,
        kTagDouble = 2008,
        kTagDoubleBonus = 2009,
        kTagTalent0 = 2010,  // .. 2016
        kTagCoachTip = 2025,
        kTagTalentTip = 2026,
        kTagCell0 = 2128,  // + slot, in the grid
    };
    static constexpr int kColumns = 6;
    static constexpr int kTalents = 7;
    // Slots laid out at the most: the counts come from the server.
    static constexpr int kMaxCells = 120;
    static constexpr float kToastSeconds = 2.0f;

    // Null when the dialog cannot be built; the listener is not owned and may be null.
    static CDlgSetCoach* create(CDlgSetCoachListener* listener, enGAME_TYPE type);
    ~CDlgSetCoach() override;

    void setTouchPriority(int priority) override;
    // No game type, no selection.
    void Reset() override;
    virtual bool init(enGAME_TYPE type);

    // The first `open` cells are open, the rest up to `total` locked; existing cells stay as they are.
    void SetGrid(int open, int total);
    // Record i goes to cell i; records without a cell are ignored.
    void SetCoachInfos(tagCOACH_INFO* coaches, int n);
    // Selects the cell holding that coach; an id no cell holds changes nothing.
    void SetCurCoachID(int id);
    // A copy of the selected coach's record, all zero when there is none.
    tagCOACH_INFO GetCurCoachInfo();
    void BTN_EnableStartBtn(bool enable);
    void ResetCurCoach();
    void UpdateCurCoach();

    void OnBtnCoachSelect(eng::Ref* sender);
    void OnBtnStart(eng::Ref* sender);
    void OnBtnSave(eng::Ref* sender);
    void OnBtnCoachDown(eng::Ref* sender);
    void OnBtnCoachUp(eng::Ref* sender);
    void OnBtnTalentDown(eng::Ref* sender);
    void OnBtnTalentUp(eng::Ref* sender);

    enGAME_TYPE GetGameType() const { return m_eType; }
    int GetSelectedSlot() const { return m_nSelected; }
    CMenuLayer* GetGrid() const { return m_pGrid; }
    CCoachItem* GetCell(int slot) const;

    using CDlgBaseRank::init;

protected:
    explicit CDlgSetCoach(CDlgSetCoachListener* listener);
    // Save and start share all but the listener's call.
    void Choose(eng::Ref* sender, bool start);
    float ItemSize();

    enGAME_TYPE m_eType = GAME_TYPE_NONE;
    int m_nSelected = -1;
    CDlgSetCoachListener* m_pListener;
    CMenuLayer* m_pGrid = nullptr;
    float m_fLeft = 0, m_fBottom = 0;  // the dialog frame's edges
};
