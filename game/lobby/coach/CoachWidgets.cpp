// The coach screen's portraits, the add-coach cell and the talent icon.
#include "game/lobby/coach/CoachWidgets.h"

#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/session/CCoachInfo.h"
#include "game/table/coach/CoachPortrait.h"

// ---- MenuCoach ----

MenuCoach* MenuCoach::createEx(CCoachInfo* coach, eng::Ref* target, eng::SEL_MenuHandler selector) {
    auto* item = new MenuCoach();
    // Set before init, which takes no coach and reads this member to draw the portrait.
    item->m_pCoach = coach;
    if (!item->init(target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuCoach::init(eng::Ref* target, eng::SEL_MenuHandler selector) {
    // The button's normal image is an empty node that the portrait is drawn into. The selection
    // frame is later added to the same node through getNormalImage().
    eng::Node* portrait = eng::Node::create();
    if (!portrait || !initWithNormalSprite(portrait, nullptr, nullptr, target, selector)) return false;
    coachportrait::Parts parts;
    if (m_pCoach)
        parts = coachportrait::draw(portrait, m_pCoach->AvatarID, m_pCoach->Quality, m_pCoach->Rare,
                                    m_pCoach->GameFlag);
    else
        parts = coachportrait::draw(portrait, 0, 0, 0, 0);
    m_pAvatar = parts.avatar;
    m_pQualityFrame = parts.quality;
    m_pRareFrame = parts.rare;
    // Taken after drawing, because the node was still empty when initWithNormalSprite received it.
    setContentSize(portrait->getContentSize());
    return true;
}

// A null coach clears the pointer but leaves the last quality frame on screen.
void MenuCoach::setCoachInfo(CCoachInfo* coach) {
    m_pCoach = coach;
    if (coach) coachportrait::setQuality(m_pQualityFrame, coach->Quality);
}

// Repeated calls are harmless: a frame already shown is not added twice, and hiding without one
// does nothing. The pointer is cleared on removal so that the next show builds a new frame.
void MenuCoach::showSelectFrame(bool show) {
    if (!show) {
        if (m_pSelectFrame) m_pSelectFrame->removeFromParentAndCleanup(true);
        m_pSelectFrame = nullptr;
        return;
    }
    if (m_pSelectFrame || !getNormalImage()) return;
    m_pSelectFrame = coachportrait::selectFrame();
    if (m_pSelectFrame) getNormalImage()->addChild(m_pSelectFrame, 0);
}

void MenuCoach::setSelect(bool select) {
    m_bSelect = select;
    showSelectFrame(select);
}

// A press shows the frame without touching m_bSelect, so unselected() can tell a passing press
// from a lasting selection made by setSelect.
void MenuCoach::selected() {
    eng::MenuItemSprite::selected();
    showSelectFrame(true);
}

void MenuCoach::unselected() {
    eng::MenuItemSprite::unselected();
    if (!m_bSelect) showSelectFrame(false);
}

void MenuCoach::setEnabled(bool enabled) {
    eng::MenuItemSprite::setEnabled(enabled);
    coachportrait::tint(m_pAvatar, enabled);
    // This class's own record of the state, which isCoachEnabled() returns.
    m_bEnabled = enabled;
}

// ---- CoachItem ----

CoachItem* CoachItem::create(CCoachInfo* coach, bool framed) {
    auto* item = new CoachItem();
    if (!item->init(coach, framed)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CoachItem::init(CCoachInfo* coach, bool framed) {
    if (!eng::Sprite::init()) return false;
    m_pCoach = coach;
    // Drawn straight into this sprite, with no button image between. A null coach draws the
    // portrait with all values 0, as in MenuCoach.
    const coachportrait::Parts parts =
        coach ? coachportrait::draw(this, coach->AvatarID, coach->Quality, coach->Rare, coach->GameFlag)
              : coachportrait::draw(this, 0, 0, 0, 0);
    m_pAvatar = parts.avatar;
    m_pQualityFrame = parts.quality;
    m_pRareFrame = parts.rare;
    // The frame is decided here once; unlike MenuCoach, no method of this class shows or hides it
    // later.
    if (framed) {
        m_pSelectFrame = coachportrait::selectFrame();
        if (m_pSelectFrame) addChild(m_pSelectFrame, 0);
    }
    return true;
}

void CoachItem::setCoachInfo(CCoachInfo* coach) {
    m_pCoach = coach;
    if (coach) coachportrait::setQuality(m_pQualityFrame, coach->Quality);
}

// ---- CoachAdd ----

CoachAdd* CoachAdd::create(int kind) {
    auto* cell = new CoachAdd();
    if (!cell->init(kind)) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

bool CoachAdd::init(int kind) {
    if (!eng::Sprite::init()) return false;
    // The two kinds have the same numbers as the ExtraCell values 1 and 2. A 0 (kNoExtraCell)
    // would also become an add cell, so the caller has to leave the cell out itself.
    m_nKind = kind == kIncreaseCapacity ? kIncreaseCapacity : kAddCoach;
    if (eng::Scale9Sprite* frame =
            eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("coachquality_0.png")) {
        frame->setContentSize(eng::Size(coachportrait::kFrameSize, coachportrait::kFrameSize));
        frame->setAnchorPoint(eng::Point(0, 0));
        frame->setPosition(eng::Point(coachportrait::kFrameInset, coachportrait::kFrameInset));
        addChild(frame, 2);
    }
    m_pPicture = eng::Sprite::createWithSpriteFrameNameOrEmpty(
        m_nKind == kIncreaseCapacity ? "coach_addapacity.png" : "coach_addcoach.png");
    // Half the spare width centres the picture across the cell, and the height reuses it less 2: a
    // picture 50 narrower than kSize sits at (25, 23).
    const float x = (coachportrait::kSize - m_pPicture->getContentSize().width) / 2;
    m_pPicture->setAnchorPoint(eng::Point(0, 0));
    m_pPicture->setPosition(eng::Point(x, x - 2));
    addChild(m_pPicture, 0);
    setContentSize(eng::Size(coachportrait::kSize, coachportrait::kSize));
    return true;
}

// ---- TalentInfoSprite ----

TalentInfoSprite* TalentInfoSprite::create(CTalentInfo* talent) {
    auto* sprite = new TalentInfoSprite();
    if (!sprite->init(talent)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

bool TalentInfoSprite::init(CTalentInfo* talent) {
    if (!eng::Sprite::init()) return false;
    m_pTalent = talent;
    constexpr float kScale = 1.42f;
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_talent_frame.png");
    frame->setAnchorPoint(eng::Point(0, 0));
    // The frame starts 30 up, leaving a strip below it for the level label.
    frame->setPosition(eng::Point(0, 30));
    frame->setScale(kScale);
    addChild(frame, 1);
    m_pIcon = eng::Sprite::createWithSpriteFrameNameOrEmpty(
        talent ? eng::boundedFormat("coach_talent_%d.jpg", talent->ID)
               : std::string("coach_talent_lock.png"));
    m_pIcon->setAnchorPoint(eng::Point(0, 0));
    m_pIcon->setPosition(eng::Point(6.5f, 36));
    m_pIcon->setScale(kScale);
    addChild(m_pIcon, 2);
    // getContentSize() ignores the scale, so it is applied by hand, plus the 30-point strip: a 100
    // by 100 frame gives 142 by 172.
    const eng::Size size(frame->getContentSize().width * kScale,
                         frame->getContentSize().height * kScale + 30);
    setContentSize(size);
    // Without a talent no label is made and getLevelLabel() returns null. A NeedLevel below 1
    // shows the fully upgraded text in place of a level.
    if (talent) {
        const std::string text =
            talent->NeedLevel >= 1 ? eng::boundedFormat("lv%d", talent->NeedLevel) : std::string("已升满");
        m_pLevel = eng::LabelTTF::create(text, "Arial", 30);
        if (m_pLevel) {
            m_pLevel->setAnchorPoint(eng::Point(0.5f, 0.5f));
            m_pLevel->setPosition(eng::Point(size.width / 2, 12));
            m_pLevel->setScale(1.3f);
            addChild(m_pLevel, 2);
        }
    }
    return true;
}
