// The 150-point coach portrait that the lobby's coach widgets draw: the avatar, the quality frame,
// the rarity frame and the coaching badge, with the selection frame and the disabled tint.
#pragma once

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace coachportrait {

constexpr float kSize = 150;
constexpr float kFrameSize = 135;
constexpr float kFrameInset = 7.5f;
constexpr float kAvatarInset = 12.5f;
constexpr float kAvatarScale = 125.0f / 111.0f;
constexpr float kSelectSize = 160;
// The avatar picture's tag inside its holder (where the coach service binds it).
constexpr int kAvatarPictureTag = 1;

struct Parts {
    eng::Sprite* avatar = nullptr;  // the holder
    eng::Node* quality = nullptr;
    eng::Node* rare = nullptr;   // null unless Rare 2
    eng::Node* badge = nullptr;  // null unless GameFlag > 0
};

// Draws the portrait into the node and gives it the portrait's size. A Quality outside 1..5 draws
// quality 0's frame; an avatar the coach service does not carry leaves the holder empty.
Parts draw(eng::Node* into, int avatarId, int quality, int rare, int gameFlag);
// Switches the quality frame to another quality's picture at the frame's size.
void setQuality(eng::Node* frame, int quality);
// The selection frame, placed for a child of the portrait.
eng::Node* selectFrame();
// Grey (105) while disabled, white while enabled; the tint is on the holder's picture.
void tint(eng::Sprite* holder, bool enabled);

}  // namespace coachportrait
