// The hall's frame with the League decoration (four flames of 1,200 particles in all and the falling
// pictures) in the desktop game headless on the software renderer, logged in against the test servers:
// the median frame (target under 8 ms), with the slowest tenth and the particles alive as counters; beside
// it the same hall without the decoration.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/desktop/HallSession.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "game/lobby/MainScene.h"

namespace {

// The particles the four flames hold (alive now, and at most).
void particles(MainScene* hall, unsigned int& alive, unsigned int& total) {
    alive = total = 0;
    for (int k = 0; k < MainScene::kFlames; ++k)
        if (auto* fire =
                dynamic_cast<eng::ParticleSystem*>(hall->getChildByTag(MainScene::kTagFlameFirst + k))) {
            alive += fire->getParticleCount();
            total += fire->getTotalParticles();
        }
}

// The pictures under a node (the falling ones under the hall's drop node).
int sprites(eng::Node* node) {
    if (!node) return 0;
    int n = 0;
    for (eng::Node* child : node->getChildren())
        n += (dynamic_cast<eng::Sprite*>(child) ? 1 : 0) + sprites(child);
    return n;
}

void BM_HallFrameWithLeagueDecoration(benchmark::State& state) {
    DesktopDriver* d = deskbench::hall(1.0f / 60);
    MainScene* hall = d && d->closeHallPanels() ? d->hall() : nullptr;
    if (!hall) {
        state.SkipWithError("no hall");
        return;
    }
    // With a League match under way the flames and the falling pictures start (at 0 they stop: the hall's
    // own cost); three seconds of game time bring the flames to their steady number of particles.
    hall->SetStartMatchCount(static_cast<int>(state.range(0)));
    int warm = 0;
    d->stepUntil([&] { return ++warm > 180; }, 181);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        d->frame();
        const double took =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        ms.push_back(took);
        state.SetIterationTime(took / 1000);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_frame_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["p90_frame_ms"] = ms.empty() ? 0 : ms[ms.size() * 9 / 10];
    unsigned int alive = 0, total = 0;
    particles(hall, alive, total);
    state.counters["particles_alive"] = alive;
    state.counters["particles_total"] = total;
    state.counters["falling_pictures"] = sprites(hall->getDropNode());
}
// The argument is the League's match count: 0 (no decoration, the hall alone), 3 (the decoration).
BENCHMARK(BM_HallFrameWithLeagueDecoration)
    ->Arg(0)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    return deskbench::runHallBenchmarks(argc, argv);
}
