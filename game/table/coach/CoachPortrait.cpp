// The coach portrait.
#include "game/table/coach/CoachPortrait.h"

#include "engine/base/Format.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/session/Coach.h"

namespace coachportrait {

namespace {

// Assembles a coach portrait as children of a node the caller supplies, and hands back pointers to
// the pieces so that they can be changed later. draw builds the whole; setQuality and tint then
// work on the quality frame and avatar holder it returned, and selectFrame makes an extra frame
// for the caller to add. The quality picture's name goes through one range check in both draw and
// setQuality, so 6 and -1 both give the picture of quality 0.
int frameQuality(int quality) {
    return quality >= 1 && quality <= 5 ? quality : 0;
}

// Anchored at the lower left corner, so the position set by a caller is an inset from the
// portrait's own corner. A null frame is passed on, and callers test for it.
eng::Scale9Sprite* frame9(const std::string& name, float size) {
    eng::Scale9Sprite* frame = eng::Scale9Sprite::createWithSpriteFrameNameOrEmpty(name);
    if (!frame) return nullptr;
    frame->setContentSize(eng::Size(size, size));
    frame->setAnchorPoint(eng::Point(0, 0));
    return frame;
}

}  // namespace

// The z orders stack the avatar at 0, the quality frame at 2, and the rarity frame and badge at 3.
// The insets centre the pieces: 7.5 + 135 + 7.5 makes 150.
Parts draw(eng::Node* into, int avatarId, int quality, int rare, int gameFlag) {
    Parts parts;
    if (!into) return parts;
    parts.avatar = eng::Sprite::create();
    if (parts.avatar) {
        parts.avatar->setAnchorPoint(eng::Point(0, 0));
        parts.avatar->setPosition(eng::Point(kAvatarInset, kAvatarInset));
        Coach::instance()->bindCoachAvatar(avatarId, parts.avatar);
        parts.avatar->setScale(kAvatarScale);
        into->addChild(parts.avatar, 0);
    }
    parts.quality = frame9(eng::boundedFormat("coachquality_%d.png", frameQuality(quality)), kFrameSize);
    if (parts.quality) {
        parts.quality->setPosition(eng::Point(kFrameInset, kFrameInset));
        into->addChild(parts.quality, 2);
    }
    if (rare == 2) {
        parts.rare = frame9("coachquality_xiyou.png", kFrameSize);
        if (parts.rare) {
            parts.rare->setPosition(eng::Point(kFrameInset, kFrameInset));
            into->addChild(parts.rare, 3);
        }
    }
    if (gameFlag > 0) {
        eng::Sprite* badge = eng::Sprite::createWithSpriteFrameNameOrEmpty("coachquality_guide.png");
        badge->setAnchorPoint(eng::Point(0.5f, 0));
        badge->setPosition(eng::Point(kSize / 2, kAvatarInset));
        badge->setScale(1.1f);
        into->addChild(badge, 3);
        parts.badge = badge;
    }
    into->setContentSize(eng::Size(kSize, kSize));
    return parts;
}

void setQuality(eng::Node* frame, int quality) {
    auto* nine = dynamic_cast<eng::Scale9Sprite*>(frame);
    if (!nine) return;
    eng::SpriteFrame* picture = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(
        eng::boundedFormat("coachquality_%d.png", frameQuality(quality)));
    if (picture) nine->setSpriteFrame(picture);
    // The size is set again after the change of picture, so that the frame keeps 135 points
    // whatever the new picture measures.
    nine->setContentSize(eng::Size(kFrameSize, kFrameSize));
}

eng::Node* selectFrame() {
    eng::Scale9Sprite* frame = frame9("coach_select_frame.png", kSelectSize);
    // At 160 points and offset by -5, the frame stands out 5 points on each side of the 150-point
    // portrait.
    if (frame) frame->setPosition(eng::Point(-5, -5));
    return frame;
}

void tint(eng::Sprite* holder, bool enabled) {
    if (!holder) return;
    eng::Node* picture = holder->getChildByTag(kAvatarPictureTag);
    if (!picture) return;
    picture->setColor(enabled ? eng::Color3B(255, 255, 255) : eng::Color3B(105, 105, 105));
}

}  // namespace coachportrait
