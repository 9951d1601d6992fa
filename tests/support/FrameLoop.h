// Stepping a headless director against a peer that answers in real time: frames of 1/60 s with a short real
// pause between them, until a condition holds or the time runs out. Header-only: it reaches the engine.
#pragma once

#include <chrono>
#include <ctime>
#include <functional>

#include "engine/director/Director.h"

namespace ddztest {

inline bool stepFramesUntil(eng::Director* director, const std::function<bool()>& done, int timeoutMs,
                            long pauseNs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        director->step(1.0f / 60);
        struct timespec pause = {0, pauseNs};
        nanosleep(&pause, nullptr);
    }
    return true;
}

}  // namespace ddztest
