// The network client's scheduler adapter: one engine update entry fanned out to the clients.
#include "game/app/EngineMCScheduler.h"

#include "engine/director/Scheduler.h"

namespace {
// Lets network clients run on the engine's frame through a single engine entry. The engine calls
// this hook with the adapter as a plain Ref, and tick then runs the registered updates and counts
// down the one-shot timers. Updates are keyed by target pointer, timers by a handle.
void tickHook(eng::Ref* target, float dt) {
    static_cast<EngineMCScheduler*>(target)->tick(dt);
}
}  // namespace

EngineMCScheduler::EngineMCScheduler(eng::Scheduler* engine) : engine_(engine) {
    if (engine_) engine_->scheduleUpdate(this, 0, false, &tickHook);
}

EngineMCScheduler* EngineMCScheduler::installOn(eng::Scheduler* engine) {
    if (!engine) return nullptr;
    // Null when nothing is installed or the installed scheduler is of another kind; a new adapter
    // then takes its place.
    auto* current = dynamic_cast<EngineMCScheduler*>(mc::mainScheduler());
    if (current && current->engine_ == engine) return current;
    auto* made = new EngineMCScheduler(engine);
    mc::setMainScheduler(made);
    made->release();  // the engine's entry holds it from here
    return made;
}

EngineMCScheduler::~EngineMCScheduler() {
    // An adapter already replaced by a newer one must not uninstall its successor.
    if (mc::mainScheduler() == this) mc::setMainScheduler(nullptr);
}

void EngineMCScheduler::scheduleUpdate(void* target, std::function<void(float)> update) {
    // One update per target: registering again replaces the earlier function.
    if (target && update) updates_[target] = std::move(update);
}

void EngineMCScheduler::unscheduleUpdate(void* target) {
    updates_.erase(target);
}

int EngineMCScheduler::scheduleOnce(float seconds, std::function<void()> fired) {
    const int handle = ++lastHandle_;
    timers_.push_back({handle, seconds, std::move(fired)});
    return handle;
}

void EngineMCScheduler::cancel(int handle) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->handle == handle) {
            timers_.erase(it);
            return;
        }
    }
}

void EngineMCScheduler::tick(float dt) {
    // Copies: a client may schedule or unschedule from inside its own callback.
    std::vector<std::pair<void*, std::function<void(float)>>> updates(updates_.begin(), updates_.end());
    for (auto& entry : updates) {
        // Skips a client that an earlier callback in this same tick has unscheduled.
        if (updates_.count(entry.first)) entry.second(dt);
    }
    // Due timers leave the list before any fires, so their callbacks can schedule or cancel
    // without breaking this loop.
    std::vector<Once> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        it->left -= dt;
        if (it->left <= 0) {
            due.push_back(std::move(*it));
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (Once& once : due)
        if (once.fired) once.fired();
}
