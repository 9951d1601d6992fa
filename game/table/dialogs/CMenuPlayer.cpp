// The seat head.
#include "game/table/dialogs/CMenuPlayer.h"

#include <algorithm>
#include <string>

#include "engine/scene/Sprite.h"

// Shows a player's head at a seat as a pressable menu item, with marks for a computer player and
// for being offline. Background and frame form the normal image, and the role picture and marks
// hang on it as tagged children. SetPlayerAvatar swaps the picture and then applies the marks
// again, so the setters may be called in any order once init has succeeded. The own-seat kind
// differs: its picture replaces the whole normal image and it ignores both marks.
CMenuPlayer* CMenuPlayer::create(int kind, eng::Ref* target, eng::SEL_MenuHandler press,
                                 eng::SEL_MenuHandler release) {
    CMenuPlayer* item = new CMenuPlayer(kind);
    if (!item->init(target, press, release)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CMenuPlayer::init(eng::Ref* target, eng::SEL_MenuHandler press, eng::SEL_MenuHandler release) {
    eng::Sprite* back = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_head_back.png");
    eng::Sprite* frame = eng::Sprite::createWithSpriteFrameNameOrEmpty("g_game_head_frame.png");
    frame->setPosition(back->getContentSize().width / 2, back->getContentSize().height / 2);
    back->addChild(frame, 1);
    if (!MyMenuItemSprite::init(back, nullptr, nullptr, target, press, release)) return false;
    // Comes after the base init because SetPlayerAvatar does nothing while normal_ is null.
    SetPlayerAvatar(0);
    return true;
}

void CMenuPlayer::SetPlayerAvatar(int avatarId) {
    if (avatarId == m_nAvatar || !normal_) return;
    m_nAvatar = avatarId;
    normal_->removeChildByTag(kTagRole, true);

    if (m_nKind == kKindOwn) {
        // For the own seat an id of 0 or less keeps the image currently shown.
        if (avatarId > 0) {
            setNormalImage(
                eng::Sprite::createWithSpriteFrameNameOrEmpty("role_" + std::to_string(avatarId) + ".png"));
            setScale(kOwnScale);
        }
        return;
    }

    eng::Sprite* role =
        eng::Sprite::createWithSpriteFrameNameOrEmpty("role_" + std::to_string(avatarId) + "_head.png");
    role->setAnchorPoint(eng::Point(0.5f, 0));
    role->setPosition(getContentSize().width * 0.5f, 0);
    role->setScaleY(kHeadScale);
    // A negative x scale mirrors the head for the right-hand seat; the picture for id 0 is not
    // mirrored.
    role->setScaleX(m_nKind == kKindRight && avatarId > 0 ? -kHeadScale : kHeadScale);
    // Only the upper part of the role picture shows; a picture shorter than that keeps its height.
    eng::Rect rect = role->getTextureRect();
    // A picture 100 wide and 150 high is cut to 110, while one only 90 high stays at 90.
    rect.size.height = std::min(rect.size.height, rect.size.width + 10);
    role->setTextureRect(rect);
    normal_->addChild(role, 0, kTagRole);

    // The new role picture starts out visible, so a computer mark that is showing has to hide it
    // again.
    if (eng::Node* offline = normal_->getChildByTag(kTagOffline)) SetOffline(offline->isVisible());
    if (eng::Node* computer = normal_->getChildByTag(kTagComputer)) SetComputer(computer->isVisible());
}

// Makes the mark on first use and returns the same one later; callers must have checked normal_
// first.
eng::Node* CMenuPlayer::mark(int tag, const char* frame, int z) {
    if (eng::Node* existing = normal_->getChildByTag(tag)) return existing;
    eng::Sprite* m = eng::Sprite::createWithSpriteFrameNameOrEmpty(frame);
    m->setAnchorPoint(eng::Point(0.5f, 0));
    m->setPosition(getContentSize().width * 0.5f, 0);
    normal_->addChild(m, z, tag);
    return m;
}

void CMenuPlayer::SetComputer(bool on) {
    if (m_nKind == kKindOwn || !normal_) return;
    eng::Node* role = normal_->getChildByTag(kTagRole);
    if (on) {
        mark(kTagComputer, "g_game_head_computer.png", 1)->setVisible(true);
        // The computer picture stands in for the role, which is hidden rather than removed so that
        // switching off brings it back.
        if (role) role->setVisible(false);
    } else {
        if (eng::Node* m = normal_->getChildByTag(kTagComputer)) m->setVisible(false);
        if (role) role->setVisible(true);
    }
}

void CMenuPlayer::SetOffline(bool on) {
    if (m_nKind == kKindOwn || !normal_) return;
    // The offline mark lies at depth 2, above role, frame and computer mark, and leaves the role
    // visible. Switching off a mark that was never made creates nothing.
    if (on)
        mark(kTagOffline, "g_game_player_offline.png", 2)->setVisible(true);
    else if (eng::Node* m = normal_->getChildByTag(kTagOffline))
        m->setVisible(false);
}
