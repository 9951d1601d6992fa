// Tests of the main-thread work queue: per-call batches and posts from other threads.
#include "engine/services/MainThreadQueue.h"

#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks that runPending() runs the batch queued when it starts, in posting order, and answers how
// many it ran, leaving work posted meanwhile for the next call. Posts from four threads must all
// be counted and run once, and empty or cleared work must not run. The posted lambdas capture the
// test's locals by reference, so they have to run or be dropped while those locals live.
TEST(MainThreadQueue, RunsInPostingOrderAndDefersWorkPostedWhileRunning) {
    eng::MainThreadQueue queue;
    std::vector<int> seen;
    queue.post([&] {
        seen.push_back(1);
        queue.post([&] { seen.push_back(3); });
    });
    queue.post([&] { seen.push_back(2); });

    EXPECT_EQ(queue.runPending(), 2u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.pendingCount(), 1u);

    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.runPending(), 0u);
}

TEST(MainThreadQueue, AcceptsPostsFromManyThreadsWithoutLoss) {
    eng::MainThreadQueue queue;
    std::atomic<int> sum{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) {
        workers.emplace_back([&queue, &sum] {
            for (int i = 0; i < 500; ++i) queue.post([&sum] { ++sum; });
        });
    }
    std::size_t ran = 0;
    while (ran < 2000) ran += queue.runPending();  // bounded: exactly 2000 posts are coming
    for (auto& worker : workers) worker.join();
    // The loop leaves ran at 2000 or more, so this drain can only expose a surplus, such as a post
    // that runs twice.
    ran += queue.runPending();
    EXPECT_EQ(ran, 2000u);
    EXPECT_EQ(sum.load(), 2000);
}

TEST(MainThreadQueue, IgnoresEmptyWorkAndClearDropsWithoutRunning) {
    eng::MainThreadQueue queue;
    bool ran = false;
    queue.post(std::function<void()>());
    queue.post([&] { ran = true; });
    queue.clear();
    EXPECT_EQ(queue.runPending(), 0u);
    EXPECT_FALSE(ran);
}

}  // namespace
