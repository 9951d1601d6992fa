// A frame pump with a fake clock standing in for the engine's scheduler in the network tests.
#pragma once

#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "engine/base/Ref.h"
#include "game/network/MCScheduler.h"

namespace nettest {

class FakeScheduler : public mc::MCScheduler {
public:
    void scheduleUpdate(void* target, std::function<void(float)> update) override {
        updates_[target] = update;
    }
    void unscheduleUpdate(void* target) override { updates_.erase(target); }
    int scheduleOnce(float seconds, std::function<void()> fired) override {
        int handle = ++lastHandle_;
        timers_.push_back({handle, now_ + seconds, fired});
        requested.push_back(seconds);
        return handle;
    }
    void cancel(int handle) override {
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->handle == handle) {
                timers_.erase(it);
                ++cancelled;
                return;
            }
        }
    }

    // One frame of dt seconds on the fake clock: due timers, then the updates,
    // then the end-of-frame releases.
    void frame(float dt = 1.0f / 60) {
        now_ += dt;
        for (size_t i = 0; i < timers_.size();) {
            if (timers_[i].due <= now_ + 1e-6) {
                auto fired = timers_[i].fired;
                timers_.erase(timers_.begin() + static_cast<long>(i));
                firedAt.push_back(now_);
                fired();
            } else {
                ++i;
            }
        }
        auto updates = updates_;
        for (auto& u : updates) {
            if (updates_.count(u.first)) u.second(dt);
        }
        eng::AutoreleasePool::current().drain();
        ++frames;
    }

    // Pumps frames (1 ms of real time apart, so the network thread gets to run)
    // until done() holds or the real-time bound passes; returns done().
    bool pumpUntil(const std::function<bool()>& done, int boundMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            usleep(1000);
        }
        return true;
    }
    // Pumps for a stretch of real time, to show that nothing more arrives.
    void pumpFor(int ms) {
        pumpUntil([] { return false; }, ms);
    }

    double now() const { return now_; }
    size_t pendingTimers() const { return timers_.size(); }
    size_t updateCount() const { return updates_.size(); }

    std::vector<float> requested;
    std::vector<double> firedAt;
    int cancelled = 0;
    long frames = 0;

private:
    struct Timer {
        int handle;
        double due;
        std::function<void()> fired;
    };
    std::map<void*, std::function<void(float)>> updates_;
    std::vector<Timer> timers_;
    double now_ = 0;
    int lastHandle_ = 0;
};

}  // namespace nettest
