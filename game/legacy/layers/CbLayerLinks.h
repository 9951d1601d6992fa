// The ways out of the legacy layers into scenes of their own stack that they do not know: the legacy table
// installs them when it is built (tests install recorders). A way not installed logs and does nothing.
#pragma once

#include <functional>

struct CbLayerLinks {
    // The rest scene replaces the running scene with that many seconds of rest (never below 0).
    std::function<void(int restSeconds)> gotoRest;
    // A new legacy room scene replaces the running scene.
    std::function<void()> gotoRoom;
    // The scene base's relief check with the stamina and the stamina a hand needs: true when it asked for
    // relief gold, which ends the caller's handling there.
    std::function<bool(int stamina, int need)> askRelief;

    // The one set of ways the layers use.
    static CbLayerLinks& get();
};
