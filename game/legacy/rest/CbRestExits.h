// What the legacy rest scene asks of the layers of the stack: the supply layer and the period award's panel.
// Their owners set them; one left unset logs and leaves the rest scene as it is.
#pragma once

#include <functional>

#include "game/legacy/core/CbRecords.h"

namespace eng {
class Node;
}  // namespace eng
class CTopLayer;
class CbRestScene;

namespace legacy {

struct RestExits {
    // The supply layer for the rest scene, which it stacks; the rest scene is the layer's listener.
    std::function<CTopLayer*(CbRestScene*)> newSupply;
    // The panel of a rank award, or of too few players for one (notEnough).
    std::function<eng::Node*(const ZP_CALC_REWARD& award, bool notEnough)> awardPanel;
};

// The process-wide exits.
RestExits& restExits();

}  // namespace legacy
