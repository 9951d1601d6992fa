// Whole offline hands of the desktop game per second: the table scene stepped headless at 60 frames per
// second of game time with no sleeping, the two computer seats by their clocks and the own seat on the
// table's auto-play; and the slowest frame of a hand (what a player would see as a stall), for the first hand
// (the table's art and fonts still loading as they are first shown) and for the hands after it, the latter
// also in processor time of the stepping thread, which others' work on a busy machine does not swell.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/desktop/OfflineSession.h"

namespace {

void BM_DesktopOfflineHands(benchmark::State& state) {
    DesktopDriver* d = deskbench::offlineTable(1.0f / 60);
    if (!d) {
        state.SkipWithError("no offline table");
        return;
    }
    long hands = 0, frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    double worst = 0, worstFirst = 0, worstCpu = 0;
    for (auto _ : state) {
        d->resetWorstFrame();
        const long before = d->framesStepped();
        const bool ended = d->playHand(DesktopDriver::Seat::AutoPlay, 60 * 600) != nullptr;
        double& slot = hands == 0 ? worstFirst : worst;
        slot = d->worstFrameMs() > slot ? d->worstFrameMs() : slot;
        if (hands > 0) worstCpu = d->worstFrameCpuMs() > worstCpu ? d->worstFrameCpuMs() : worstCpu;
        frames += d->framesStepped() - before;
        if (!ended || !d->continueHand()) {
            state.SkipWithError("a hand did not end");
            break;
        }
        ++hands;
    }
    state.counters["hands_per_s"] =
        benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
    state.counters["frames_per_hand"] = hands ? static_cast<double>(frames) / hands : 0;
    state.counters["worst_frame_first_hand_ms"] = worstFirst;
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.counters["mean_frame_ms"] = frames ? ms / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_DesktopOfflineHands)->Unit(benchmark::kMillisecond)->Iterations(4)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return deskbench::runBenchmarks(argc, argv);
}
