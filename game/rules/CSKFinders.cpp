// Per-type play finders of the rules engine: the smallest play of one type above a given play.
#include <cstdint>
#include <cstring>

#include "game/rules/CSKTable.h"
#include "game/rules/CSKTableDetail.h"

using namespace sk_detail;

namespace {

constexpr int kMaxRuns = 12;  // faces three .. ace
// Kicker choices are enumerated over at most this many remaining cards: what a full hand can leave
// beside a plane or a four. A longer array (never a hand) would make the enumeration explode, so its
// kicker list is cut here, dropping the highest faces.
constexpr int kMaxKickList = kMaxHandCards;

// Every choice of k entries out of n as bit masks, in increasing numeric order (Gosper's step).
template <typename Visit>
void ForEachChoice(int n, int k, Visit visit) {
    if (k <= 0 || k > n || n > kMaxKickList) return;
    const std::uint64_t limit = std::uint64_t{1} << n;
    std::uint64_t choice = (std::uint64_t{1} << k) - 1;
    while (choice < limit) {
        visit(choice);
        const std::uint64_t low = choice & (~choice + 1);
        const std::uint64_t ripple = choice + low;
        // low is a power of two: the step's division by it is a shift.
        choice = (((ripple ^ choice) >> 2) >> __builtin_ctzll(low)) | ripple;
    }
}

// Sum of the ranks of the chosen list entries; ranks[i] is the rank of entry i.
int SumRanks(const int* ranks, std::uint64_t choice) {
    int sum = 0;
    for (; choice != 0; choice &= choice - 1) sum += ranks[__builtin_ctzll(choice)];
    return sum;
}

void RanksOf(const int* faces, int n, int* ranks) {
    for (int i = 0; i < n; ++i) ranks[i] = Rank(faces[i]);
}

bool BothJokers(const int* h) {
    return h[14] > 0 && h[15] > 0;
}

// The key to beat: the play's own when it is of this type, which then must hold `count` cards (false
// when it does not: nothing of this type answers it); 0 against a play of another type.
bool BeatOf(const tagUNITE_TYPE& io, unsigned int type, int count, int& beat) {
    beat = 0;
    if (io.type != static_cast<int>(type)) return true;
    if (io.count != count) return false;
    beat = io.value;
    return true;
}

// 1 when each of the `size` faces from `from` up holds at least `per` cards.
bool RunHolds(const int* h, int from, int size, int per) {
    for (int i = 0; i < size; ++i)
        if (h[from + i] < per) return false;
    return true;
}

// Appends the chosen list entries as groups of `per` cards after the first `groups`; answers the new count.
int AppendChosen(const int* list, int listed, std::uint64_t choice, int per, int* faces, int* ks,
                 int groups) {
    for (int i = 0; i < listed; ++i) {
        if ((choice >> i) & 1) {
            faces[groups] = list[i];
            ks[groups++] = per;
        }
    }
    return groups;
}

// Kicker cards left when the given faces lose `take` cards each (all of them when take < 0),
// one list entry per card, faces ascending over all 16 slots.
int ListKickerCards(const int* h, int from, int runs, int take, int* list) {
    int size = 0;
    for (int face = 0; face < kSlots; ++face) {
        int left = h[face];
        if (face >= from && face < from + runs) left = take < 0 ? 0 : left - take;
        for (int c = 0; c < left && size < kMaxKickList; ++c) list[size++] = face;
    }
    return size;
}

// Faces 1..13 that still hold a pair when the given faces lose `take` cards each.
int ListPairFaces(const int* h, int from, int runs, int take, int* list) {
    int size = 0;
    for (int face = 1; face <= 13; ++face) {
        int left = h[face];
        if (face >= from && face < from + runs) left -= take;
        if (left >= 2) list[size++] = face;
    }
    return size;
}

struct Best {
    bool found = false;
    int key = 0;
    int from = 0;
    std::uint64_t choice = 0;

    // Smallest key above beat; on equal keys the first met stays.
    void Offer(int k, int beat, int f, std::uint64_t c) {
        if (k > beat && (!found || k < key)) {
            found = true;
            key = k;
            from = f;
            choice = c;
        }
    }
};

}  // namespace

int CSKTable::GetSameCardsCountEx(int* histogram, int slots, int need, int wild, int beat) {
    if (histogram == nullptr || need > kMaxCards) return -1;
    const int bonus = need > 4 ? need * 10000 - 40000 : 0;
    int best = -1;
    int bestKey = 0;
    const int m = std::min(slots, kSlots);
    for (int face = 0; face < m; ++face) {
        const int c = histogram[face];
        if (c <= 0 || c + wild < need) continue;
        const int key = Rank(face) + bonus;
        if (key > beat && (best < 0 || key < bestKey)) {
            best = face;
            bestKey = key;
        }
    }
    return best;
}

int CSKTable::GetDoublenCardsCount(int* histogram, int slots, int mainCount, int kickCount, int wild,
                                   int beat, int& mainFace, int& kickFace) {
    if (histogram == nullptr) return 0;
    const int m = std::min(slots, kSlots);
    // A true single or pair is preferred as the kicker over one broken out of a larger group,
    // even when the larger group would give a smaller key.
    const bool exactPass = kickCount == 1 || kickCount == 2;
    for (int pass = exactPass ? 0 : 1; pass < 2; ++pass) {
        bool found = false;
        int bestKey = 0;
        for (int main = 0; main < m; ++main) {
            const int c = histogram[main];
            if (c <= 0 || c + wild < mainCount) continue;
            for (int kick = 0; kick < m; ++kick) {
                const int k = histogram[kick];
                if (kick == main || k <= 0) continue;
                if (pass == 0 ? k != kickCount : k < kickCount) continue;
                const int key = 10000 * Rank(main) + Rank(kick);
                if (key > beat && (!found || key < bestKey)) {
                    found = true;
                    bestKey = key;
                    mainFace = main;
                    kickFace = kick;
                }
            }
        }
        if (found) return 1;
    }
    return 0;
}

int CSKTable::GetCardType_Single(int* cards, int n, tagUNITE_TYPE& io) {
    if (cards == nullptr) return 0;
    // Whatever io's type is, its key is what must be beaten (callers gate this finder by type).
    const int beat = io.value;
    int best = -1;
    int bestRank = 0;
    for (int i = 0; i < n && cards[i] != -1; ++i) {
        if (cards[i] < 0 || cards[i] > 53) continue;  // not a card; never proposed
        const int r = SK_GetRankByCardID(cards[i], GetCurrentRank());
        if (r > beat && (best < 0 || r < bestRank)) {
            best = cards[i];
            bestRank = r;
        }
    }
    if (best < 0) return 0;
    io.type = Single;
    io.mask = static_cast<int>(MaskOf(Single));
    io.value = bestRank;
    io.count = 1;
    std::fill(io.cards, io.cards + kMaxCards, -1);
    io.cards[0] = best;
    return 1;
}

int CSKTable::PlaceSameFaces(int* cards, int n, int* histogram, int faceSlots, int wild, tagUNITE_TYPE& io,
                             unsigned int type, int need) {
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    const int face = GetSameCardsCountEx(h, kSlots, need, wild, io.value);
    if (face < 0) return 0;
    return PlaceResult(cards, n, io, type, Rank(face), &face, &need, 1);
}

int CSKTable::PlaceThreeWithKicker(int* cards, int n, int* histogram, int faceSlots, int wild,
                                   tagUNITE_TYPE& io, unsigned int type, int kick) {
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    int faces[2];
    if (!GetDoublenCardsCount(h, kSlots, 3, kick, wild, io.value, faces[0], faces[1])) return 0;
    const int ks[2] = {3, kick};
    return PlaceResult(cards, n, io, type, 10000 * Rank(faces[0]) + Rank(faces[1]), faces, ks, 2);
}

int CSKTable::GetCardType_Couple(int* cards, int n, int* histogram, int faceSlots, int wild,
                                 tagUNITE_TYPE& io) {
    return PlaceSameFaces(cards, n, histogram, faceSlots, wild, io, Couple, 2);
}

int CSKTable::GetCardType_Three(int* cards, int n, int* histogram, int faceSlots, int wild,
                                tagUNITE_TYPE& io) {
    return PlaceSameFaces(cards, n, histogram, faceSlots, wild, io, Three, 3);
}

int CSKTable::GetCardType_Three_1(int* cards, int n, int* histogram, int faceSlots, int wild,
                                  tagUNITE_TYPE& io) {
    return PlaceThreeWithKicker(cards, n, histogram, faceSlots, wild, io, Three_1, 1);
}

int CSKTable::GetCardType_Three_Couple(int* cards, int n, int* histogram, int faceSlots, int wild,
                                       tagUNITE_TYPE& io) {
    return PlaceThreeWithKicker(cards, n, histogram, faceSlots, wild, io, Three_Couple, 2);
}

int CSKTable::GetCardType_ABT_Single(int* cards, int n, int* histogram, int faceSlots, int, tagUNITE_TYPE& io,
                                     int size) {
    if (size <= 4 || n < 1) return 0;
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    // Against a straight the length is that straight's; otherwise it is free and the run is as
    // long as the hand allows from its start.
    const bool fixed = io.type == static_cast<int>(ABT_Single);
    const int length = fixed ? io.count : 5;
    if (length <= 4) return 0;
    const int cap = fixed ? length : kMaxRuns;
    const int beat = fixed ? io.value : 0;
    for (int from = 2; from < 15 - length; ++from) {
        int run = 0;
        while (from + run <= 13 && run < cap && h[from + run] > 0) ++run;
        if (fixed ? run != length : run < 5) continue;
        const int key = 100 + Rank(from);
        if (key <= beat) continue;
        int faces[kMaxRuns];
        int ks[kMaxRuns];
        for (int i = 0; i < run; ++i) {
            faces[i] = from + i;
            ks[i] = 1;
        }
        return PlaceResult(cards, n, io, ABT_Single, key, faces, ks, run);
    }
    return 0;
}

namespace {

// Pair and triple runs: the lowest start of `size` consecutive faces holding `per` cards each
// whose key is above the play to beat, or -1. Against a run of the same type the card count must
// match; against anything else there is nothing to beat.
int PlainRunStart(const int* histogram, int faceSlots, const tagUNITE_TYPE& io, unsigned int type, int per,
                  int size) {
    int beat;
    if (!BeatOf(io, type, per * size, beat)) return -1;
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    for (int from = 2; from <= 14 - size; ++from) {
        if (RunHolds(h, from, size, per) && 1000 * size + Rank(from) > beat) return from;
    }
    return -1;
}

// The groups of a run: `per` cards of each face from `from` up.
void RunGroups(int from, int size, int per, int* faces, int* ks) {
    for (int i = 0; i < size; ++i) {
        faces[i] = from + i;
        ks[i] = per;
    }
}

}  // namespace

int CSKTable::GetCardType_ABT_Couple(int* cards, int n, int* histogram, int faceSlots, int, tagUNITE_TYPE& io,
                                     int size) {
    if (size < 3 || size > kMaxRuns) return 0;
    const int from = PlainRunStart(histogram, faceSlots, io, ABT_Couple, 2, size);
    if (from < 0) return 0;
    int faces[kMaxRuns];
    int ks[kMaxRuns];
    RunGroups(from, size, 2, faces, ks);
    return PlaceResult(cards, n, io, ABT_Couple, 1000 * size + Rank(from), faces, ks, size);
}

int CSKTable::GetCardType_ABT_Three(int* cards, int n, int* histogram, int faceSlots, int, tagUNITE_TYPE& io,
                                    int size) {
    if (size < 2 || size > kMaxRuns) return 0;
    const int from = PlainRunStart(histogram, faceSlots, io, ABT_Three, 3, size);
    if (from < 0) return 0;
    int faces[kMaxRuns];
    int ks[kMaxRuns];
    RunGroups(from, size, 3, faces, ks);
    return PlaceResult(cards, n, io, ABT_Three, 1000 * size + Rank(from), faces, ks, size);
}

int CSKTable::GetCardType_ABT_Three_1(int* cards, int n, int* histogram, int faceSlots, int,
                                      tagUNITE_TYPE& io, int size) {
    if (size < 2 || size > kMaxRuns) return 0;
    int beat;
    if (!BeatOf(io, ABT_Three_1, 4 * size, beat)) return 0;
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    for (int face = 1; face <= 13; ++face) {
        if (h[face] == 4) return 0;
    }
    if (BothJokers(h)) return 0;
    Best best;
    int list[kMaxKickList];
    int ranks[kMaxKickList];
    for (int from = 2; from <= 14 - size; ++from) {
        if (!RunHolds(h, from, size, 3)) continue;
        const int listed = ListKickerCards(h, from, size, -1, list);
        RanksOf(list, listed, ranks);
        const int base = 10000 * size + 100 * Rank(from);
        ForEachChoice(listed, size,
                      [&](std::uint64_t c) { best.Offer(base + SumRanks(ranks, c), beat, from, c); });
    }
    if (!best.found) return 0;
    const int listed = ListKickerCards(h, best.from, size, -1, list);
    int faces[kMaxCards];
    int ks[kMaxCards];
    RunGroups(best.from, size, 3, faces, ks);
    const int groups = AppendChosen(list, listed, best.choice, 1, faces, ks, size);
    return PlaceResult(cards, n, io, ABT_Three_1, best.key, faces, ks, groups);
}

int CSKTable::GetCardType_ABT_Three_Couple(int* cards, int n, int* histogram, int faceSlots, int,
                                           tagUNITE_TYPE& io, int size) {
    if (size < 2 || size > kMaxRuns) return 0;
    int beat;
    if (!BeatOf(io, ABT_Three_Couple, 5 * size, beat)) return 0;
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    for (int face = 1; face <= 13; ++face) {
        if (h[face] >= 4) return 0;
    }
    if (BothJokers(h)) return 0;
    Best best;
    int list[kSlots];
    int ranks[kSlots];
    for (int from = 2; from <= 14 - size; ++from) {
        if (!RunHolds(h, from, size, 3)) continue;
        const int listed = ListPairFaces(h, from, size, 3, list);
        RanksOf(list, listed, ranks);
        const int base = 10000 * size + 100 * Rank(from);
        ForEachChoice(listed, size,
                      [&](std::uint64_t c) { best.Offer(base + SumRanks(ranks, c), beat, from, c); });
    }
    if (!best.found) return 0;
    const int listed = ListPairFaces(h, best.from, size, 3, list);
    int faces[2 * kMaxRuns];
    int ks[2 * kMaxRuns];
    RunGroups(best.from, size, 3, faces, ks);
    const int groups = AppendChosen(list, listed, best.choice, 2, faces, ks, size);
    return PlaceResult(cards, n, io, ABT_Three_Couple, best.key, faces, ks, groups);
}

int CSKTable::GetCardType_Four_2(int* cards, int n, int* histogram, int faceSlots, int, tagUNITE_TYPE& io) {
    int beat;
    if (!BeatOf(io, Four_2, 6, beat)) return 0;
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    if (BothJokers(h)) return 0;
    Best best;
    int list[kMaxKickList];
    int ranks[kMaxKickList];
    for (int four = 1; four <= 13; ++four) {
        if (h[four] < 4) continue;
        int rest[kSlots];
        std::memcpy(rest, h, sizeof(rest));
        rest[four] -= 4;
        const int listed = ListKickerCards(rest, 0, 0, 0, list);
        RanksOf(list, listed, ranks);
        const int base = 100000 + 100 * Rank(four);
        ForEachChoice(listed, 2,
                      [&](std::uint64_t c) { best.Offer(base + SumRanks(ranks, c), beat, four, c); });
    }
    if (!best.found) return 0;
    int rest[kSlots];
    std::memcpy(rest, h, sizeof(rest));
    rest[best.from] -= 4;
    const int listed = ListKickerCards(rest, 0, 0, 0, list);
    int faces[3] = {best.from, 0, 0};
    int ks[3] = {4, 1, 1};
    const int groups = AppendChosen(list, listed, best.choice, 1, faces, ks, 1);
    return PlaceResult(cards, n, io, Four_2, best.key, faces, ks, groups);
}

int CSKTable::GetCardType_Four_2_Couple(int* cards, int n, int* histogram, int faceSlots, int,
                                        tagUNITE_TYPE& io) {
    int beat;
    if (!BeatOf(io, Four_2_Couple, 8, beat)) return 0;
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    int fours = 0;
    for (int face = 1; face <= 13; ++face) fours += h[face] >= 4 ? 1 : 0;
    if (fours >= 2 || BothJokers(h)) return 0;
    Best best;
    int list[kSlots];
    int ranks[kSlots];
    for (int four = 1; four <= 13; ++four) {
        if (h[four] < 4) continue;
        const int listed = ListPairFaces(h, four, 1, 4, list);
        RanksOf(list, listed, ranks);
        const int base = 100000 + 100 * Rank(four);
        // Pairs (i < j) with i outer: the same order as two-bit masks in increasing value.
        ForEachChoice(listed, 2,
                      [&](std::uint64_t c) { best.Offer(base + SumRanks(ranks, c), beat, four, c); });
    }
    if (!best.found) return 0;
    const int listed = ListPairFaces(h, best.from, 1, 4, list);
    int faces[3] = {best.from, 0, 0};
    int ks[3] = {4, 2, 2};
    const int groups = AppendChosen(list, listed, best.choice, 2, faces, ks, 1);
    return PlaceResult(cards, n, io, Four_2_Couple, best.key, faces, ks, groups);
}

int CSKTable::GetCardType_Bomb(int* cards, int n, int* histogram, int faceSlots, int wild, tagUNITE_TYPE& io,
                               int size) {
    // A bomb has at least four cards, and no array holds more cards than a play record.
    if (size < 0 || (size > 0 && size < 4) || size > kMaxCards) return 0;
    const int beat = io.type == static_cast<int>(Bomb) ? io.value : 0;
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    int face = -1;
    if (size > 0) {
        face = GetSameCardsCountEx(h, kSlots, size, wild, beat);
    } else {
        for (int tried = 4; tried <= 4 * m_nPacks && tried <= kMaxCards && face < 0; ++tried) {
            face = GetSameCardsCountEx(h, kSlots, tried, wild, beat);
            if (face >= 0) size = tried;
        }
    }
    if (face < 0) return 0;
    return PlaceResult(cards, n, io, Bomb, Rank(face) + 10000 * (size - 4), &face, &size, 1);
}

int CSKTable::GetCardType_BOMB_2King(int*, int n, int* histogram, int faceSlots, int, tagUNITE_TYPE& io) {
    if (n < 1 || faceSlots <= 0) return 0;
    int h[kSlots];
    LoadHist(histogram, faceSlots, h);
    if (h[14] != 1 || h[15] != 1) return 0;
    if (io.type == static_cast<int>(BOMB_2King) && io.value != 0) return 0;
    io.type = BOMB_2King;
    io.mask = static_cast<int>(MaskOf(BOMB_2King));
    io.value = 1;
    io.count = 2;
    std::fill(io.cards, io.cards + kMaxCards, -1);
    io.cards[0] = 52;
    io.cards[1] = 53;
    return 1;
}
