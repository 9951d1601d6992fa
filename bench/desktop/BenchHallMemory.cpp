// The desktop game's resident memory over 50 round trips hall -> offline table -> hall, logged in against
// the test servers (target: no growth after the first ten), as counters: the resident memory in the hall
// (settled a few seconds) after round trips 1, 10, 25 and 50, the growth from 10 to 50 and the peak; beside
// them the heap's bytes in use at the same moments and their growth, which tell what the program holds from
// what the allocator keeps of memory freed between blocks still in use. Its own program, so that nothing
// measured before it counts.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "bench/desktop/HallSession.h"
#include "bench/desktop/OfflineSession.h"
#include "engine/director/Director.h"

namespace {

// Bytes handed out by malloc and not freed, of every arena and the blocks mapped apart.
long heapInUseKiB() {
#ifdef __GLIBC__
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
#else
    return 0;
#endif
}

void BM_HallOfflineRoundTrips(benchmark::State& state) {
    DesktopDriver* d = deskbench::hall(0.05f);
    if (!d) {
        state.SkipWithError("no hall");
        return;
    }
    long rss = 0, peak = 0, at10 = 0, heap = 0, heapAt10 = 0;
    deskbench::residentKiB(rss, peak);
    state.counters["rss_hall_MB"] = rss / 1024.0;
    for (auto _ : state) {
        for (int trip = 1; trip <= 50; ++trip) {
            if (!d->closeHallPanels() || !d->enterOffline(600) || !d->leaveTable(600)) {
                state.SkipWithError(("round trip " + std::to_string(trip) + " did not come back").c_str());
                return;
            }
            const bool sampled = trip == 1 || trip == 10 || trip == 25 || trip == 50;
            // A few seconds in the hall first: what the table left behind goes at the director's sweeps.
            if (sampled) d->settle(3 * static_cast<int>(eng::Director::kSweepFrames));
            deskbench::residentKiB(rss, peak);
            heap = heapInUseKiB();
            if (trip == 10) {
                at10 = rss;
                heapAt10 = heap;
            }
            if (sampled) {
                state.counters["rss_trip" + std::to_string(trip) + "_MB"] = rss / 1024.0;
                state.counters["heap_trip" + std::to_string(trip) + "_MB"] = heap / 1024.0;
            }
        }
    }
    state.counters["growth_10_to_50_MB"] = (rss - at10) / 1024.0;
    state.counters["heap_growth_10_to_50_MB"] = (heap - heapAt10) / 1024.0;
    state.counters["peak_MB"] = peak / 1024.0;
}
BENCHMARK(BM_HallOfflineRoundTrips)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return deskbench::runHallBenchmarks(argc, argv);
}
