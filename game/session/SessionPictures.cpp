// Coach heads, quality frames and club logos drawn from the application's pictures and sheets.
#include "engine/base/Format.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "game/session/Club.h"
#include "game/session/Coach.h"

namespace {

// The picture as a child of the holder (z 0, tag 1) at its origin, the holder sized like it.
void bindPicture(const std::string& file, eng::Sprite* holder) {
    if (!holder) return;
    eng::Sprite* picture = eng::Sprite::create(file);
    // A missing picture leaves the holder's children and size as they were.
    if (!picture) return;
    picture->setAnchorPoint(eng::Point(0, 0));
    picture->setPosition(eng::Point(0, 0));
    holder->addChild(picture, 0, 1);
    holder->setContentSize(picture->getContentSize());
}

std::string coachFile(int avatarId) {
    return eng::boundedFormat("image/coach/%d.jpg", avatarId);
}

// Callers set colours and positions on the result at once, so a missing file gives an empty sprite
// instead of null.
eng::Sprite* fileOrEmpty(const std::string& file) {
    eng::Sprite* picture = eng::Sprite::create(file);
    return picture ? picture : eng::Sprite::create();
}

// Id 0 is the placeholder head from the sprite sheet; other ids need a file of their own, and an
// unknown one gives an empty sprite.
eng::Sprite* head(int avatarId) {
    if (avatarId == 0) return eng::Sprite::createWithSpriteFrameNameOrEmpty("coachhead_0.jpg");
    if (Coach::existsAvatar(avatarId)) return fileOrEmpty(coachFile(avatarId));
    return eng::Sprite::create();
}

}  // namespace

// An unknown id changes nothing, so the sprite keeps what it showed before.
void Coach::bindCoachAvatar(int avatarId, eng::Sprite* sprite) {
    if (existsAvatar(avatarId)) bindPicture(coachFile(avatarId), sprite);
}

eng::Sprite* Coach::getAvaterSprite(int avatarId, bool grey) {
    // White leaves the picture's colours as they are; 128 of 255 darkens it to about half.
    eng::Color3B colour = grey ? eng::Color3B(128, 128, 128) : eng::Color3B(255, 255, 255);
    if (avatarId == 0) {
        // The placeholder sits inside a holder of the same size, and the tint is set on the inner
        // frame. For other ids the returned sprite is the picture itself.
        eng::Sprite* holder = eng::Sprite::create();
        eng::Sprite* frame = eng::Sprite::createWithSpriteFrameNameOrEmpty("coachhead_0.jpg");
        frame->setColor(colour);
        frame->setAnchorPoint(eng::Point(0, 0));
        frame->setPosition(eng::Point(0, 0));
        holder->addChild(frame);
        holder->setContentSize(frame->getContentSize());
        return holder;
    }
    if (!existsAvatar(avatarId)) return eng::Sprite::create();
    eng::Sprite* picture = fileOrEmpty(coachFile(avatarId));
    picture->setColor(colour);
    return picture;
}

// A negative quality means no frame and gives null, so callers test for it; getAvaterSpriteEx does
// so before calling.
eng::Sprite* Coach::getQualitySprite(int quality, int rare) {
    if (quality < 0) return nullptr;
    eng::Sprite* frame =
        eng::Sprite::createWithSpriteFrameNameOrEmpty(eng::boundedFormat("coachquality_%d.png", quality));
    // Lets a colour set later on the frame reach the rare mark and the face added to it.
    frame->setCascadeColorEnabled(true);
    if (rare == 2) {
        eng::Sprite* mark = eng::Sprite::createWithSpriteFrameNameOrEmpty("coachquality_xiyou.png");
        // Half the mark's own size: a 40 by 20 mark goes to (20, 10), which with a centred anchor
        // puts its lower-left corner on the frame's.
        mark->setPosition(eng::Point(mark->getContentSize().width / 2, mark->getContentSize().height / 2));
        frame->addChild(mark);
    }
    return frame;
}

eng::Node* Coach::getQualitySprite9(int quality, int rare) {
    if (quality < 0) return nullptr;
    eng::Node* frame =
        eng::Scale9Sprite::createWithSpriteFrameName(eng::boundedFormat("coachquality_%d.png", quality));
    // The scalable sprite can be null when the sheet lacks the frame; the empty sprite keeps the
    // calls below valid, which is why the method returns a Node.
    if (!frame) frame = eng::Sprite::create();
    frame->setCascadeColorEnabled(true);
    if (rare == 2) {
        eng::Node* mark = eng::Scale9Sprite::createWithSpriteFrameName("coachquality_xiyou.png");
        if (mark) {
            mark->setPosition(
                eng::Point(mark->getContentSize().width / 2, mark->getContentSize().height / 2));
            frame->addChild(mark);
        }
    }
    return frame;
}

// Without a quality the bare head is returned. Otherwise the frame is the parent and the head sits
// centred behind it at z -1, so the frame's border covers the edges of the head; a 100 by 120
// frame puts it at (50, 60).
eng::Node* Coach::getAvaterSpriteEx(int avatarId, int quality, int rare) {
    eng::Sprite* face = head(avatarId);
    if (quality < 0) return face;
    eng::Sprite* frame = getQualitySprite(quality, rare);
    face->setPosition(eng::Point(frame->getContentSize().width / 2, frame->getContentSize().height / 2));
    frame->addChild(face, -1);
    return frame;
}

// An unknown club gives an empty sprite here, whereas bindClubLogoSprite leaves its sprite alone.
eng::Sprite* Club::getClubLogoSprite(int clubId) {
    if (!existsClubLog(clubId)) return eng::Sprite::create();
    return fileOrEmpty(eng::boundedFormat("image/club/%d.jpg", clubId));
}

void Club::bindClubLogoSprite(int clubId, eng::Sprite* sprite) {
    if (existsClubLog(clubId)) bindPicture(eng::boundedFormat("image/club/%d.jpg", clubId), sprite);
}
