// Work handed from any thread to the main thread, run once per frame by the director.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// Worker threads (the HTTP client, the Java bridge's natives, the network runtime) must not touch
// the node tree; they post closures here and the director's step runs them on the main thread.
class MainThreadQueue {
public:
    static MainThreadQueue& shared();

    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Safe from any thread. An empty function is ignored.
    void post(std::function<void()> work);

    // Main thread only. Runs, in posting order, what was posted before this call; work posted
    // while these run (by them or by another thread) waits for the next call, so one frame
    // cannot be kept busy forever by work that re-posts itself. Returns how many ran.
    std::size_t runPending();

    std::size_t pendingCount() const;

    // Drops everything queued without running it (tests, shutdown).
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace eng
