// The room's skill upgrade dialog.
#include "game/modes/tz/table/CDlgUnlockSkill.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/modes/tz/table/CSprSkillCost.h"
#include "game/modes/tz/table/CSprSkillTip.h"
#include "game/modes/tz/table/CTabSkill.h"
#include "game/platform/AudioEngine.h"
#include "game/platform/MobClickCppHelp.h"
#include "game/session/Global.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/NumberLabel.h"
#include "game/ui/widgets/VisibleRect.h"

namespace GameTZ {

namespace {

// Shows the skills side by side with their upgrade state and sends the upgrade the user picks.
// init builds the fixed parts with empty values, SetRoom supplies the data source and the
// listener, and SetSkillInfo then fills everything in; it can be called again for each new list. A
// pressed upgrade button only sends the request and remembers its tab in m_pPending. The effect
// plays when SetSkillInfo next runs with the new list, which ties it to the server's answer.
const eng::Color3B kPale(255, 255, 217);

}  // namespace

CDlgUnlockSkill* CDlgUnlockSkill::create() {
    CDlgUnlockSkill* dlg = new CDlgUnlockSkill();
    if (!dlg->init()) {
        // Autorelease is not yet in force at this point, so a failed dialog has to be deleted by
        // hand.
        delete dlg;
        return nullptr;
    }
    dlg->autorelease();
    return dlg;
}

bool CDlgUnlockSkill::init() {
    if (!CDlgBaseDialog::init(0, true, "g_tz_unlock_skill_title.png")) return false;
    eng::Size view = GetViewSize();
    // The height is changed before the view position is read, since the parts below are placed
    // from both.
    view.height = kViewHeight;
    SetViewSize(view);
    const eng::Point origin = GetViewPosition();
    const eng::Point topLeft = origin + eng::Point(0, view.height + 20);
    // Left empty here; SetSkillInfo finds it by its tag and writes the level.
    eng::LabelTTF* level = eng::LabelTTF::create("", "Arial", 24);
    level->setColor(kPale);
    level->setAnchorPoint(eng::Point(0, 0));
    level->setPosition(topLeft);
    addChild(level, 1, kTagLevel);
    // Reference point of the gold display: the coin sits on it, the caption ends 40 to its left,
    // and the plate and number are centred 105 to its right. As 105 is half the plate's width of
    // 210, the plate begins at the coin's centre.
    const eng::Point box = origin + eng::Point(view.width - 250, view.height + 40);
    eng::LabelTTF* goldText = eng::LabelTTF::create("当前金币:", "Arial", 24);
    goldText->setColor(kPale);
    goldText->setAnchorPoint(eng::Point(1, 0.5f));
    goldText->setPosition(box + eng::Point(-40, 0));
    addChild(goldText, 1);
    eng::Sprite* gold = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_gold.png");
    gold->setPosition(box);
    addChild(gold, 2);
    eng::Scale9Sprite* plate = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("frame_wealth_bg.png");
    plate->setPreferredSize(eng::Size(210, 44));
    // Mirrors the plate only; the number is a child of the dialog, not of the plate, and stays
    // readable.
    plate->setScaleX(-1);
    plate->setPosition(box + eng::Point(105, 0));
    addChild(plate, 1);
    if (NumberLabel* number = NumberLabel::create("number.plist", "number.pvr.ccz", "n1_")) {
        number->setPosition(box + eng::Point(105, 0));
        addChild(number, 2, kTagGold);
    }
    return true;
}

void CDlgUnlockSkill::SetRoom(CRoomDataEx* room, CDlgUnlockSkillListener* listener) {
    m_pRoom = room;
    m_pListener = listener;
}

CTabSkill* CDlgUnlockSkill::GetTab(int i) {
    // The tag ranges in the header start 11 apart, so an index above 10 would run into the next
    // range.
    return dynamic_cast<CTabSkill*>(MenuItem(kTagTab0 + i));
}

void CDlgUnlockSkill::SetSkillInfo(const tagSKILL_INFO* skills, int n) {
    const Global* g = Global::instance();
    // Without user info, level and gold both count as 0.
    const int userLevel = g->UserInfo ? g->UserInfo->LevelID : 0;
    const int gold = g->UserInfo ? g->UserInfo->Gold : 0;
    char text[64];
    std::snprintf(text, sizeof text, "当前等级:%d", userLevel);
    if (auto* level = dynamic_cast<eng::LabelTTF*>(getChildByTag(kTagLevel))) level->setString(text);
    if (auto* number = dynamic_cast<NumberLabel*>(getChildByTag(kTagGold))) number->setNumber(gold);
    // Level and gold are already updated here, so an empty list still refreshes them and leaves
    // the tabs as they are.
    if (!skills || n <= 0) return;
    const eng::Size view = GetViewSize();
    const eng::Point centre = GetViewPosition() + eng::Point(view.width / 2, view.height / 2);
    const float s = view.width / n;
    for (int i = 0; i < n && i < kSkillCount; ++i) {
        // With five skills and a view 1000 wide, s is 200 and the tabs stand at -400, -200, 0, 200
        // and 400 from the centre.
        const eng::Point at = centre + eng::Point(-2 * s + i * s, 80);
        CTabSkill* tab = GetTab(i);
        // Tabs, separators and buttons are made once and found by tag on later calls, so
        // m_pPending still points to the same tab after a refresh.
        if (!tab) {
            tab = CTabSkill::create(&skills[i], this, menu_selector(CDlgUnlockSkill::OnBtnSkillDown),
                                    menu_selector(CDlgUnlockSkill::OnBtnSkillUp));
            if (!tab) continue;
            AddMenuItem(tab, 0, kTagTab0 + i);
        }
        tab->setPosition(at);
        tab->setScale(0.9f);
        tab->SetSkillInfo(&skills[i]);
        tab->SetLeftCount(skills[i].UseCount);
        // This tab's upgrade was sent before the list came. Its picture, for skill 3
        // "g_tz_skill_3e.png", shrinks from five times its size while fading in, then removes
        // itself.
        if (tab == m_pPending) {
            MobClickCppHelp::logEvent("event:ChallengeSkillUpgrade");
            AudioEngine::shareAudioEngine()->playGameEffect("upgrade_skill", -1);
            std::snprintf(text, sizeof text, "g_tz_skill_%de.png", skills[i].SkillID);
            eng::Sprite* flash = eng::Sprite::createWithSpriteFrameNameOrEmpty(text);
            flash->setPosition(at);
            flash->setScale(5);
            flash->setOpacity(0);
            addChild(flash, 3);
            flash->runAction(eng::Sequence::create(
                {eng::Spawn::create({eng::ScaleTo::create(0.4f, 1), eng::FadeIn::create(0.4f)}),
                 eng::RemoveSelf::create()}));
        }
        if (i < n - 1 && !getChildByTag(kTagSplit0 + i)) {
            eng::Sprite* split = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_split2.png");
            // Halfway between two tabs: with s at 200, the first separator is at -300, between the
            // tabs at -400 and -200.
            split->setPosition(centre + eng::Point(s * (i - 1.5f), 0));
            addChild(split, 1, kTagSplit0 + i);
        }
        // A result of 1 shows the price and enables the button, and -2 shows the price with the
        // button disabled. For -1 the needed level appears in red; anything else reads as fully
        // upgraded.
        const int check = m_pRoom ? m_pRoom->ValidateLevelUp(&skills[i], userLevel, gold) : 0;
        // Both are removed because the state may differ from the last call, for example a needed
        // level then and a price now.
        removeChildByTag(kTagCost0 + i);
        removeChildByTag(kTagNeedLabel0 + i);
        const eng::Point under = at + eng::Point(0, -170);
        if (check == 1 || check == -2) {
            if (CSprSkillCost* cost = CSprSkillCost::create()) {
                cost->SetCost(skills[i].Price);
                cost->setPosition(under);
                addChild(cost, 1, kTagCost0 + i);
            }
        } else {
            if (check == -1) std::snprintf(text, sizeof text, "LV.%d可升级", skills[i].NeedLevel);
            eng::LabelTTF* label = eng::LabelTTF::create(check == -1 ? text : "已升满", "Arial", 26);
            if (check == -1) label->setColor(eng::Color3B(255, 0, 0));
            label->setPosition(under);
            addChild(label, 1, kTagNeedLabel0 + i);
        }
        eng::MenuItem* button = MenuItem(kTagLevelUp0 + i);
        if (!button) {
            button = MyMenuItemSprite::create(
                eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_room_btn_level_up0.png"), nullptr,
                eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_room_btn_level_up1.png"), this,
                menu_selector(CDlgUnlockSkill::OnBtnLevelUp));
            AddMenuItem(button, 0, kTagLevelUp0 + i);
        }
        button->setPosition(at + eng::Point(0, -240));
        button->setEnabled(check == 1);
    }
    // Cleared after the loop so that the next refresh doesn't repeat the effect. An empty list
    // returns earlier and keeps the mark.
    m_pPending = nullptr;
}

void CDlgUnlockSkill::OnBtnSkillDown(eng::Ref* sender) {
    CTabSkill* tab = dynamic_cast<CTabSkill*>(sender);
    if (!tab) return;
    removeChildByTag(kTagTip);
    CSprSkillTip* tip = CSprSkillTip::create(&tab->GetSkillInfo());
    if (!tip) return;
    // The tab's position is relative to its parent, so it goes through world space to reach the
    // dialog's own space.
    const eng::Point at = convertToNodeSpace(tab->getParent()->convertToWorldSpace(tab->getPosition()));
    float x = at.x - CSprSkillTip::kWidth / 2;
    const float left = convertToNodeSpace(VisibleRect::left()).x;
    const float right = convertToNodeSpace(VisibleRect::right()).x;
    // x is the tip's left edge. If the tip were 300 wide and the screen ended at 1000, a tab at
    // 950 would give 800, moved back to 700. The left edge is checked last, so it wins if the tip
    // fits neither way.
    if (x + CSprSkillTip::kWidth > right) x = right - CSprSkillTip::kWidth;
    if (x < left) x = left;
    tip->setPosition(eng::Point(x, at.y));
    addChild(tip, 10, kTagTip);
}

void CDlgUnlockSkill::OnBtnSkillUp(eng::Ref*) {
    removeChildByTag(kTagTip);
}

void CDlgUnlockSkill::OnBtnLevelUp(eng::Ref* sender) {
    eng::Node* button = dynamic_cast<eng::Node*>(sender);
    if (!button) return;
    AudioEngine::shareAudioEngine()->playPressEffect();
    // Button and tab tags differ by 44: button 3049 leads to tab 3005, both for index 2.
    CTabSkill* tab = dynamic_cast<CTabSkill*>(MenuItem(button->getTag() - kButtonToTab));
    if (!tab || !m_pListener) return;
    // Marked only if the request went out; otherwise a later refresh would show an upgrade that
    // was not sent.
    if (m_pListener->GR_UnlockSkill(tab->GetSkillID())) m_pPending = tab;
}

}  // namespace GameTZ
