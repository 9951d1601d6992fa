// The skill choice at the table after the bidding: one tab per skill card of the room with the uses left,
// the hint, and the use and skip buttons. Skills 1 and 5 act on exactly one selected card of the hand.
#pragma once

#include <string>

#include "game/modes/tz/core/TZRecords.h"
#include "game/ui/CMenuLayer.h"

class CCardManager;
class CTabManager;

namespace eng {
class LabelTTF;
}

namespace GameTZ {

class CRoomDataEx;
class CTabSkill;

// What the dialog asks of its table.
class CDlgUseSkillListener {
public:
    virtual ~CDlgUseSkillListener() = default;
    // The choice made: a skill id, or 0 to play without one.
    virtual void GR_UseSkill(int skillId) = 0;
    // The light on the own hand while the chosen skill acts on it.
    virtual void ShowCardLight(int view, bool on) = 0;
    // The table dims behind the dialog while it is open.
    virtual void DimTable(bool dim) = 0;
};

class CDlgUseSkill : public CMenuLayer {
public:
    enum { kTagTabs = 3000, kTagSkip = 3001, kTagUse = 3002 };
    static constexpr float kHeight = 360, kWidth = 960;
    static constexpr float kTabStep = 160, kTabFirst = -320, kTabScale = 0.7f;
    static constexpr int kMaxTabs = kSkillCount;
    static constexpr const char* kHint = "请选择一张技能卡使用, 或者跳过继续直接游戏";

    // room, cards and table are not owned and outlive the dialog (the table holds all three).
    static CDlgUseSkill* create(CRoomDataEx* room, CCardManager* cards, CDlgUseSkillListener* table);
    bool init(CRoomDataEx* room, CCardManager* cards, CDlgUseSkillListener* table);

    // The skill phase opens for the own record: a tab per skill base of the room (made once), each with
    // its uses left; the hand cannot be touched until a skill that acts on a card is chosen.
    void SetSkillIDs(const tagPLAYER_INFO* player);
    void ShowDlg(bool show);
    bool IsShown() const { return m_bShown; }
    // No tab chosen, the hint, both buttons disabled.
    void Reset();
    // The server took the skill: its tab shows one use less.
    void UseSkill(int id);
    // The tab's place in the parent's space; the zero point when no tab has the id.
    eng::Point GetTabPos(int id);
    // A skill with the cards selected: skills 1 and 5 need exactly one card, any other none.
    static bool ValidateUseSkill(int id, const int* cards, int n);
    // Skip always; use when a tab is chosen and its cards are right.
    void BTN_EnableButtons();
    void OnTabSelect(eng::Ref* tab);
    void OnBtnOK(eng::Ref* sender);
    void OnBtnCancel(eng::Ref* sender);

    CTabManager* GetTabs() const { return m_pTabs; }
    CTabSkill* GetTab(int id) const;
    CTabSkill* GetSelectedTab() const;
    eng::MenuItem* GetUseButton() { return MenuItem(kTagUse); }
    eng::MenuItem* GetSkipButton() { return MenuItem(kTagSkip); }
    std::string GetHint() const;

    using CMenuLayer::init;

private:
    CRoomDataEx* m_pRoom = nullptr;
    CCardManager* m_pCards = nullptr;
    CDlgUseSkillListener* m_pTable = nullptr;
    CTabManager* m_pTabs = nullptr;
    eng::LabelTTF* m_pHint = nullptr;
    bool m_bShown = false;
};

}  // namespace GameTZ
