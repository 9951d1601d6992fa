// Decision times of the computer player on fixed positions, among them the hardest 20-card hands found.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/rules/ai/LandlordsAI.h"
#include "tests/rules_ai/AiTestUtil.h"

using namespace GameOffline;

namespace {

// A banker's first lead with the whole 20-card hand, the others' cards unseen.
CLandlordsAI BankerWith(const std::string& hand) {
    bool used[54] = {};
    std::vector<int> ids = aitest::IdsOf(hand, used);
    CLandlordsAI ai;
    ai.InitMyCards(0, ids.data(), 17);
    ai.InitBankerChair(0, 3);
    ai.InitBottomCards(ids.data() + 17, 3);
    return ai;
}

const char* kHands[] = {
    "33344455566677788899",  // six triples in a row: planes and kicker choices multiply
    "3334445556667778889T",
    "33445566778899TTJJQQ",  // pair runs of every length
    "3456789TJQKA3456789T",  // two overlapping straights
    "33334444555566667777",  // five bombs
    "3456789TJQKA2222sBKK",
};

void BM_LeadHardHand(benchmark::State& state) {
    CLandlordsAI ai = BankerWith(kHands[state.range(0)]);
    int out[20];
    for (auto _ : state) {
        srand48(1);
        benchmark::DoNotOptimize(ai.AutoThrow(1, out, 20));
    }
    state.SetLabel(kHands[state.range(0)]);
}
BENCHMARK(BM_LeadHardHand)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_BidSeededHands(benchmark::State& state) {
    std::vector<CLandlordsAI> seats(32);
    srand48(9);
    for (CLandlordsAI& ai : seats) {
        int deck[54];
        for (int i = 0; i < 54; ++i) deck[i] = i;
        for (int i = 53; i > 0; --i) std::swap(deck[i], deck[lrand48() % (i + 1)]);
        ai.InitMyCards(1, deck, 17);
    }
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(seats[i++ % seats.size()].AutoAuction());
}
BENCHMARK(BM_BidSeededHands)->Unit(benchmark::kMicrosecond);

void BM_FollowSingle(benchmark::State& state) {
    CLandlordsAI ai = BankerWith("3456789TJQKA2222sBKK");
    bool used[54] = {};
    aitest::IdsOf("3456789TJQKA2222sBKK", used);
    std::vector<int> five = aitest::IdsOf("5", used);
    ai.OnThrowCards(2, five.data(), 1);
    int out[20];
    for (auto _ : state) {
        srand48(2);
        benchmark::DoNotOptimize(ai.AutoThrow(0, out, 20));
    }
}
BENCHMARK(BM_FollowSingle)->Unit(benchmark::kMicrosecond);

}  // namespace
