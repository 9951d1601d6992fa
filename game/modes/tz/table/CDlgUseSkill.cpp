// The skill choice at the table.
#include "game/modes/tz/table/CDlgUseSkill.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/modes/tz/table/CTabSkill.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/Charset.h"
#include "game/rules/CGameData.h"
#include "game/rules/IntRange.h"
#include "game/table/CCardManager.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/CTabManager.h"
#include "game/ui/widgets/MyMenuItemSprite.h"

namespace GameTZ {

namespace {

// Lets the player pick one skill card or skip, and passes the choice to the table as a skill id,
// with 0 for none. SetSkillIDs opens the phase: it resets the choice, fills the tabs from the
// room's skills and the player's uses, shows the dialog and locks the hand. Choosing a tab then
// updates the hint, the use button, the hand lock and the card light together. The buttons only
// report to the table; closing the dialog and lowering a count are separate calls, ShowDlg and
// UseSkill.
constexpr int kSkillThrowAway = 1;
constexpr int kSkillExchange = 5;

// Decides whether the hand is unlocked and lit for a skill. The use button is decided separately
// by ValidateSkillCards, so a change to the skills that need a card has to reach both.
bool actsOnACard(int id) {
    return id == kSkillThrowAway || id == kSkillExchange;
}

}  // namespace

CDlgUseSkill* CDlgUseSkill::create(CRoomDataEx* room, CCardManager* cards, CDlgUseSkillListener* table) {
    CDlgUseSkill* dlg = new CDlgUseSkill();
    if (!dlg->init(room, cards, table)) {
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

bool CDlgUseSkill::init(CRoomDataEx* room, CCardManager* cards, CDlgUseSkillListener* table) {
    if (!CMenuLayer::init()) return false;
    m_pRoom = room;
    m_pCards = cards;
    m_pTable = table;
    setOpacity(0);
    // The board is a picture of its own, not a frame of a sheet.
    eng::Scale9Sprite* bg = eng::Scale9Sprite::create("bg_common_tip.png");
    if (!bg) bg = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("bg_common_tip.png");
    bg->setPreferredSize(eng::Size(kWidth, kHeight));
    // Read after the preferred size is set, so the dialog takes the size of its board and the
    // positions below are measured from that.
    const eng::Size size = bg->getContentSize();
    setContentSize(size);
    bg->setAnchorPoint(eng::Point(0, 0));
    bg->setPosition(eng::Point(0, 0));
    addChild(bg, -1);
    eng::Sprite* title = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_game_use_skill_title.png");
    title->setPosition(eng::Point(size.width / 2, size.height - 35));
    addChild(title);
    m_pHint = eng::LabelTTF::create(kHint, "Arial", 24);
    m_pHint->setColor(eng::Color3B(0, 255, 30));
    m_pHint->setPosition(eng::Point(size.width / 2, 50));
    addChild(m_pHint);
    auto button = [this](const char* normal, const char* disabled, eng::SEL_MenuHandler handler, int tag,
                         const eng::Point& at) {
        MyMenuItemSprite* item = MyMenuItemSprite::create(
            eng::Sprite::createWithSpriteFrameNameOrEmpty(normal), nullptr,
            disabled ? eng::Sprite::createWithSpriteFrameNameOrEmpty(disabled) : nullptr, this, handler);
        item->setPosition(at);
        // Buttons start disabled; BTN_EnableButtons turns them on once the skill phase opens.
        item->setEnabled(false);
        AddMenuItem(item, 0, tag);
    };
    button("g_tz_game_btn_skill_cancel.png", nullptr, menu_selector(CDlgUseSkill::OnBtnCancel), kTagSkip,
           eng::Point(300, -30));
    // Placed as far from the right edge as the skip button is from the left: 300 and 660 on a
    // board 960 wide. The negative height puts both below the board's lower edge.
    button("g_tz_game_btn_skill_ok0.png", "g_tz_game_btn_skill_ok1.png", menu_selector(CDlgUseSkill::OnBtnOK),
           kTagUse, eng::Point(size.width - 300, -30));
    m_pTabs = CTabManager::create(this, callfuncO_selector(CDlgUseSkill::OnTabSelect));
    // At the origin, so tab positions can be given in the dialog's own coordinates.
    m_pTabs->setPosition(eng::Point(0, 0));
    addChild(m_pTabs, 1, kTagTabs);
    // Matches m_bShown being false at the start: ShowDlg(false) would return early on a dialog not
    // yet opened, so input has to be turned off here.
    GetMenu()->setEnabled(false);
    m_pTabs->setEnabled(false);
    return true;
}

CTabSkill* CDlgUseSkill::GetTab(int id) const {
    // Searches by skill id, not by position, and passes over tabs of another type.
    for (int i = 0; i < m_pTabs->GetTabCount(); ++i)
        if (CTabSkill* tab = dynamic_cast<CTabSkill*>(m_pTabs->GetTab(i)))
            if (tab->GetSkillID() == id) return tab;
    return nullptr;
}

CTabSkill* CDlgUseSkill::GetSelectedTab() const {
    return dynamic_cast<CTabSkill*>(m_pTabs->GetSelectTab());
}

std::string CDlgUseSkill::GetHint() const {
    return m_pHint->getString();
}

void CDlgUseSkill::Reset() {
    m_pTabs->SetSelectTab(-1);
    m_pHint->setString(kHint);
    GetSkipButton()->setEnabled(false);
    GetUseButton()->setEnabled(false);
}

void CDlgUseSkill::SetSkillIDs(const tagPLAYER_INFO* player) {
    Reset();
    const eng::Size size = getContentSize();
    const eng::Point centre(size.width / 2, size.height / 2);
    // Without a room there are no skills to add, but the dialog still opens and can be skipped.
    const int n = m_pRoom ? static_cast<int>(m_pRoom->m_SkillBases.size()) : 0;
    for (int i = 0; i < n && i < kMaxTabs; ++i) {
        const tagSKILL_BASE_INFO& base = m_pRoom->m_SkillBases[i];
        CTabSkill* tab = GetTab(base.SkillID);
        if (!tab) {
            tab = CTabSkill::create(&base);
            if (!tab) continue;
            // On a board 960 wide the centre is 480, so the first tab is at 160 and the fifth at
            // 800, in steps of 160. Later openings reuse the tab and only refresh its count.
            tab->setPosition(centre + eng::Point(i * kTabStep + kTabFirst, -5));
            m_pTabs->InsertTab(tab);
        }
        tab->setScale(kTabScale);
        tab->setVisible(true);
        tab->SetLeftCount(player ? SkillUses(*player, base.SkillID) : 0);
    }
    // Reset has just disabled both buttons; this brings skip back, while use waits for a tab.
    BTN_EnableButtons();
    ShowDlg(true);
    // Stays locked until OnTabSelect sees a skill that acts on a card.
    if (m_pCards) m_pCards->SetEnable(false);
}

void CDlgUseSkill::ShowDlg(bool show) {
    // A repeated call changes nothing, so the table isn't dimmed twice and the animation doesn't
    // restart.
    if (show == m_bShown) return;
    m_bShown = show;
    if (m_pTable) {
        m_pTable->DimTable(show);
        // Off in both directions: on opening no skill is chosen yet, and on closing the choice is
        // over.
        m_pTable->ShowCardLight(1, false);
    }
    // A closing animation ends by hiding the dialog. If it kept running after a quick reopening,
    // it would hide the dialog just shown.
    stopAllActions();
    // Input follows the new state at once, so no button reacts during the 0.37 seconds of the
    // closing animation.
    GetMenu()->setEnabled(show);
    m_pTabs->setEnabled(show);
    if (show) {
        setScale(0.3f);
        // Needed because an earlier closing left the dialog invisible.
        setVisible(true);
        runAction(
            eng::Sequence::create({eng::ScaleTo::create(0.22f, 1.06f), eng::ScaleTo::create(0.15f, 1)}));
    } else {
        setScale(1);
        runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.15f, 1.1f), eng::ScaleTo::create(0.22f, 0), eng::Hide::create()}));
    }
}

void CDlgUseSkill::UseSkill(int id) {
    // The uses left are the player record's, as the server sent them.
    if (CTabSkill* tab = GetTab(id)) tab->SetLeftCount(SaturatedAdd(tab->GetLeftCount(), -1));
}

eng::Point CDlgUseSkill::GetTabPos(int id) {
    CTabSkill* tab = GetTab(id);
    if (!tab || !getParent()) return eng::Point(0, 0);
    // The tab's position is relative to the tab manager, so the conversion starts there and not at
    // the dialog.
    return getParent()->convertToNodeSpace(m_pTabs->convertToWorldSpace(tab->getPosition()));
}

bool CDlgUseSkill::ValidateUseSkill(int id, const int* cards, int n) {
    return ValidateSkillCards(id, cards, n);
}

void CDlgUseSkill::BTN_EnableButtons() {
    GetSkipButton()->setEnabled(true);
    CTabSkill* tab = GetSelectedTab();
    bool valid = false;
    if (tab) {
        int cards[kMaxHandCards];
        // The buffer size goes along as the limit. With no card manager the count is 0, as if
        // nothing were selected.
        const int n = m_pCards ? m_pCards->getSelectCards(cards, kMaxHandCards) : 0;
        valid = ValidateUseSkill(tab->GetSkillID(), cards, n);
    }
    GetUseButton()->setEnabled(valid);
}

void CDlgUseSkill::OnTabSelect(eng::Ref* sender) {
    BTN_EnableButtons();
    CTabSkill* tab = dynamic_cast<CTabSkill*>(sender);
    if (tab) {
        // The descriptions are the server's GBK texts.
        const tagSKILL_INFO& own = tab->GetSkillInfo();
        // The tab's own description is the fallback; a room skill with the same id replaces it
        // below. The size passed is that of the whole field.
        m_pHint->setString(Charset::convertText(1, own.Description, sizeof own.Description));
        if (m_pRoom)
            for (const tagSKILL_BASE_INFO& base : m_pRoom->m_SkillBases)
                if (base.SkillID == tab->GetSkillID())
                    m_pHint->setString(Charset::convertText(1, base.Description, sizeof base.Description));
    } else {
        m_pHint->setString("");
    }
    const bool onCard = tab && actsOnACard(tab->GetSkillID());
    // Set on each change of tab, so moving from skill 1 to one that needs no card locks the hand
    // again and turns the light off.
    if (m_pCards) m_pCards->SetEnable(onCard);
    if (m_pTable) m_pTable->ShowCardLight(1, onCard);
}

void CDlgUseSkill::OnBtnOK(eng::Ref* sender) {
    // A null sender marks a call from code, which makes no press sound.
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    CTabSkill* tab = GetSelectedTab();
    if (!tab) {
        // No tab chosen counts as skipping. Null is passed on so that the sound isn't played a
        // second time.
        OnBtnCancel(nullptr);
        return;
    }
    if (m_pTable) m_pTable->GR_UseSkill(tab->GetSkillID());
}

void CDlgUseSkill::OnBtnCancel(eng::Ref* sender) {
    if (sender) AudioEngine::shareAudioEngine()->playPressEffect();
    if (m_pTable) m_pTable->GR_UseSkill(0);
}

}  // namespace GameTZ
