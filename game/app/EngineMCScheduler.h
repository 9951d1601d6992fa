// The network client's main-thread scheduler over the engine's scheduler: per-frame updates and one-shot
// timers.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "game/network/MCScheduler.h"

namespace eng {
class Scheduler;
}

// One engine update entry drives every client's update and timer, so the clients run inside the director's
// frame with the rest of the game. Timers count the frame times the engine hands over (paused with it).
class EngineMCScheduler : public mc::MCScheduler, public eng::Ref {
public:
    // The application's launch: an adapter over `engine`, which alone holds it, installed as the clients'
    // main scheduler. It goes with the engine's scheduler (the director's end) and uninstalls itself then,
    // so no client is handed a scheduler that is gone. A second call on the same engine keeps the first.
    static EngineMCScheduler* installOn(eng::Scheduler* engine);

    explicit EngineMCScheduler(eng::Scheduler* engine);
    ~EngineMCScheduler() override;

    void scheduleUpdate(void* target, std::function<void(float)> update) override;
    void unscheduleUpdate(void* target) override;
    int scheduleOnce(float seconds, std::function<void()> fired) override;
    void cancel(int handle) override;

    // One engine update: the clients' updates, then the timers that are due.
    void tick(float dt);

private:
    struct Once {
        int handle;
        float left;
        std::function<void()> fired;
    };
    eng::Scheduler* engine_;
    std::map<void*, std::function<void(float)>> updates_;
    std::vector<Once> timers_;
    int lastHandle_ = 0;
};
