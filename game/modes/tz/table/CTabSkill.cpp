// The skill tab.
#include "game/modes/tz/table/CTabSkill.h"

#include <cstdio>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/table/effects/CNodeParam.h"

namespace GameTZ {

namespace {

// Turns a skill into a menu item with a lit picture when enabled and a dimmed one when disabled.
// Both create calls end in Init, which leaves the tab at 0 uses and therefore disabled until
// SetLeftCount brings a number. The enabled state follows the uses left, and the badge and count
// are shown or hidden with it.
std::string skillFrame(int id, bool lit) {
    char name[32];
    std::snprintf(name, sizeof name, lit ? "g_tz_skill_%de.png" : "g_tz_skill_%dd.png", id);
    return name;
}

}  // namespace

CTabSkill* CTabSkill::create(const tagSKILL_INFO* skill, eng::Ref* target, eng::SEL_MenuHandler press,
                             eng::SEL_MenuHandler release) {
    if (!skill) return nullptr;
    CTabSkill* tab = new CTabSkill();
    if (!tab->Init(*skill, target, press, release)) {
        delete tab;
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

CTabSkill* CTabSkill::create(const tagSKILL_BASE_INFO* skill) {
    if (!skill) return nullptr;
    tagSKILL_INFO info{};
    info.SkillID = skill->SkillID;
    return create(&info, nullptr, nullptr, nullptr);
}

bool CTabSkill::Init(const tagSKILL_INFO& skill, eng::Ref* target, eng::SEL_MenuHandler press,
                     eng::SEL_MenuHandler release) {
    m_skill = skill;
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameNameOrEmpty(skillFrame(skill.SkillID, true));
    eng::Sprite* disabled = eng::Sprite::createWithSpriteFrameNameOrEmpty(skillFrame(skill.SkillID, false));
    if (!MyMenuItemSprite::init(normal, nullptr, disabled, target, press, release)) return false;
    // The badge is placed from the item's size, so this has to follow the base init that takes the
    // pictures.
    const eng::Size size = getContentSize();
    m_pBadge = eng::Sprite::createWithSpriteFrameNameOrEmpty("all_tipe.png");
    m_pBadge->setPosition(eng::Point(size.width - 30, size.height - 20));
    addChild(m_pBadge, 1, kTagBadge);
    m_pCount = eng::LabelTTF::create("0", "Arial", 32);
    m_pCount->setPosition(m_pBadge->getPosition() + eng::Point(0, 5));
    addChild(m_pCount, 1, kTagCount);
    // Must come after the count label is made, since SetLeftCount writes to it without a check.
    SetLeftCount(0);
    return true;
}

void CTabSkill::SetLeftCount(int n) {
    m_nLeft = n;
    m_pCount->setString(std::to_string(n));
    setEnabled(n >= 1);
}

void CTabSkill::SetSkillInfo(const tagSKILL_INFO* skill) {
    if (!skill) return;
    m_skill = *skill;
    // The uses left are the tab's own number and are not taken from the new record.
    SetLeftCount(m_nLeft);
}

void CTabSkill::setEnabled(bool enabled) {
    MyMenuItemSprite::setEnabled(enabled);
    // Both pointers are null until Init makes the children, so a call before that changes only the
    // button.
    if (m_pBadge) m_pBadge->setVisible(enabled);
    if (m_pCount) m_pCount->setVisible(enabled);
}

// Only the light around the card changes here; the button's own selected state is not touched.
void CTabSkill::setSelected(bool selected) {
    m_bLit = selected;
    CNodeParam::SetNodeLight(selected, this, eng::Size(kLightMargin, kLightMargin));
}

}  // namespace GameTZ
