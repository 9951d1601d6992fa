// Decision times of the computer player over every position of its golden decisions: mean, p99 and worst.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/rules_ai/GoldenFormat.h"

namespace {

std::vector<golden::Position> LoadPositions() {
    const char* root = std::getenv("DDZ_SOURCE_DIR");
    if (!root) root = DDZ_SOURCE_DIR_DEFAULT;
    std::ifstream file(std::string(root) + "/tests/rules_ai/golden_decisions.txt");
    std::vector<golden::Position> out;
    std::string line;
    while (std::getline(file, line)) {
        golden::Position p;
        if (golden::Parse(line, p)) out.push_back(p);
    }
    return out;
}

// The thread's processor time: on a shared machine the other processes' share stays out of the figure.
double ThreadUs() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
}

// One iteration replays every position once. A position's time is its median over the iterations, so one
// slice taken by another process does not make a decision look slow; mean, p99 and worst are over positions.
void BM_GoldenReplay(benchmark::State& state) {
    const std::vector<golden::Position> positions = LoadPositions();
    if (positions.empty()) {
        state.SkipWithError("no golden decisions found (set DDZ_SOURCE_DIR)");
        return;
    }
    std::vector<std::vector<double>> times(positions.size());
    int wrong = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < positions.size(); ++i) {
            GameOffline::CLandlordsAI ai;
            golden::Seat(positions[i], ai);
            const double t0 = ThreadUs();
            const std::string answer = golden::Answer(positions[i], ai);
            times[i].push_back(ThreadUs() - t0);
            if (answer != positions[i].answer) ++wrong;
        }
    }
    std::vector<double> medians;
    size_t worstAt = 0;
    for (size_t i = 0; i < times.size(); ++i) {
        std::vector<double>& t = times[i];
        std::nth_element(t.begin(), t.begin() + t.size() / 2, t.end());
        medians.push_back(t[t.size() / 2]);
        if (medians.back() > medians[worstAt]) worstAt = i;
    }
    double sum = 0;
    for (double m : medians) sum += m;
    std::vector<double> sorted = medians;
    std::sort(sorted.begin(), sorted.end());
    state.counters["mean_us"] = sum / static_cast<double>(sorted.size());
    state.counters["p99_us"] = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    state.counters["worst_us"] = sorted.back();
    state.counters["positions"] = static_cast<double>(positions.size());
    // A replay that disagrees with the file measures other decisions than the ones kept.
    state.counters["wrong"] = wrong;
    state.SetLabel("worst: seed " + std::to_string(positions[worstAt].seed));
}
BENCHMARK(BM_GoldenReplay)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
