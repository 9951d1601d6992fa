// The button menu of every layer: among overlapping items the higher z wins, then the later added.
#pragma once

#include "engine/widgets/Menu.h"

class CCMyMenu : public eng::Menu {
public:
    static CCMyMenu* create();
    CCMyMenu();

    // Distinct z-orders of the live items are walked from the highest down (never every integer
    // between them: an item at z 100000 must not cost 100000 steps per touch); within one z the
    // items are tried from the last added to the first.
    eng::MenuItem* itemForTouch(eng::Touch* touch) override;

    // A finger that travels further than this from its start counts as moved; the release still
    // activates the item under it.
    static constexpr float kMoveThreshold = 55.0f;
};
