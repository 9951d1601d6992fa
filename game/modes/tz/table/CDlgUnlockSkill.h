// The room's skill upgrade dialog: the user's level and gold, one tab per skill with its price, the level
// it needs or "fully upgraded", and its upgrade button; a pressed tab shows its tip.
#pragma once

#include "game/modes/tz/core/TZRecords.h"
#include "game/ui/CDlgBaseDialog.h"

namespace GameTZ {

class CRoomDataEx;
class CTabSkill;

// What the dialog asks of the room.
class CDlgUnlockSkillListener {
public:
    virtual ~CDlgUnlockSkillListener() = default;
    // Sends the upgrade of a skill; true when it went out.
    virtual bool GR_UnlockSkill(int skillId) = 0;
};

class CDlgUnlockSkill : public CDlgBaseDialog {
public:
    enum {
        kTagLevel = 3000,
        kTagGold = 3001,
        kTagTip = 3002,
        kTagTab0 = 3003,        // + i
        kTagSplit0 = 3014,      // + i, between tabs i and i + 1
        kTagNeedLabel0 = 3025,  // + i
        kTagCost0 = 3036,       // + i
        kTagLevelUp0 = 3047,    // + i
    };
    // The upgrade button of tab i and the tab itself, named once.
    static constexpr int kButtonToTab = kTagLevelUp0 - kTagTab0;
    static constexpr float kViewHeight = 454;

    static CDlgUnlockSkill* create();
    bool init() override;
    // room and listener are not owned and outlive the dialog.
    void SetRoom(CRoomDataEx* room, CDlgUnlockSkillListener* listener);
    // The skills with their upgrade states (the room asks the list again after every upgrade).
    void SetSkillInfo(const tagSKILL_INFO* skills, int n);
    void OnBtnSkillDown(eng::Ref* tab);
    void OnBtnSkillUp(eng::Ref* tab);
    void OnBtnLevelUp(eng::Ref* button);

    CTabSkill* GetTab(int i);
    CTabSkill* GetPending() const { return m_pPending; }

    using CDlgBaseDialog::init;

private:
    CRoomDataEx* m_pRoom = nullptr;
    CDlgUnlockSkillListener* m_pListener = nullptr;
    CTabSkill* m_pPending = nullptr;
};

}  // namespace GameTZ
