// Evaluation of the computer player: decision times over seeded whole hands, strength against a random
// baseline on mirrored deals, and the peak memory of the run. Usage: eval_ai [hands] [deals] [seed]
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/rules_ai/Baseline.h"
#include "tests/modes_offline/HandHarness.h"

namespace {

struct Side {
    int games = 0;
    int wins = 0;
    long long score = 0;
};

void Report(const char* name, std::vector<double>& t) {
    if (t.empty()) return;
    std::sort(t.begin(), t.end());
    std::printf("  %-7s n=%-7zu median %8.3f ms  p99 %8.3f ms  worst %8.3f ms\n", name, t.size(),
                t[t.size() / 2] / 1000.0, t[t.size() * 99 / 100] / 1000.0, t.back() / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
    const int hands = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int deals = argc > 2 ? std::atoi(argv[2]) : 1000;
    const long seed = argc > 3 ? std::atol(argv[3]) : 20261227;
    using namespace GameOffline;

    std::vector<double> times[4];
    int faults = 0;
    {
        srand48(seed);
        CGameTable table;
        tagPLAYER_INFO player = ddztest::LocalPlayer();
        for (int h = 0; h < hands; ++h) {
            const ddztest::HandOutcome o = ddztest::PlayHand(
                table, player, nullptr, [&](ddztest::DecisionKind k, double us) { times[k].push_back(us); });
            if (!o.fault.empty()) {
                ++faults;
                std::printf("hand %d: %s\n", h, o.fault.c_str());
            }
        }
    }
    std::printf("decision times over %d whole hands (%d faults):\n", hands, faults);
    const char* names[4] = {"bid", "rob", "lead", "follow"};
    for (int k = 0; k < 4; ++k) Report(names[k], times[k]);

    // Mirrored deals: the computer player takes the banker seat against two baseline farmers, then the same
    // deal is played again with the baseline as banker against two computer farmers.
    Side asBanker, asFarmer;
    Side baseBanker, baseFarmer;
    srand48(seed + 1);
    for (int d = 0; d < deals; ++d) {
        int deck[54];
        for (int i = 0; i < 54; ++i) deck[i] = i;
        SvrKorTRandomSort(deck, 54);
        const long dealSeed = lrand48();
        for (int mirror = 0; mirror < 2; ++mirror) {
            srand48(dealSeed);
            CGameTable table;
            table.SetNextDeck(deck);
            tagPLAYER_INFO player = ddztest::LocalPlayer();
            // The seats are fixed once the banker is known; until then every seat bids with the computer
            // player.
            ddztest::ThrowChooser choosers[3];
            int bankerSeen = -1;
            for (int k = 0; k < 3; ++k)
                choosers[k] = [&, k, mirror](CGameTable& t, int chair, tagTHROW_CARDS& play) {
                    bankerSeen = t.GetBankerChair();
                    const bool aiSeat = (chair == bankerSeen) == (mirror == 0);
                    if (aiSeat) {
                        bool thrown = false;
                        t.OnAutoThrow(thrown, &play);
                        return thrown;
                    }
                    (void)k;
                    return ddzbench::RandomThrow(t, chair, play);
                };
            const ddztest::HandOutcome o = ddztest::PlayHand(table, player, choosers);
            if (!o.fault.empty() || o.banker < 0) {
                ++faults;
                continue;
            }
            const bool bankerWon = o.winner == o.banker;
            const int bankerScore = o.diffs[o.banker];
            const int farmerScore = o.diffs[(o.banker + 1) % 3];
            Side& ai = mirror == 0 ? asBanker : asFarmer;
            Side& base = mirror == 0 ? baseFarmer : baseBanker;
            ai.games += 1;
            base.games += 1;
            const bool aiWon = mirror == 0 ? bankerWon : !bankerWon;
            ai.wins += aiWon ? 1 : 0;
            base.wins += aiWon ? 0 : 1;
            ai.score += mirror == 0 ? bankerScore : farmerScore;
            base.score += mirror == 0 ? farmerScore : bankerScore;
        }
    }
    auto show = [](const char* name, const Side& s) {
        if (s.games == 0) return;
        std::printf("  %-26s games %5d  win rate %5.1f%%  average score %+7.2f\n", name, s.games,
                    100.0 * s.wins / s.games, static_cast<double>(s.score) / s.games);
    };
    std::printf("strength on %d mirrored deals against a random valid play:\n", deals);
    show("computer player as banker", asBanker);
    show("computer player as farmer", asFarmer);
    show("baseline as banker", baseBanker);
    show("baseline as farmer", baseFarmer);

    struct rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    std::printf("peak memory (max resident set): %ld KiB\n", ru.ru_maxrss);
    std::printf("faults: %d\n", faults);
    return faults == 0 ? 0 : 1;
}
