// The legacy coach sprites.
#include "game/legacy/widgets/CbCoachSprites.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/Charset.h"
#include "game/platform/StringUtils.h"
#include "game/session/Coach.h"

namespace {

// Draws the chosen coach in two forms, a figure of texts and talent icons and a framed portrait
// button, plus the small talent icon that the figure repeats in a row. The create methods share
// one template that allocates the sprite, runs init and returns an autoreleased object or null.
// Both coach views keep their own copy of the record; setCoachInfo stores the new copy first and
// then redraws from it. The figure redraws in fill, while the button rebinds the portrait and fits
// it to the quality frame, so that frame must have its size before the portrait is measured.
template <typename T, typename Arg>
T* Made(Arg arg) {
    T* sprite = new T();
    if (!sprite->init(arg)) {
        // A sprite whose init failed has not been autoreleased yet, so it is deleted directly and
        // the caller sees null.
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

eng::LabelTTF* LeftLabel(eng::Node* parent, float size, const eng::Color3B& colour, float x, float y) {
    eng::LabelTTF* label = eng::LabelTTF::create("", "Arial", size);
    if (!label) return nullptr;
    label->setColor(colour);
    // With this anchor x is where the text starts and y is its middle line, so a longer text grows
    // to the right and stays level with the picture beside it.
    label->setAnchorPoint(eng::Point(0, 0.5f));
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

void LeftPicture(eng::Node* parent, const char* frame, float x, float y) {
    eng::Sprite* picture = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    picture->setAnchorPoint(eng::Point(0, 0.5f));
    picture->setPosition(x, y);
    parent->addChild(picture);
}

}  // namespace

// The talent icon.

CbCoachTalentSprite* CbCoachTalentSprite::create(int talentId) {
    return Made<CbCoachTalentSprite>(talentId);
}

bool CbCoachTalentSprite::init(int talentId) {
    if (!eng::Sprite::init()) return false;
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_talent_frame_game.png");
    frame->setAnchorPoint(eng::Point(0, 0));
    frame->setPosition(0, 0);
    addChild(frame, 0);
    eng::Sprite* picture =
        eng::Sprite::createWithSpriteFrameNameOrEmpty(eng::boundedFormat("coach_talent_%d.jpg", talentId));
    picture->setAnchorPoint(eng::Point(0, 0));
    picture->setPosition(10, 10);
    addChild(picture, 1);
    // The icon takes the size of the frame, not of the picture inside it; fill spaces the talent
    // row by this width.
    setContentSize(frame->getContentSize());
    return true;
}

// The coach figure.

CbCoachSprite* CbCoachSprite::create(tagCOACH_INFO* coach) {
    return Made<CbCoachSprite>(coach);
}

bool CbCoachSprite::init(tagCOACH_INFO* coach) {
    if (!eng::Sprite::init()) return false;
    const eng::Color3B yellow(244, 245, 5), white(255, 255, 255);
    m_pName = LeftLabel(this, 32, yellow, 0, 200);
    LeftPicture(this, "g_room_title7.png", 0, 150);
    m_pRpRecover = LeftLabel(this, 30, white, 80, 152);
    LeftPicture(this, "g_room_title6.png", 0, 100);
    m_pRpDouble = LeftLabel(this, 30, white, 80, 103);
    // The labels are tested once, here, which lets fill use the three pointers without a check. A
    // false result makes Made delete the half-built sprite.
    if (!m_pName || !m_pRpRecover || !m_pRpDouble) return false;
    m_bCoach = coach != nullptr;
    if (coach) m_Coach = *coach;
    fill();
    setContentSize(eng::Size(kWidth, kHeight));
    return true;
}

void CbCoachSprite::setCoachInfo(tagCOACH_INFO* coach) {
    // The id is compared only while a coach is shown; otherwise a coach with id 0 would match the
    // zeroed record left by a null and never be drawn.
    if (coach && m_bCoach && coach->CoachID == m_Coach.CoachID) return;
    m_bCoach = coach != nullptr;
    m_Coach = coach ? *coach : tagCOACH_INFO{};
    fill();
}

void CbCoachSprite::fill() {
    // Clears every slot, not just those the new coach fills, since the previous coach may have had
    // more talents.
    for (int i = 0; i < kTalentSlots; ++i) removeChildByTag(kTagTalent0 + i, true);
    if (!m_bCoach) {
        m_pName->setString("");
        m_pRpRecover->setString("");
        m_pRpDouble->setString("");
        return;
    }
    // The size passed is that of the whole name field, not the length of the text in it.
    m_pName->setString(Charset::convertText(1, m_Coach.CoachName, sizeof m_Coach.CoachName));
    m_pRpRecover->setString(
        eng::boundedFormat(StringUtils::getStringByKey("Coach_RpRecover"), m_Coach.RpRecover));
    // The localized text is itself the format, so its placeholders must take the value first and
    // then a string, the percent sign.
    m_pRpDouble->setString(
        eng::boundedFormat(StringUtils::getStringByKey("Coach_RpDouble"), m_Coach.RpDouble, "%"));
    for (int i = 0; i < kTalentSlots; ++i) {
        const int id = m_Coach.Talents[i].TalentID;
        // The first zero id ends the list, so talents stored after an empty slot are not shown.
        if (id == 0) break;
        CbCoachTalentSprite* icon = CbCoachTalentSprite::create(id);
        if (!icon) continue;
        icon->setAnchorPoint(eng::Point(0, 0));
        icon->setScale(kTalentScale);
        // The content size is unscaled, so the scale is applied by hand. For an icon 100 wide the
        // step is 100 * 0.7 + 2 = 72, which puts slot 2 at x = 144. An icon that could not be made
        // leaves its place empty, because the position follows the slot.
        icon->setPosition((icon->getContentSize().width * kTalentScale + kTalentGap) * i, 0);
        addChild(icon, 1, kTagTalent0 + i);
    }
}

// The coach button.

CbCoachBtnSprite* CbCoachBtnSprite::create(tagCOACH_INFO* coach) {
    return Made<CbCoachBtnSprite>(coach);
}

bool CbCoachBtnSprite::init(tagCOACH_INFO* coach) {
    if (!eng::Sprite::init()) return false;
    m_bCoach = coach != nullptr;
    if (coach) m_Coach = *coach;
    // No coach counts as quality 0, which picks the frame coachquality_0.png.
    const int quality = coach ? coach->Quality : 0;
    m_pQuality = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty(
        eng::boundedFormat("coachquality_%d.png", quality));
    m_pQuality->setAnchorPoint(eng::Point(0, 0));
    m_pQuality->setPreferredSize(eng::Size(kWidth, kHeight));
    // The depths put the portrait (1) behind the name plate (2), and both behind the quality frame
    // (3).
    addChild(m_pQuality, 3);

    eng::Sprite* plate = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_room_set_coach.png");
    plate->setAnchorPoint(eng::Point(0.5f, 0));
    plate->setPosition(kWidth / 2, 5);
    plate->setScale(kPlateScale);
    addChild(plate, 2);

    m_pHead = eng::Sprite::create();
    if (!m_pHead) return false;
    m_pHead->setAnchorPoint(eng::Point(0, 0));
    m_pHead->setPosition(8.5f, plate->getContentSize().height + 3);
    m_pHead->setScale(kHeadScale);
    addChild(m_pHead, 1);
    if (coach) {
        bindHead();
        if (coach->Rare == kRare) showRare(eng::Size(kWidth, kHeight));
    } else {
        eng::Sprite* none = eng::Sprite::createWithSpriteFrameNameOrEmpty("coachhead_0.jpg");
        none->setAnchorPoint(eng::Point(0, 0));
        m_pHead->addChild(none);
        m_pHead->setContentSize(none->getContentSize());
        fitHead();
    }
    setContentSize(eng::Size(kWidth, kHeight));
    return true;
}

void CbCoachBtnSprite::setCoachInfo(tagCOACH_INFO* coach) {
    if (!coach) return;
    m_bCoach = true;
    m_Coach = *coach;
    // When the cache has no frame for this quality, the previous picture stays and the rest of the
    // update still runs.
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->spriteFrameByName(
            eng::boundedFormat("coachquality_%d.png", coach->Quality)))
        m_pQuality->setSpriteFrame(frame);
    // Must come before bindHead, because fitHead computes the portrait's scale from this frame's
    // size.
    m_pQuality->setPreferredSize(eng::Size(kSetWidth, kSetHeight));
    // Drops the placeholder portrait that init hangs under the holder when there is no coach.
    m_pHead->removeAllChildrenWithCleanup(true);
    bindHead();
    if (coach->Rare == kRare)
        showRare(eng::Size(kSetWidth, kSetHeight));
    else if (m_pRare)
        m_pRare->setVisible(false);
}

// The binding comes first, since fitHead reads the holder's content size.
void CbCoachBtnSprite::bindHead() {
    Coach::instance()->bindCoachAvatar(m_Coach.AvatarID, m_pHead);
    fitHead();
}

void CbCoachBtnSprite::fitHead() {
    // A portrait larger than the frame's window is scaled down into it (it never grows past 1.55).
    const eng::Size head = m_pHead->getContentSize();
    const eng::Size frame = m_pQuality->getContentSize();
    float scale = kHeadScale;
    // The left margin is kept on the right as well. In a frame 185 wide with the holder at x =
    // 8.5, a portrait 120 wide gets (185 - 17) / 120 = 1.4, below the 1.55 limit. A side of zero
    // sets no limit, which also avoids dividing by it.
    if (head.width > 0) scale = std::min(scale, (frame.width - 2 * m_pHead->getPositionX()) / head.width);
    if (head.height > 0)
        scale =
            std::min(scale, (frame.height - m_pHead->getPositionY() - m_pHead->getPositionX()) / head.height);
    m_pHead->setScale(scale);
}

void CbCoachBtnSprite::showRare(const eng::Size& size) {
    // Made on the first rare coach and kept afterwards; setCoachInfo hides it for an ordinary
    // coach instead of removing it.
    if (!m_pRare) {
        m_pRare = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty("coachquality_xiyou.png");
        m_pRare->setAnchorPoint(eng::Point(0, 0));
        m_pRare->setPreferredSize(size);
        addChild(m_pRare, 3);
    }
    m_pRare->setVisible(true);
}
