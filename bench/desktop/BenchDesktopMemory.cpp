// The desktop game's resident memory over 200 offline hands (target: a peak under 150 MB, no growth from
// hand to hand), as counters: the resident memory after hands 1, 10, 50, 100 and 200, its growth from hand 50
// to hand 200, and the peak. Its own program, so that nothing measured before it counts in the peak.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/desktop/OfflineSession.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"

namespace {

void BM_DesktopMemoryOver200Hands(benchmark::State& state) {
    // 20 frames per second of game time: the same hands in fewer frames; memory does not depend on it.
    DesktopDriver* d = deskbench::offlineTable(0.05f);
    if (!d) {
        state.SkipWithError("no offline table");
        return;
    }
    long rss = 0, peak = 0, at50 = 0;
    deskbench::residentKiB(rss, peak);
    state.counters["rss_table_MB"] = rss / 1024.0;
    for (auto _ : state) {
        for (int hand = 1; hand <= 200; ++hand) {
            if (!d->playHand(DesktopDriver::Seat::AutoPlay, 20 * 600) || !d->continueHand()) {
                state.SkipWithError(("hand " + std::to_string(hand) + " did not end").c_str());
                return;
            }
            deskbench::residentKiB(rss, peak);
            if (hand == 1 || hand == 10 || hand == 50 || hand == 100 || hand == 200)
                state.counters["rss_hand" + std::to_string(hand) + "_MB"] = rss / 1024.0;
            if (hand == 50) at50 = rss;
        }
        state.counters["growth_50_to_200_MB"] = (rss - at50) / 1024.0;
    }
    state.counters["peak_MB"] = peak / 1024.0;
    // Where it goes: the pictures held, each once decoded and once as the renderer's texture.
    eng::Director::getInstance()->getTextureCache()->dumpCachedTextureInfo();
}
BENCHMARK(BM_DesktopMemoryOver200Hands)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return deskbench::runBenchmarks(argc, argv);
}
