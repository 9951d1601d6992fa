// What the card view needs of the bar that holds the bottom-card row: the live tables' info bar, or a
// table's own score bar in its place.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class MenuItem;
}
class CCardsBatch;

class IBottomCardBar {
public:
    virtual ~IBottomCardBar() = default;
    // Puts the bottom-card row into the bar's centre item.
    virtual void AddBottomRow(CCardsBatch* row) = 0;
    // The centre item holding the row (null when the bar has none).
    virtual eng::MenuItem* GetCenter() = 0;
    // Where the bar's own coordinates start, in its parent's: the bottom cards fly from the deck there.
    virtual eng::Point GetBarOrigin() const = 0;
};
