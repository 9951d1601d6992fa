// Per-target timers: per-frame updates and interval selectors, paused and resumed with their target.
#pragma once

#include <climits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Callbacks.h"
#include "engine/base/Ref.h"

namespace eng {

constexpr unsigned int kRepeatForever = UINT_MAX - 1;

// Order within one update(dt): per-frame updates (ascending priority, then registration order),
// then interval selectors in registration order. Rules the screens rely on:
// - the first call of a selector comes one interval after scheduling (after `delay` when given);
//   an interval of 0 means every update;
// - a selector fires at most once per update and receives the time since its last call (since
//   scheduling for the first call);
// - scheduling a selector that is already scheduled on the target only changes its interval;
// - entries added during an update first run in the next one; entries removed during an update
//   (the running one included) get no further call;
// - targets are retained while they have entries, so a timer never calls a freed object.
class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // repeat = extra calls after the first (0 = once); kRepeatForever for ever.
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                  bool paused);
    void schedule(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
        schedule(selector, target, interval, kRepeatForever, 0, paused);
    }
    void unschedule(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // Calls target->update(dt) through the hook every update; used by nodes' scheduleUpdate.
    using UpdateHook = void (*)(Ref* target, float dt);
    void scheduleUpdate(Ref* target, int priority, bool paused, UpdateHook hook);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);

    // Number of live selector entries (tests).
    int timerCount() const;

private:
    struct Timer {
        Ref* target;
        SEL_SCHEDULE selector;
        float interval;
        unsigned int repeat;
        float delay;
        bool useDelay;
        float elapsed;
        unsigned int executed;
        bool dead;
        bool fresh;  // added during the current update
    };
    struct Updater {
        Ref* target;
        int priority;
        UpdateHook hook;
        unsigned long serial;
        bool dead;
        bool fresh;
    };

    void retainTarget(Ref* target);
    void releaseTarget(Ref* target);
    void compact();

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Updater>> updaters_;
    std::unordered_map<const Ref*, int> targetRefs_;  // entries per target
    std::unordered_map<const Ref*, bool> paused_;     // pause state of targets with entries or marks
    std::vector<Ref*> releaseLater_;
    bool updating_ = false;
    unsigned long serial_ = 0;
};

}  // namespace eng
