// Small reward badges (an icon and a count), their grid, and the plain titled button of the screens.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Control.h"

// kind is a reward kind (0 diamond ... 7 points): the kind's icon and " X count" in the bitmap font
// "fonts/all_n1.fnt"; the coach kind always shows 1. Any other kind gives an empty node. The
// node cascades colour and opacity, is 44 high and is anchored at its left middle.
eng::Node* CreateRewardInfo(int kind, int count);

// One badge per kind whose count is above 0, in kind order, laid out in a grid of columns with
// cells of cell.x by cell.y. For the coach kind a given coach item is placed (scaled 0.5, anchored
// at its left middle) instead of a badge; the caller adds that item to its own parent.
eng::Node* CreateRewardInfos(const int counts[8], const eng::Point& cell, int columns, eng::Node* coachItem);

// A control button on nine-slice backgrounds of two frames (normal, highlighted) whose action
// runs for the given events; with a title, an "Arial" 32 caption 3 points above its middle.
eng::ControlButton* standardButtonWithTitle(const char* normalFrame, const char* highlightedFrame,
                                            const char* title, eng::Ref* target,
                                            eng::SEL_CCControlHandler action, unsigned int events);
