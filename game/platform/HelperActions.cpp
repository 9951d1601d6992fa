// The stock animations the screens share, and the view-size query.
#include "game/platform/HelperActions.h"

#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"

// Builds new engine actions on each call for the caller to run on a node, and compares the frame
// width with a fixed limit. The scale targets are absolute, so flipX goes to -1.3 and then -1,
// keeping the node mirrored throughout.
eng::ActionInterval* CreateScaleActon(bool flipX, bool flipY) {
    const float sx = flipX ? -1.0f : 1.0f;
    const float sy = flipY ? -1.0f : 1.0f;
    return eng::Sequence::create(
        {eng::ScaleTo::create(0.48f, 1.3f * sx, 1.3f * sy), eng::ScaleTo::create(0.08f, sx, sy)});
}

eng::ActionInterval* CreateUpAction() {
    eng::FiniteTimeAction* pulse =
        eng::Sequence::create({eng::ScaleTo::create(0.3f, 1.5f), eng::ScaleTo::create(0.3f, 1.0f)});
    // This branch lasts 1.8 s against the pulse's 0.6 s, so the node is removed only after both
    // have finished.
    eng::FiniteTimeAction* rise =
        eng::Sequence::create({eng::DelayTime::create(0.3f), eng::MoveBy::create(1.5f, eng::Point(0, 80)),
                               eng::RemoveSelf::create()});
    return eng::Spawn::create({pulse, rise});
}

eng::ActionInterval* CreateDropAction(const eng::Point& p) {
    return eng::Sequence::create(
        {eng::MoveTo::create(0.15f, p), eng::MoveTo::create(0.1f, eng::Point(p.x, p.y - 10)),
         eng::MoveTo::create(0.1f, eng::Point(p.x, p.y + 25)), eng::MoveTo::create(0.15f, p)});
}

bool IsSmallView() {
    return eng::Director::getInstance()->getFrameSize().width <= 768;
}
