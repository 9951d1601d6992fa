// The stock animations the screens share, and the view-size query.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

// Scale to 1.3 in 0.48 s, then to 1.0 in 0.08 s; an axis is negative when its flip is set.
eng::ActionInterval* CreateScaleActon(bool flipX, bool flipY);
// Grows to 1.5 and back in 0.6 s while, after 0.3 s, it rises by 80 in 1.5 s; then the node
// removes itself from its parent.
eng::ActionInterval* CreateUpAction();
// A bounce onto p: to p in 0.15 s, 10 below in 0.1 s, 25 above in 0.1 s, back in 0.15 s.
eng::ActionInterval* CreateDropAction(const eng::Point& p);
// True when the view's frame is at most 768 wide.
bool IsSmallView();
