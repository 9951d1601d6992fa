// The Challenge level card.
#include "game/modes/tz/room/CLevelItem.h"

#include <cstdio>
#include <string>

#include "engine/actions/Action.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"

namespace GameTZ {

namespace {

// Builds a level card that starts on its back and turns to its face once the level is open. Lock
// and game status are pushed in from outside; the card compares the new lock status with the one
// it holds to choose between a flip and an immediate change. Each picture handed to the image
// setters gets its own title, so the number survives a change of picture. Jump, mark and ring are
// found by tag, which keeps repeated calls from stacking them.
constexpr const char* kBackFrame = "g_tz_level_back.png";

std::string levelFrame(const char* format, int levelId) {
    char name[64];
    std::snprintf(name, sizeof name, format, levelId);
    return name;
}

}  // namespace

CLevelItem* CLevelItem::create(const tagLEVEL_INFO* level) {
    if (!level) return nullptr;
    CLevelItem* item = new CLevelItem();
    // The record is stored before Init because the titles on the card's pictures read LevelID from
    // it.
    item->m_tLevel = *level;
    if (!item->Init(kBackFrame, kBackFrame)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CLevelItem::Init(const char* normalFrame, const char* disabledFrame) {
    // Normal and disabled get separate sprites even for the same frame, since a node can have only
    // one parent.
    eng::Sprite* normal = eng::Sprite::createWithSpriteFrameNameOrEmpty(normalFrame ? normalFrame : "");
    eng::Sprite* disabled = disabledFrame && *disabledFrame
                                ? eng::Sprite::createWithSpriteFrameNameOrEmpty(disabledFrame)
                                : nullptr;
    return MyMenuItemSprite::init(normal, nullptr, disabled, nullptr, nullptr, nullptr);
}

void CLevelItem::AddTitle(eng::Node* image) {
    if (!image) return;
    const eng::Point centre(image->getContentSize().width / 2, image->getContentSize().height / 2);
    eng::Sprite* number =
        eng::Sprite::createWithSpriteFrameNameOrEmpty(levelFrame("g_tz_level_title%d.png", m_tLevel.LevelID));
    // The number stands with its bottom edge on the centre and the word hangs with its top edge
    // there, so they meet at the middle whatever their heights. Both are children of the picture
    // and go away with it.
    number->setAnchorPoint(eng::Point(0.5f, 0));
    number->setPosition(centre);
    image->addChild(number);
    eng::Sprite* word = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_level_title.png");
    word->setAnchorPoint(eng::Point(0.5f, 1));
    word->setPosition(centre);
    image->addChild(word);
}

void CLevelItem::setNormalImage(eng::Node* image) {
    MyMenuItemSprite::setNormalImage(image);
    AddTitle(image);
}

void CLevelItem::setSelectedImage(eng::Node* image) {
    MyMenuItemSprite::setSelectedImage(image);
    AddTitle(image);
}

void CLevelItem::setDisabledImage(eng::Node* image) {
    MyMenuItemSprite::setDisabledImage(image);
    AddTitle(image);
}

void CLevelItem::SetLevelLockStatus(enLEVEL_LOCK_STATUS status) {
    setEnabled(status != LEVEL_LOCKED);
    if (status == LEVEL_UNLOCKABLE) {
        Jump();
    } else if (status == LEVEL_OPEN) {
        // m_eLock still holds the former status here and is overwritten only at the end. A new
        // card holds LEVEL_LOCKED, so a level that is already open shows its face without a flip.
        if (m_eLock == LEVEL_UNLOCKABLE) {
            ShowLevelItem(true);
            StopJump();
        } else {
            ShowLevelItem(false);
        }
    }
    m_eLock = status;
}

void CLevelItem::SetLevelGameStatus(enLEVEL_GAME_STATUS status) {
    if (status == LEVEL_GAME_IDLE) {
        removeChildByTag(kTagPlaying, true);
        return;
    }
    eng::Node* mark = getChildByTag(kTagPlaying);
    if (!mark) {
        mark = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_level_playing.png");
        mark->setPosition(getContentSize().width / 2, getContentSize().height / 2);
        addChild(mark, -1, kTagPlaying);
    }
    // Any running pulse is stopped and the scale put back to 1 first; otherwise repeated calls
    // would pile up pulses, and a mark leaving the hand status could stay enlarged.
    mark->stopAllActions();
    mark->setScale(1);
    if (status == LEVEL_GAME_HAND)
        mark->runAction(eng::RepeatForever::create(
            eng::Sequence::create(eng::ScaleTo::create(kPulseSeconds, kPulseScale),
                                  eng::ScaleTo::create(kPulseSeconds, 1), nullptr)));
}

void CLevelItem::ShowLevelItem(bool animated) {
    if (!animated) {
        UnlockAction();
        return;
    }
    // Once the face shows there is nothing to flip, so the call is ignored.
    if (!m_bBackShown) return;
    // The picture is swapped when the width has reached 0, after 0.1 s, and the card is then
    // widened back to the scales read here, so a scaled card ends at its own size.
    const float sx = getScaleX(), sy = getScaleY();
    runAction(eng::Sequence::create(eng::ScaleTo::create(kFlipSeconds, 0, sy),
                                    eng::CallFunc::create(this, callfunc_selector(CLevelItem::UnlockAction)),
                                    eng::ScaleTo::create(kFlipSeconds, sx, sy), nullptr));
}

void CLevelItem::UnlockAction() {
    setNormalImage(
        eng::Sprite::createWithSpriteFrameNameOrEmpty(levelFrame("g_tz_level%d.png", m_tLevel.LevelID)));
    m_bBackShown = false;
}

void CLevelItem::Jump() {
    // Clearing the request first lets a new Jump cancel a stop that has not taken effect yet,
    // while the running action simply goes on.
    m_bStopJump = false;
    if (getActionByTag(kTagJump)) return;
    // The check sits after the jump in the sequence, so it runs only on landing: a stop asked for
    // 0.3 s into a jump of 0.7 s takes effect 0.4 s later.
    eng::Action* jump = eng::RepeatForever::create(eng::Sequence::create(
        eng::JumpBy::create(kJumpSeconds, eng::Point(0, 0), kJumpHeight, 1),
        eng::CallFunc::create(this, callfunc_selector(CLevelItem::JumpStopCheck)), nullptr));
    jump->setTag(kTagJump);
    runAction(jump);
}

void CLevelItem::StopJump() {
    m_bStopJump = true;
}

void CLevelItem::JumpStopCheck() {
    if (m_bStopJump) stopActionByTag(kTagJump);
}

void CLevelItem::setSelected(bool selected) {
    if (!selected) {
        removeChildByTag(kTagSelect, true);
        return;
    }
    if (getChildByTag(kTagSelect)) return;
    eng::Sprite* ring = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_tz_level_select.png");
    ring->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(ring, 1, kTagSelect);
    // A full turn ends at the angle it began with, so the repeat shows no jerk.
    ring->runAction(eng::RepeatForever::create(eng::RotateBy::create(kRingTurnSeconds, -360)));
}

}  // namespace GameTZ
