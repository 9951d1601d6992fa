// Benchmarks of the rules engine: classification of random plays of every type and the hint cycle.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/rules/CSKTable.h"
#include "game/rules/KorCards.h"

namespace {

// Offsets inside a suit: 0 is the two, 1 the three ... 12 the ace.
int Id(int offset, int suit) {
    // Suits give the ids 0 to 51, so offset 1 in suit 2 is 27. The ids 52 and 53 lie outside this
    // formula and form the BOMB_2King play.
    return suit * 13 + offset;
}

int RandomInt(int lo, int hi) {
    // Both ends are included. Drawing from lrand48 makes the results repeatable after srand48.
    return lo + static_cast<int>(lrand48() % (hi - lo + 1));
}

// Picks `k` suits of one face that are still free in `used`.
void TakeFace(std::vector<int>& ids, bool* used, int offset, int k) {
    // The suits are shuffled first, so the free ones are taken in random order. If fewer than k
    // are free, fewer cards are added and nothing reports it.
    int suits[4] = {0, 1, 2, 3};
    for (int i = 3; i > 0; --i) std::swap(suits[i], suits[lrand48() % (i + 1)]);
    for (int i = 0; i < 4 && k > 0; ++i) {
        const int id = Id(offset, suits[i]);
        if (!used[id]) {
            used[id] = true;
            ids.push_back(id);
            --k;
        }
    }
}

// Any free card whose face is not in [lo, hi] (offsets).
void TakeOther(std::vector<int>& ids, bool* used, int lo, int hi) {
    // Draws until a card fits, so a free card outside the range must exist or the loop does not
    // end.
    for (;;) {
        const int id = RandomInt(0, 53);
        if (used[id]) continue;
        // The ids 52 and 53 skip the range test, since 52 % 13 and 53 % 13 would pass for a two
        // and a three.
        if (id < 52 && id % 13 >= lo && id % 13 <= hi) continue;
        used[id] = true;
        ids.push_back(id);
        return;
    }
}

// One random candidate for a play of the given type; the caller keeps it only if it classifies so.
std::vector<int> Candidate(unsigned type) {
    std::vector<int> ids;
    bool used[54] = {false};
    switch (type) {
        case Single:
            // No offset is negative, so the range -1 to -1 excludes nothing.
            TakeOther(ids, used, -1, -1);
            break;
        case Couple:
            TakeFace(ids, used, RandomInt(0, 12), 2);
            break;
        case Three:
            TakeFace(ids, used, RandomInt(0, 12), 3);
            break;
        case Bomb:
            TakeFace(ids, used, RandomInt(0, 12), 4);
            break;
        case BOMB_2King:
            ids = {53, 52};
            break;
        case Three_1:
        case Three_Couple: {
            const int main = RandomInt(0, 12);
            TakeFace(ids, used, main, 3);
            int kick = RandomInt(0, 12);
            while (kick == main) kick = RandomInt(0, 12);
            TakeFace(ids, used, kick, type == Three_1 ? 1 : 2);
            break;
        }
        case Four_2:
        case Four_2_Couple: {
            const int four = RandomInt(0, 12);
            TakeFace(ids, used, four, 4);
            if (type == Four_2) {
                TakeOther(ids, used, four, four);
                TakeOther(ids, used, four, four);
            } else {
                for (int pairs = 0; pairs < 2;) {
                    const int face = RandomInt(0, 12);
                    // Three suits are enough to find a face already taken: a pair uses two of the
                    // four suits, so at least one of them is among the first three. This keeps the
                    // two pairs on different faces.
                    if (face == four || used[Id(face, 0)] || used[Id(face, 1)] || used[Id(face, 2)]) continue;
                    TakeFace(ids, used, face, 2);
                    ++pairs;
                }
            }
            break;
        }
        case ABT_Single:
        case ABT_Couple:
        case ABT_Three: {
            const int per = type == ABT_Single ? 1 : type == ABT_Couple ? 2 : 3;
            // The upper bounds keep a play within a hand of 20 cards: 12 singles, 10 pairs or 6
            // triples.
            const int runs = per == 1 ? RandomInt(5, 12) : per == 2 ? RandomInt(3, 10) : RandomInt(2, 6);
            // Starts at the three and ends at the ace at the latest, so the two never joins a run.
            // With 12 runs the only start is 1; with 5 the last start is 8, covering 8 to 12.
            const int from = RandomInt(1, 13 - runs);
            for (int r = 0; r < runs; ++r) TakeFace(ids, used, from + r, per);
            break;
        }
        case ABT_Three_1:
        case ABT_Three_Couple: {
            const bool pairs = type == ABT_Three_Couple;
            // Four triples with pairs, or five with singles, come to exactly 20 cards.
            const int runs = pairs ? RandomInt(2, 4) : RandomInt(2, 5);
            const int from = RandomInt(1, 13 - runs);
            for (int r = 0; r < runs; ++r) TakeFace(ids, used, from + r, 3);
            for (int k = 0; k < runs; ++k) {
                if (!pairs) {
                    TakeOther(ids, used, from, from + runs - 1);
                    continue;
                }
                for (;;) {
                    const int face = RandomInt(0, 12);
                    if ((face >= from && face < from + runs) || used[Id(face, 0)] || used[Id(face, 1)])
                        continue;
                    TakeFace(ids, used, face, 2);
                    break;
                }
            }
            break;
        }
    }
    // Shuffled so that the classifier does not receive the main cards and kickers in the order
    // they were built.
    for (int i = static_cast<int>(ids.size()) - 1; i > 0; --i) std::swap(ids[i], ids[lrand48() % (i + 1)]);
    return ids;
}

// The position in this list is the argument of BM_Classify, so its range 0 to 13 must follow the
// 14 entries.
const unsigned kTypes[] = {Single,     Couple,        Three,     Three_1,     Three_Couple,
                           ABT_Single, ABT_Couple,    ABT_Three, ABT_Three_1, ABT_Three_Couple,
                           Four_2,     Four_2_Couple, Bomb,      BOMB_2King};

std::vector<std::vector<int>> PlaysOf(unsigned type, int count) {
    // A seed for each type gives the same plays whichever benchmarks run before. The loop below
    // ends only when enough candidates classify as the type, so a new type needs its own case in
    // Candidate.
    srand48(1000 + type);
    CSKTable table;
    std::vector<std::vector<int>> plays;
    while (static_cast<int>(plays.size()) < count) {
        std::vector<int> ids = Candidate(type);
        if (static_cast<unsigned>(table.IsValidCards(ids.data(), static_cast<int>(ids.size()), nullptr)) ==
            type)
            plays.push_back(ids);
    }
    return plays;
}

void BM_Classify(benchmark::State& state) {
    const unsigned type = kTypes[state.range(0)];
    std::vector<std::vector<int>> plays = PlaysOf(type, 256);
    CSKTable table;
    tagCARD_UNITE list;
    std::size_t next = 0;
    for (auto _ : state) {
        // The mask works as a modulo only because 256 plays were built; the two numbers must
        // change together.
        std::vector<int>& ids = plays[next++ & 255];
        // Cleared on each round so that no result of the last play is carried over; this cost is
        // part of the time measured.
        std::memset(&list, 0, sizeof(list));
        benchmark::DoNotOptimize(
            table.GetUniteDetails(ids.data(), static_cast<int>(ids.size()), list, UNITE_MASK_ALL));
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(type));
}
BENCHMARK(BM_Classify)->DenseRange(0, 13)->Repetitions(5)->ReportAggregatesOnly(true);

// Plays of every type in one mixed stream.
void BM_ClassifyMixed(benchmark::State& state) {
    std::vector<std::vector<int>> plays;
    for (unsigned type : kTypes) {
        auto some = PlaysOf(type, 64);
        plays.insert(plays.end(), some.begin(), some.end());
    }
    srand48(5);
    // Without the shuffle the plays would arrive in blocks of 64 of one type, and the stream would
    // not be mixed.
    for (int i = static_cast<int>(plays.size()) - 1; i > 0; --i)
        std::swap(plays[i], plays[lrand48() % (i + 1)]);
    CSKTable table;
    tagCARD_UNITE list;
    std::size_t next = 0;
    for (auto _ : state) {
        // There are 14 times 64, or 896, plays, which is no power of two, so a mask would not do
        // here.
        std::vector<int>& ids = plays[next++ % plays.size()];
        std::memset(&list, 0, sizeof(list));
        benchmark::DoNotOptimize(
            table.GetUniteDetails(ids.data(), static_cast<int>(ids.size()), list, UNITE_MASK_ALL));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClassifyMixed)->Repetitions(5)->ReportAggregatesOnly(true);

// Trio-heavy hands: three of each face from three to eight and two more cards.
std::vector<std::vector<int>> TrioHands(int count) {
    srand48(31337);
    std::vector<std::vector<int>> hands;
    for (int h = 0; h < count; ++h) {
        std::vector<int> ids;
        bool used[54] = {false};
        for (int offset = 1; offset <= 6; ++offset) TakeFace(ids, used, offset, 3);
        // These two cards may be any that are left, including the fourth of a face already held as
        // a triple.
        TakeOther(ids, used, -1, -1);
        TakeOther(ids, used, -1, -1);
        ids.resize(20, -1);
        hands.push_back(ids);
    }
    return hands;
}

// Any text other than "pairs" selects the singles. Ids 1, 14 and 27 are one face in three suits,
// and 3 with 16 is a pair.
tagUNITE_TYPE Current(const char* which) {
    // Two-triple planes: three-three-three four-four-four with two singles or two pairs.
    std::vector<int> ids = std::strcmp(which, "pairs") == 0
                               ? std::vector<int>{1, 14, 27, 2, 15, 28, 3, 16, 4, 17}
                               : std::vector<int>{1, 14, 27, 2, 15, 28, 3, 4};
    CSKTable table;
    tagUNITE_TYPE play;
    table.IsValidCards(ids.data(), static_cast<int>(ids.size()), &play);
    return play;
}

// The card manager's hint cycle: each press proposes the next hint, skipping the main cards of
// hints already shown, and starts over after the last. One iteration is one proposal.
void HintCycle(benchmark::State& state, tagUNITE_TYPE current) {
    std::vector<std::vector<int>> hands = TrioHands(16);
    CSKTable table;
    std::size_t which = 0;
    int shown[20];
    KorInitChairCards(shown, 20);
    for (auto _ : state) {
        const std::vector<int>& own = hands[which];
        int out[20];
        int k = 0;
        // The first try leaves out the cards already shown. If it finds nothing, the marks are
        // cleared and the full hand is tried once more, which starts the cycle over.
        for (int attempt = 0; attempt < 2; ++attempt) {
            int hand[20];
            // The shown cards are removed from a copy, so the hand itself stays whole for later
            // rounds.
            std::memcpy(hand, own.data(), sizeof(hand));
            KorRemoveCardIDs(hand, 20, shown, 20);
            k = table.OnTipCards(&current, hand, out, 20);
            if (k >= 1) break;
            // Must be read before the marks are cleared. If nothing was marked, the hand was
            // already tried in full and a second try would only repeat it.
            bool empty = KorGetCardsCount(shown, 20) == 0;
            KorInitChairCards(shown, 20);
            if (empty) break;
        }
        // k is below 1 here only if the hand gave no hint with nothing marked as shown, so a hand
        // that has hints goes on cycling.
        if (k >= 1) {
            table.GetTipMainCards(out, shown, 20);
            tagUNITE_TYPE play;
            const int type = table.IsValidCards(out, k, &play);
            if (type == static_cast<int>(Single) || type == static_cast<int>(Couple)) {
                // For a single or a pair, the whole face is marked, not just the cards proposed.
                // With 1, 14 and 27 in hand and 1 proposed, the other two are marked as well, so
                // the next hint moves to another face.
                const int face = CSKTable::SK_GetCardIndex(out[0]);
                for (int id : own)
                    if (id != -1 && CSKTable::SK_GetCardIndex(id) == face) KorJoinCardID(shown, 20, id, true);
            }
        } else {
            // This hand is done: move to the next one.
            which = (which + 1) % hands.size();
            KorInitChairCards(shown, 20);
        }
        benchmark::DoNotOptimize(k);
    }
}

void BM_HintCyclePlaneWithSingles(benchmark::State& state) {
    HintCycle(state, Current("singles"));
}
void BM_HintCyclePlaneWithPairs(benchmark::State& state) {
    HintCycle(state, Current("pairs"));
}
void BM_HintCycleLeading(benchmark::State& state) {
    tagUNITE_TYPE lead;
    // A zeroed play stands for having nothing to beat.
    std::memset(&lead, 0, sizeof(lead));
    HintCycle(state, lead);
}
BENCHMARK(BM_HintCyclePlaneWithSingles)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HintCyclePlaneWithPairs)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HintCycleLeading)->Repetitions(5)->ReportAggregatesOnly(true);

// The automatic move against a plane from the same hands.
void BM_AutoThrowPlane(benchmark::State& state) {
    std::vector<std::vector<int>> hands = TrioHands(16);
    CSKTable table;
    tagUNITE_TYPE current = Current("singles");
    std::size_t next = 0;
    for (auto _ : state) {
        // The mask matches the 16 hands built above.
        std::vector<int>& hand = hands[next++ & 15];
        int out[20];
        benchmark::DoNotOptimize(table.OnAutoThrowCards(&current, hand.data(), out, 20));
    }
}
BENCHMARK(BM_AutoThrowPlane)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
