// The desktop game's resident memory over 50 round trips hall -> offline table -> hall, logged in against
// the test servers (target: no growth after the first ten), as counters: the resident memory in the hall
// (settled a few seconds) after round trips 1, 10, 25 and 50, the growth from 10 to 50 and the peak. Its own
// program, so that nothing measured before it counts.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/desktop/HallSession.h"
#include "bench/desktop/OfflineSession.h"
#include "engine/director/Director.h"

namespace {

void BM_HallOfflineRoundTrips(benchmark::State& state) {
    DesktopDriver* d = deskbench::hall(0.05f);
    if (!d) {
        state.SkipWithError("no hall");
        return;
    }
    long rss = 0, peak = 0, at10 = 0;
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
            if (trip == 10) at10 = rss;
            if (sampled) state.counters["rss_trip" + std::to_string(trip) + "_MB"] = rss / 1024.0;
        }
    }
    state.counters["growth_10_to_50_MB"] = (rss - at10) / 1024.0;
    state.counters["peak_MB"] = peak / 1024.0;
}
BENCHMARK(BM_HallOfflineRoundTrips)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return deskbench::runHallBenchmarks(argc, argv);
}
