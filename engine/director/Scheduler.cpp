// Timers of the frame step.
#include "engine/director/Scheduler.h"

#include <algorithm>

namespace eng {

// Runs callbacks on targets as time advances: per-frame hooks in priority order, then timed
// selectors. Scheduling adds an entry and counts it against its target, which is retained once
// however many entries it has. Removal marks the entry dead and drops that count. While update()
// runs, dead entries stay in the lists and final releases are queued, so callbacks may add or
// remove entries freely; the end of update() compacts the lists and releases the queued targets.
Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    unscheduleAll();
}

void Scheduler::retainTarget(Ref* target) {
    // Only the first entry retains: three entries give a count of 3 but a single retain, matched
    // by the release when the count returns to 0.
    if (targetRefs_[target]++ == 0) target->retain();
}

void Scheduler::releaseTarget(Ref* target) {
    auto it = targetRefs_.find(target);
    if (it == targetRefs_.end()) return;
    if (--it->second == 0) {
        // The bookkeeping goes before the release, so a destructor that calls back in finds no
        // entries and cannot release twice.
        targetRefs_.erase(it);
        paused_.erase(target);
        // Releasing may destroy the target, whose destructor may call back in here.
        if (updating_)
            releaseLater_.push_back(target);
        else
            target->release();
    }
}

void Scheduler::schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                         bool paused) {
    if (!target || !selector) return;
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->selector == selector) {
            // Elapsed time is kept: a timer 0.4 s into a 1 s interval that is changed to 0.3 fires
            // at the next unpaused update. A pending first delay still applies.
            t->interval = interval < 0 ? 0 : interval;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->selector = selector;
    timer->interval = interval < 0 ? 0 : interval;
    timer->repeat = repeat;
    timer->delay = delay;
    timer->useDelay = delay > 0;
    timer->elapsed = 0;
    timer->executed = 0;
    timer->dead = false;
    timer->fresh = updating_;
    timers_.push_back(timer);
    // Must precede retainTarget(), which creates the count tested here. Later entries leave the
    // target's existing pause state alone, whatever the caller passes.
    if (!targetRefs_.count(target)) paused_[target] = paused;
    retainTarget(target);
}

void Scheduler::unschedule(SEL_SCHEDULE selector, Ref* target) {
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->selector == selector) {
            t->dead = true;
            releaseTarget(target);
            break;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    for (auto& t : timers_)
        if (!t->dead && t->target == target && t->selector == selector) return true;
    return false;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, UpdateHook hook) {
    if (!target || !hook) return;
    for (auto& u : updaters_)
        if (!u->dead && u->target == target) return;
    auto u = std::make_shared<Updater>();
    u->target = target;
    u->priority = priority;
    u->hook = hook;
    u->serial = ++serial_;
    u->dead = false;
    u->fresh = updating_;
    // Kept sorted by (priority, serial) so the update walk needs no sort.
    auto pos = std::upper_bound(updaters_.begin(), updaters_.end(), u, [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->serial < b->serial;
    });
    // The new serial is the highest, so an equal priority goes last: adding priority 0 to 0, 0, 5
    // inserts at index 2.
    updaters_.insert(pos, u);
    if (!targetRefs_.count(target)) paused_[target] = paused;
    retainTarget(target);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& u : updaters_) {
        if (!u->dead && u->target == target) {
            u->dead = true;
            releaseTarget(target);
            break;
        }
    }
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target) return;
    // Hold the target: dropping the last entry must not destroy it under our feet.
    bool held = targetRefs_.count(target) > 0;
    if (held) target->retain();
    for (auto& t : timers_)
        if (!t->dead && t->target == target) {
            t->dead = true;
            releaseTarget(target);
        }
    for (auto& u : updaters_)
        if (!u->dead && u->target == target) {
            u->dead = true;
            releaseTarget(target);
        }
    paused_.erase(target);
    if (!updating_) compact();
    if (held) {
        // During an update the target is queued twice, once for its entries' retain and once for
        // this hold.
        if (updating_)
            releaseLater_.push_back(target);
        else
            target->release();
    }
}

void Scheduler::unscheduleAll() {
    std::vector<Ref*> targets;
    // Keys are copied first because unscheduling erases from the map.
    for (auto& entry : targetRefs_) targets.push_back(const_cast<Ref*>(entry.first));
    for (Ref* target : targets) unscheduleAllForTarget(target);
    paused_.clear();
}

// Only targets with entries keep a pause state; a new entry takes the state its caller gives.
void Scheduler::pauseTarget(Ref* target) {
    if (targetRefs_.count(target)) paused_[target] = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (targetRefs_.count(target)) paused_[target] = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = paused_.find(target);
    return it != paused_.end() && it->second;
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->dead; }),
                  timers_.end());
    updaters_.erase(std::remove_if(updaters_.begin(), updaters_.end(), [](const auto& u) { return u->dead; }),
                    updaters_.end());
}

void Scheduler::update(float dt) {
    if (updating_) return;  // a re-entrant update would run timers twice in one step
    updating_ = true;
    for (auto& u : updaters_) u->fresh = false;
    for (auto& t : timers_) t->fresh = false;

    std::vector<std::shared_ptr<Updater>> updaters = updaters_;
    for (auto& u : updaters) {
        if (u->dead || u->fresh || isTargetPaused(u->target)) continue;
        u->hook(u->target, dt);
    }

    // Copied after the hooks ran, so it can include timers they just added; the fresh flag holds
    // those back until the next update.
    std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (auto& t : timers) {
        // A paused timer gains no elapsed time, so it resumes where it stopped.
        if (t->dead || t->fresh || isTargetPaused(t->target)) continue;
        t->elapsed += dt;
        float due = t->useDelay ? t->delay : t->interval;
        // The small tolerance lets a sum that rounding left just short of the due time still fire.
        if (t->elapsed + 1e-6f < due) continue;
        float since = t->elapsed;
        // Overshoot is dropped, not carried over: with interval 0.5 and steps of 0.2 the call
        // comes at 0.6, receives 0.6, and counting restarts from 0.
        t->elapsed = 0;
        t->useDelay = false;
        // Tested before the increment, so repeat = 2 is last when executed is 2, the third call.
        bool last = t->repeat != kRepeatForever && t->executed >= t->repeat;
        ++t->executed;
        Ref* target = t->target;
        SEL_SCHEDULE selector = t->selector;
        (target->*selector)(since);
        // The selector may have unscheduled itself; releasing again would take away another
        // entry's count.
        if (last && !t->dead) {
            t->dead = true;
            releaseTarget(target);
        }
    }

    compact();
    // Cleared before the releases, so destructors that unschedule take the immediate path; the
    // swap keeps the walked list untouched by them.
    updating_ = false;
    std::vector<Ref*> pending;
    pending.swap(releaseLater_);
    for (Ref* target : pending) target->release();
}

int Scheduler::timerCount() const {
    int n = 0;
    for (auto& t : timers_)
        if (!t->dead) ++n;
    return n;
}

}  // namespace eng
