// Timed node changes.
#include "engine/actions/IntervalActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

// Changes a node's position, scale, angle, opacity or colour over a duration. The create()
// functions store the end value or change through init(); startWithTarget() then reads the node's
// present state, and update(t) computes the new value from that start and the fraction t. Because
// values are worked out from the start and not added frame by frame, errors do not pile up, but
// changes made elsewhere to the same property during the run are overwritten. The base
// startWithTarget() is called first in each override.
MoveTo* MoveTo::create(float d, const Point& p) {
    return createAutoreleased<MoveTo>(d, p);
}
bool MoveTo::init(float d, const Point& p) {
    end_ = p;
    return initWithDuration(d);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Worked out here and not in init(), since the node may have moved between creation and start.
    delta_ = end_ - start_;
}
void MoveTo::update(float t) {
    // From t = 1 on, the stored end point is used as it is, so rounding in start_ + delta_ * t
    // cannot leave the node slightly off.
    if (target_) target_->setPosition(t >= 1 ? end_ : start_ + delta_ * t);
}

MoveBy* MoveBy::create(float d, const Point& delta) {
    return createAutoreleased<MoveBy>(d, delta);
}
bool MoveBy::init(float d, const Point& delta) {
    delta_ = delta;
    return initWithDuration(d);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveBy::update(float t) {
    // Unlike MoveTo there is no special case at the end: a t above 1 carries the node past start_
    // + delta_.
    if (target_) target_->setPosition(start_ + delta_ * t);
}
// Needs only the stored change, not start_, so it may be called before the action has run.
Action* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

ScaleTo* ScaleTo::create(float d, float s) {
    return createAutoreleased<ScaleTo>(d, s, s);
}
ScaleTo* ScaleTo::create(float d, float sx, float sy) {
    return createAutoreleased<ScaleTo>(d, sx, sy);
}
bool ScaleTo::init(float d, float sx, float sy) {
    endX_ = sx;
    endY_ = sy;
    return initWithDuration(d);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}

RotateTo* RotateTo::create(float d, float a) {
    return createAutoreleased<RotateTo>(d, a);
}
bool RotateTo::init(float d, float a) {
    end_ = a;
    return initWithDuration(d);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateTo::update(float t) {
    // The plain difference sets the direction: from 350 to 10, t = 0.5 gives 180, a turn backwards
    // through 340 degrees.
    if (target_) target_->setRotation(start_ + (end_ - start_) * t);
}

RotateBy* RotateBy::create(float d, float delta) {
    return createAutoreleased<RotateBy>(d, delta);
}
bool RotateBy::init(float d, float delta) {
    delta_ = delta;
    return initWithDuration(d);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}
Action* RotateBy::reverse() const {
    return create(duration_, -delta_);
}

FadeTo* FadeTo::create(float d, unsigned char o) {
    return createAutoreleased<FadeTo>(d, o);
}
bool FadeTo::init(float d, unsigned char o) {
    to_ = o;
    return initWithDuration(d);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Rounds to the nearest step instead of cutting off: from 255 to 0, t = 0.5 gives 127.5,
    // stored as 128.
    if (target_) target_->setOpacity(static_cast<unsigned char>(std::lround(from_ + (to_ - from_) * t)));
}

// Built by hand because the inherited init() also wants an opacity, fixed here at 255.
FadeIn* FadeIn::create(float d) {
    FadeIn* a = new FadeIn();
    a->init(d, 255);
    a->autorelease();
    return a;
}
void FadeIn::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Must follow the base call, which sets from_ to the node's present opacity. A half-visible
    // node therefore drops to 0 at the start of the fade.
    from_ = 0;
}
Action* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float d) {
    FadeOut* a = new FadeOut();
    a->init(d, 0);
    a->autorelease();
    return a;
}
void FadeOut::startWithTarget(Node* target) {
    FadeTo::startWithTarget(target);
    // Replaces the opacity just read by the base call, so the fade starts from 255 even on a node
    // that is already partly faded.
    from_ = 255;
}
Action* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

TintTo* TintTo::create(float d, unsigned char r, unsigned char g, unsigned char b) {
    return createAutoreleased<TintTo>(d, Color3B(r, g, b));
}
bool TintTo::init(float d, const Color3B& c) {
    to_ = c;
    return initWithDuration(d);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    // The subtraction is done in float, so a falling channel works too: 200 to 100 at t = 0.25
    // gives 200 - 25 = 175.
    auto mix = [t](unsigned char a, unsigned char b) {
        return static_cast<unsigned char>(std::lround(a + (static_cast<float>(b) - a) * t));
    };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}

JumpBy* JumpBy::create(float d, const Point& offset, float height, int jumps) {
    return createAutoreleased<JumpBy>(d, offset, height, jumps);
}
bool JumpBy::init(float d, const Point& offset, float height, int jumps) {
    offset_ = offset;
    height_ = height;
    // Zero or negative counts become one hop.
    jumps_ = jumps > 0 ? jumps : 1;
    return initWithDuration(d);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // Position within the current hop, 0 to 1. With 2 jumps, t = 0.25 gives 0.5 and t = 0.5 gives
    // 0, the landing between hops.
    float frac = std::fmod(t * jumps_, 1.0f);
    // Leaves no hop height at the end, so the node lands on the offset line.
    if (t >= 1) frac = 0;
    // The parabola 4f(1 - f) is 0 at both ends of a hop and 1 at its middle, so height_ is the
    // peak above the straight path.
    float y = height_ * 4 * frac * (1 - frac) + offset_.y * t;
    target_->setPosition(start_ + Point(offset_.x * t, y));
}
Action* JumpBy::reverse() const {
    return create(duration_, -offset_, height_, jumps_);
}

DelayTime* DelayTime::create(float d) {
    return createAutoreleased<DelayTime>(d);
}

OrbitCamera* OrbitCamera::create(float d, float, float, float angleZ, float deltaAngleZ, float, float) {
    return createAutoreleased<OrbitCamera>(d, angleZ, deltaAngleZ);
}
bool OrbitCamera::init(float d, float angleZ, float deltaAngleZ) {
    angleZ_ = angleZ;
    deltaZ_ = deltaAngleZ;
    return initWithDuration(d);
}
void OrbitCamera::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // With a start angle of 180 and a scale of 1, c is -1 and the base becomes -1, so update(0)
    // gives 1 again and the picture does not jump. Near 90 degrees the division is skipped, as c
    // is almost 0.
    float c = std::cos(angleZ_ * 3.14159265f / 180);
    // The node's present x scale is taken as the picture seen at the start angle.
    baseScaleX_ = std::fabs(c) > 1e-3f ? target->getScaleX() / c : target->getScaleX();
}
void OrbitCamera::update(float t) {
    if (!target_) return;
    float angle = (angleZ_ + deltaZ_ * t) * 3.14159265f / 180;
    float c = std::cos(angle);
    // In float the cosine of 90 degrees is not exactly 0; this makes the edge-on scale exactly 0.
    if (std::fabs(c) < 1e-4f) c = 0;
    target_->setScaleX(baseScaleX_ * c);
}
void OrbitCamera::stop() {
    ActionInterval::stop();
}

}  // namespace eng
