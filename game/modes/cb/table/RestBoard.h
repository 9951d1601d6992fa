// What the Versus rest board and the boards after a hand build alike: the dimmed table, the resting tip,
// a figure row and the leave, heal and continue buttons.
#pragma once

#include "engine/base/Callbacks.h"
#include "engine/base/Geometry.h"

class CMenuLayer;
namespace eng {
class LabelTTF;
class Node;
}  // namespace eng

namespace GameCB {
namespace rest {

// A black veil of that alpha over the whole visible window, under the parent's other children (z -1).
void AddDimmer(eng::Node* parent, int alpha);
// The animated resting tip, centred at the point (z 2).
void AddRestingTip(eng::Node* parent, const eng::Point& at);

// A white caption ending at at.x + captionX and its yellow value, empty, starting at at.x + valueX, both at
// at.y + dy; the value carries the tag (-1: none).
eng::LabelTTF* AddFigureRow(eng::Node* parent, const char* caption, const eng::Point& at, float captionX,
                            float valueX, float dy, int font, int valueTag = -1);

// The handlers and menu tags of the button row, which the layer itself answers.
struct ButtonRow {
    eng::SEL_MenuHandler leave, heal, next;
    int leaveTag, healTag, nextTag;
};
// Leave, heal and continue, gap apart around centreX, hanging from top.
void AddLeaveHealContinue(CMenuLayer* layer, float centreX, float top, float gap, const ButtonRow& row);

}  // namespace rest
}  // namespace GameCB
