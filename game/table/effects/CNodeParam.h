// Decorations of any node: a number badge on its upper-right corner and a pulsing light frame round it.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class CNodeParam {
public:
    enum { kTagCount = 1004, kTagBadge = 1005, kTagLight = 1006 };

    // The badge picture is chosen by the first call (highlight: "all_tipe.png", else
    // "all_tipd.png"); badge and number show only for a count of 1 or more. Null node: nothing.
    static void SetNodeCount(bool highlight, int count, eng::Node* node, float scale,
                             const eng::Point& offset);
    // A light as large as the node plus `extra`, pulsing while on and paused while off.
    static void SetNodeLight(bool on, eng::Node* node, const eng::Size& extra);
};
