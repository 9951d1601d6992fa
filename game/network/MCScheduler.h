// What the TCP client needs of the main thread's scheduler: a per-frame update and one-shot timers.
#pragma once

#include <functional>

namespace mc {

// Implemented by the engine (through an adapter) and by tests with a fake clock.
// Every callback runs on the main thread.
class MCScheduler {
public:
    virtual ~MCScheduler() = default;
    // Calls update(dt) once per frame, at priority 0, until unscheduled.
    virtual void scheduleUpdate(void* target, std::function<void(float)> update) = 0;
    virtual void unscheduleUpdate(void* target) = 0;
    // Calls fired once after the given seconds; returns a handle above 0.
    virtual int scheduleOnce(float seconds, std::function<void()> fired) = 0;
    // Cancels a timer that has not fired; unknown handles are ignored.
    virtual void cancel(int handle) = 0;
};

// The scheduler that clients made by MCClientFactory use; null until set.
void setMainScheduler(MCScheduler* scheduler);
MCScheduler* mainScheduler();

}  // namespace mc
