// What the login dialog, the password reset and the sign-up result share: the board, its title,
// the picture buttons and the name and password boxes beside their pictures.
#pragma once

#include "engine/base/Callbacks.h"
#include "engine/base/Geometry.h"

namespace eng {
class EditBox;
class EditBoxDelegate;
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace eng
class CMenuLayer;
class MyMenuItemSprite;

namespace loginui {

// Tags the three screens give the same widgets.
enum { kTagNameBox = 2003, kTagPasswordBox = 2004 };
constexpr int kZBox = 2000;
constexpr float kBoardHeight = 717;
constexpr int kMaxBoxChars = 16;

// The board's centre: the visible centre + (0, 15).
eng::Point boardCentre();
// The nine-slice "layer_3.png" board, its own width and 717 high, at boardCentre().
eng::Scale9Sprite* addBoard(eng::Node* layer, int tag);
// A picture anchored (0.5, 1) at `at` (an empty sprite when the frame is missing).
eng::Sprite* addTopCentred(eng::Node* layer, const char* frame, eng::Point at, int z = 0);
// A picture button of the layer's first menu (or its second), anchored (0.5, 1) unless told.
MyMenuItemSprite* addButton(CMenuLayer* layer, const char* frame, eng::SEL_MenuHandler handler, eng::Point at,
                            bool secondMenu = false);
// The close button: "all_close_0.png", anchored (0, 1) at b + (290, 234), scale 1.1.
MyMenuItemSprite* addCloseButton(CMenuLayer* layer, eng::SEL_MenuHandler handler, eng::Point b);
// A text box of the login screens: size on nine-slice "login_texteditor_bg.png", "Arial" at the
// font size, return key "done", single line, the delegate; at most maxChars characters.
eng::EditBox* makeBox(eng::Size size, float fontSize, int maxChars, eng::EditBoxDelegate* delegate);
// The picture (anchor (0.5, 1) at `at`) and its 380 x 82 box, "Arial" 28, at most 16 characters,
// anchored (0, 1) 100 points left of the picture, at z 2000 with the tag.
eng::EditBox* addField(eng::Node* layer, const char* pictureFrame, eng::Point at, int tag, bool password,
                       eng::EditBoxDelegate* delegate, eng::Sprite** picture = nullptr);

// Takes the node off its parent and frees it at the end of the frame: it may be inside its own
// touch handling.
void removeLater(eng::Node* node);

}  // namespace loginui
