// Evaluation of the computer player: decision times over seeded whole hands, strength against a random
// baseline on mirrored deals, and the peak memory of the run. Usage: eval_ai [hands] [deals] [seed]
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/modes_offline/Evaluation.h"

namespace {

// Plays seeded whole hands and then mirrored deals, and prints decision times, strength figures
// and peak memory. Each decision of a hand adds its microseconds to the list for its kind; every
// list that is not empty is then sorted in place and printed in milliseconds. Faults from both
// parts are added up and decide the exit status.
void Report(const char* name, std::vector<double>& t) {
    if (t.empty()) return;
    std::sort(t.begin(), t.end());
    std::printf("  %-7s n=%-7zu median %8.3f ms  p99 %8.3f ms  worst %8.3f ms\n", name, t.size(),
                t[t.size() / 2] / 1000.0, t[t.size() * 99 / 100] / 1000.0, t.back() / 1000.0);
}

long PeakKiB() {
    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    // Linux gives this in KiB. It is a high-water mark, so the figure printed at the end is never
    // below the first one.
    return ru.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const int hands = argc > 1 ? std::atoi(argv[1]) : 3000;
    const int deals = argc > 2 ? std::atoi(argv[2]) : 1000;
    const long seed = argc > 3 ? std::atol(argv[3]) : 20261227;
    using namespace GameOffline;

    std::vector<double> times[4];
    int faults = 0;
    srand48(seed);
    CGameTable table;
    tagPLAYER_INFO player = ddztest::LocalPlayer();
    for (int h = 0; h < hands; ++h) {
        // The callback uses the decision kind as an index, so the kinds must run from 0 to 3 in
        // the order of the names below.
        const ddztest::HandOutcome o = ddztest::PlayHand(
            table, player, nullptr, [&](ddztest::DecisionKind k, double us) { times[k].push_back(us); });
        if (!o.fault.empty()) {
            ++faults;
            std::printf("hand %d: %s\n", h, o.fault.c_str());
        }
    }
    std::printf("decision times over %d whole hands, all seats computer players (%d faults):\n", hands,
                faults);
    const char* names[4] = {"bid", "rob", "lead", "follow"};
    for (int k = 0; k < 4; ++k) Report(names[k], times[k]);
    std::printf("peak memory after the whole-hand harness (max resident set): %ld KiB\n", PeakKiB());

    // A seed of its own keeps the deals independent of how many random numbers the hands used.
    const ddztest::MirrorResult r = ddztest::EvaluateMirrored(deals, seed + 1);
    auto show = [](const char* name, const ddztest::SideResult& s) {
        std::printf("  %-26s games %5d  win rate %5.1f%%  average score %+7.2f\n", name, s.games,
                    100.0 * s.WinRate(), s.AverageScore());
    };
    std::printf("strength on %d mirrored deals against a random valid play (%d faults):\n", deals, r.faults);
    show("computer player as banker", r.aiBanker);
    show("computer player as farmer", r.aiFarmer);
    show("baseline as banker", r.baseBanker);
    show("baseline as farmer", r.baseFarmer);
    std::printf("peak memory at the end (max resident set): %ld KiB\n", PeakKiB());
    // A single fault in either part makes the program exit with 1.
    return faults + r.faults == 0 ? 0 : 1;
}
