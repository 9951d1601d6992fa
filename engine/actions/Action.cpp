// The action base classes, composites and easing.
#include "engine/actions/Action.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>

#include "engine/scene/Node.h"

namespace eng {

// Implements the life of an action: start on a node, step by elapsed time, update with a progress,
// stop. Intervals turn time into progress from 0 to 1, and composites and easings pass that
// progress on to the actions they hold. Each wrapper retains its inner actions and releases them
// in its destructor. A null target marks an action as stopped, which the composites check after
// running a child, because a child may stop its own parent.
void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}
void Action::step(float) {}
void Action::update(float) {}

bool ActionInterval::initWithDuration(float duration) {
    // A negative duration becomes 0, which step treats as complete at once.
    duration_ = duration > 0 ? duration : 0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

// Progress is capped at 1 but elapsed_ is not: with duration 1 and 1.05 elapsed, t is 1 and the
// extra 0.05 stays readable for RepeatForever.
void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    if (duration_ <= 0) elapsed_ = std::max(elapsed_, 0.0f);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

namespace {
// Reads arguments until a null pointer, so a call without the closing nullptr would read past its
// arguments. A null first argument gives an empty list.
std::vector<FiniteTimeAction*> collect(FiniteTimeAction* first, va_list args) {
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* a = first; a; a = va_arg(args, FiniteTimeAction*)) list.push_back(a);
    return list;
}
}  // namespace

Sequence* Sequence::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> list = collect(first, args);
    va_end(args);
    return create(list);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
    return create(a, b, nullptr);
}

// Null entries are skipped. Each child's start is the sum of the durations before it: durations 1,
// 0 and 2 give starts 0, 1 and 1 and a total of 3.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float total = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        starts_.push_back(total);
        total += a->getDuration();
    }
    started_.assign(actions_.size(), 0);
    finished_.assign(actions_.size(), 0);
    return initWithDuration(total);
}

Sequence::~Sequence() {
    for (FiniteTimeAction* a : actions_) a->release();
}

// Children are not started here but when update reaches them; clearing the flags lets the same
// sequence run again.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(started_.begin(), started_.end(), 0);
    std::fill(finished_.begin(), finished_.end(), 0);
}

// Only the child in progress needs a stop. It is marked finished first, so a nested stop does not
// reach it twice.
void Sequence::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (started_[i] && !finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

// One call can finish several children. With durations 1, 0 and 2 and t = 0.5, the time is 1.5:
// the first two get their final update and stop, and the third starts at 0.25.
void Sequence::update(float t) {
    float time = t * duration_;
    Node* target = target_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        // At t = 1 no child is held back, even if rounding leaves the time just short of its
        // start.
        if (time < starts_[i] && t < 1) break;
        FiniteTimeAction* a = actions_[i];
        if (!started_[i]) {
            started_[i] = 1;
            a->startWithTarget(target);
        }
        float d = a->getDuration();
        float local = d > 0 ? (time - starts_[i]) / d : 1;
        if (local >= 1 || t >= 1) {
            // Set before the update: if that call stops the sequence, stop() skips this child and
            // the line below stops it once.
            finished_[i] = 1;
            a->update(1);
            a->stop();
        } else {
            a->update(std::max(0.0f, local));
            break;
        }
        // A call-back may have stopped this sequence (stopAllActions, removal with clean-up).
        if (!target_) return;
    }
}

// Reverses each child and the order as well; one child without a reverse makes the whole result
// null.
Action* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> list;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        auto* r = dynamic_cast<FiniteTimeAction*>((*it)->reverse());
        if (!r) return nullptr;
        list.push_back(r);
    }
    return create(list);
}

Spawn* Spawn::create(FiniteTimeAction* first, ...) {
    va_list args;
    va_start(args, first);
    std::vector<FiniteTimeAction*> list = collect(first, args);
    va_end(args);
    return create(list);
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        a->retain();
        actions_.push_back(a);
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(actions_.size(), 0);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* a : actions_) a->release();
}

// Unlike the sequence, this starts all children at once, so stop needs no started flags.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), 0);
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    ActionInterval::stop();
}

// Progress becomes time again and is scaled for each child: with durations 1 and 4 and t = 0.5,
// the time is 2, so the first finishes and the second gets 0.5.
void Spawn::update(float t) {
    float time = t * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        float d = actions_[i]->getDuration();
        float local = d > 0 ? std::min(1.0f, time / d) : 1;
        actions_[i]->update(local);
        // If the update stopped the spawn, stop() has already stopped this child too, as it was
        // not yet marked finished.
        if (!target_) return;
        if (local >= 1) {
            finished_[i] = 1;
            actions_[i]->stop();
        }
    }
}

Action* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> list;
    for (FiniteTimeAction* a : actions_) {
        auto* r = dynamic_cast<FiniteTimeAction*>(a->reverse());
        if (!r) return nullptr;
        list.push_back(r);
    }
    return create(list);
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (!target_) return;
    // One restart per step: a zero-length inner action must not spin here.
    if (inner_->isDone()) {
        // Read before the restart, which sets the elapsed time back to 0. A leftover longer than
        // the duration is worked off by one restart per step.
        float leftover = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (leftover > 0 && inner_->getDuration() > 0) inner_->step(leftover);
    }
}

TargetedAction* TargetedAction::create(Node* target, FiniteTimeAction* action) {
    return createAutoreleased<TargetedAction>(target, action);
}

// Both the node and the action are retained, so the node outlives its removal from the scene while
// this action exists.
bool TargetedAction::init(Node* target, FiniteTimeAction* action) {
    if (!target || !action) return false;
    forced_ = target;
    forced_->retain();
    inner_ = action;
    inner_->retain();
    return initWithDuration(action->getDuration());
}

TargetedAction::~TargetedAction() {
    if (forced_) forced_->release();
    if (inner_) inner_->release();
}

// The base class keeps the node this action runs on; the inner action gets the forced one.
void TargetedAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(forced_);
    started_ = true;
}

// The flag keeps the inner action from being stopped before it was started, or twice.
void TargetedAction::stop() {
    if (started_) inner_->stop();
    started_ = false;
    ActionInterval::stop();
}

void TargetedAction::update(float t) {
    if (started_) inner_->update(t);
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The inner action is updated directly and not stepped, so only the wrapper's elapsed time counts.
void ActionEase::update(float t) {
    inner_->update(ease(t));
}

namespace {
// The object is deleted directly on failure because it joins the autorelease pool only after a
// successful init.
template <typename T>
T* makeEase(ActionInterval* action) {
    T* ease = new T();
    if (!ease->initWithAction(action)) {
        delete ease;
        return nullptr;
    }
    ease->autorelease();
    return ease;
}
}  // namespace

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    EaseOut* e = makeEase<EaseOut>(action);
    // A rate of 0 or less becomes 1, which is linear and keeps the division in ease valid.
    if (e) e->rate_ = rate > 0 ? rate : 1;
    return e;
}

float EaseOut::ease(float t) const {
    // With rate 2, t = 0.25 gives 0.5: fast at first, then slower.
    return std::pow(t, 1.0f / rate_);
}

// Inverts the rate too: rate 2 becomes 0.5, so the curve turns from a square root into a square.
Action* EaseOut::reverse() const {
    auto* r = dynamic_cast<ActionInterval*>(inner_->reverse());
    return r ? EaseOut::create(r, 1.0f / rate_) : nullptr;
}

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    return makeEase<EaseSineOut>(action);
}
// A quarter sine wave: t = 0.5 gives about 0.71.
float EaseSineOut::ease(float t) const {
    return std::sin(t * 1.5707963f);
}

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    return makeEase<EaseSineIn>(action);
}
// The mirror of the sine above: t = 0.5 gives about 0.29.
float EaseSineIn::ease(float t) const {
    return 1 - std::cos(t * 1.5707963f);
}

}  // namespace eng
