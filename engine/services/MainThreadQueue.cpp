// The queue of work posted to the main thread.
#include "engine/services/MainThreadQueue.h"

#include <utility>

namespace eng {

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        batch.swap(pending_);
    }
    // Run outside the lock: a closure may post again, or block on a thread that is posting.
    for (auto& work : batch) work();
    return batch.size();
}

std::size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::clear() {
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        dropped.swap(pending_);
    }
}

}  // namespace eng
