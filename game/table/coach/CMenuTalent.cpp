// The talent button.
#include "game/table/coach/CMenuTalent.h"

#include "engine/actions/Action.h"
#include "engine/base/Format.h"
#include "engine/resources/Animation.h"
#include "engine/scene/Sprite.h"
#include "game/session/CCoachInfo.h"

// Builds a menu button for a talent out of two layers: a picture made from the frame and icon, and
// an optional flashing light hung on the button itself. The talent is held as a retained copy.
// create stores that copy before init, because init draws through makePicture, which reads it;
// SetTalentInfo repeats the same two steps on a living button. The flash has no flag of its own:
// the child under kTagFlash is the state, and the flash methods look it up by tag.
CMenuTalent* CMenuTalent::create(const CTalentInfo* talent, eng::Ref* target, eng::SEL_MenuHandler down,
                                 eng::SEL_MenuHandler up) {
    CMenuTalent* item = new CMenuTalent();
    item->keepCopy(talent);
    if (!item->init(target, down, up)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

CMenuTalent::~CMenuTalent() {
    if (m_pTalent) m_pTalent->release();
}

// The new copy is made and retained before the old one is released, so a caller may pass the
// button's own GetTalentInfo().
void CMenuTalent::keepCopy(const CTalentInfo* talent) {
    CTalentInfo* copy = CTalentInfo::create(talent);
    copy->retain();
    if (m_pTalent) m_pTalent->release();
    m_pTalent = copy;
}

eng::Node* CMenuTalent::makePicture() const {
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_talent_frame_game.png");
    frame->setCascadeColorEnabled(true);
    if (m_pTalent && m_pTalent->ID > 0) {
        eng::Sprite* icon = eng::Sprite::createWithSpriteFrameNameOrEmpty(
            eng::boundedFormat("coach_talent_%d.jpg", m_pTalent->ID));
        // The icon is the frame's child, so half the frame's size is its centre.
        icon->setPosition(frame->getContentSize().width / 2, frame->getContentSize().height / 2);
        frame->addChild(icon, 0, kTagIcon);
    }
    return frame;
}

bool CMenuTalent::init(eng::Ref* target, eng::SEL_MenuHandler down, eng::SEL_MenuHandler up) {
    return MyMenuItemSprite::init(makePicture(), nullptr, nullptr, target, down, up);
}

void CMenuTalent::SetTalentInfo(const CTalentInfo* talent) {
    keepCopy(talent);
    setNormalImage(makePicture());
}

void CMenuTalent::HoldFlashStill() {
    auto* light = dynamic_cast<eng::Sprite*>(getChildByTag(kTagFlash));
    if (!light) return;
    // The loop has to stop first, or its next step would replace the picture set below.
    light->stopAllActions();
    light->setDisplayFrameWithName("talent_flash_0.png");
}

void CMenuTalent::SetTalentFlash(bool flash) {
    if (!flash) {
        removeChildByTag(kTagFlash);
        return;
    }
    // A light that is already there keeps its running animation; a second one would double the
    // child under this tag.
    if (getChildByTag(kTagFlash)) return;
    eng::Sprite* light = eng::Sprite::createWithSpriteFrameNameOrEmpty("talent_flash_0.png");
    light->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(light, 0, kTagFlash);
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    cache->addAnimationsWithFile("talent_flash_ani.plist");
    if (eng::Animation* animation = cache->animationByName("talent_flash_ani"))
        light->runAction(eng::RepeatForever::create(eng::Animate::create(animation)));
}
