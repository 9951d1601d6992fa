// A skill card as a tab: its picture by skill id (lit with uses left, dimmed without), a badge with the
// uses left, and the shared light while it is the chosen one.
#pragma once

#include "game/modes/tz/core/TZRecords.h"
#include "game/ui/CTab.h"

namespace eng {
class LabelTTF;
class Sprite;
}  // namespace eng

namespace GameTZ {

class CTabSkill : public CTab {
public:
    enum { kTagBadge = 3000, kTagCount = 3001 };
    static constexpr float kLightMargin = 36;

    // The room's tab with the player's upgrade state; press and release may be null (a plain tab).
    static CTabSkill* create(const tagSKILL_INFO* skill, eng::Ref* target, eng::SEL_MenuHandler press,
                             eng::SEL_MenuHandler release);
    // The table's tab: only the id of the base record counts, the rest of the copy is zero.
    static CTabSkill* create(const tagSKILL_BASE_INFO* skill);

    virtual bool Init(const tagSKILL_INFO& skill, eng::Ref* target, eng::SEL_MenuHandler press,
                      eng::SEL_MenuHandler release);
    // Shows n and enables the tab from one use on.
    void SetLeftCount(int n);
    // Copies the record and shows the uses left again.
    void SetSkillInfo(const tagSKILL_INFO* skill);
    int GetSkillID() const { return m_skill.SkillID; }
    int GetLeftCount() const { return m_nLeft; }
    const tagSKILL_INFO& GetSkillInfo() const { return m_skill; }
    bool IsLit() const { return m_bLit; }

    // The button's state, with the badge and the count shown only while enabled.
    void setEnabled(bool enabled) override;
    // The chosen tab carries the light.
    void setSelected(bool selected) override;

    using CTab::Init;

private:
    tagSKILL_INFO m_skill{};
    int m_nLeft = 0;
    bool m_bLit = false;
    eng::Sprite* m_pBadge = nullptr;
    eng::LabelTTF* m_pCount = nullptr;
};

}  // namespace GameTZ
