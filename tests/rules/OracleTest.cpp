// Checks GetUniteDetails against the independent classifier over many seeded random card sets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "game/rules/CSKTable.h"
#include "tests/rules/CardNotation.h"
#include "tests/rules/OracleClassifier.h"

namespace {

// Any `size` distinct cards of the deck.
std::vector<int> UniformSet(int size) {
    std::vector<int> deck(54);
    for (int i = 0; i < 54; ++i) deck[i] = i;
    for (int i = 0; i < size; ++i) std::swap(deck[i], deck[i + lrand48() % (54 - i)]);
    deck.resize(size);
    return deck;
}

// Sets built from groups of one face, the next face often one higher, so that pairs, triples,
// fours, runs and planes with their kickers come up often.
std::vector<int> ClumpySet(int size) {
    std::vector<int> ids;
    int used[15] = {0};  // by id % 13 for 0..12, 13 and 14 for the jokers
    int face = static_cast<int>(lrand48() % 15);
    while (static_cast<int>(ids.size()) < size) {
        const int left = size - static_cast<int>(ids.size());
        const int room = face < 13 ? 4 - used[face] : 1 - used[face];
        const int want = std::min<int>(left, 1 + static_cast<int>(lrand48() % 4));
        for (int k = 0; k < std::min(room, want); ++k) {
            ids.push_back(face < 13 ? used[face] * 13 + face : 52 + (face - 13));
            ++used[face];
        }
        face = lrand48() % 10 < 6 ? (face + 1) % 15 : static_cast<int>(lrand48() % 15);
    }
    // The engine expects no particular order inside a set.
    for (int i = static_cast<int>(ids.size()) - 1; i > 0; --i) std::swap(ids[i], ids[lrand48() % (i + 1)]);
    return ids;
}

// Runs of one, two or three cards per face from a random start, the rest (and now and then one
// swapped card) drawn at random, so that straights and the edges of runs are well covered.
std::vector<int> RunSet(int size) {
    const int per = 1 + static_cast<int>(lrand48() % 3);
    bool taken[54] = {false};
    std::vector<int> ids;
    int face = static_cast<int>(lrand48() % 13);  // by id % 13; the run wraps past the ace to the two
    while (static_cast<int>(ids.size()) < size && static_cast<int>(ids.size()) < 12 * per) {
        for (int k = 0; k < per && static_cast<int>(ids.size()) < size; ++k) {
            ids.push_back(k * 13 + face);
            taken[k * 13 + face] = true;
        }
        face = (face + 1) % 13;
    }
    if (lrand48() % 2 == 0 && !ids.empty()) {
        taken[ids.back()] = false;
        ids.pop_back();
    }
    while (static_cast<int>(ids.size()) < size) {
        const int id = static_cast<int>(lrand48() % 54);
        if (!taken[id]) {
            taken[id] = true;
            ids.push_back(id);
        }
    }
    for (int i = static_cast<int>(ids.size()) - 1; i > 0; --i) std::swap(ids[i], ids[lrand48() % (i + 1)]);
    return ids;
}

// Planes: runs of triples with pairs (size divisible by 5) or single kickers (by 4), one card now
// and then swapped for a random one; other sizes fall back to clumpy sets.
std::vector<int> PlaneSet(int size) {
    const bool pairs = size % 5 == 0 && size >= 10;
    if (!pairs && !(size % 4 == 0 && size >= 8)) return ClumpySet(size);
    const int runs = size / (pairs ? 5 : 4);
    bool taken[54] = {false};
    std::vector<int> ids;
    auto take = [&](int id) {
        taken[id] = true;
        ids.push_back(id);
    };
    const int start = 1 + static_cast<int>(lrand48() % (13 - runs));  // three .. so the run ends by the ace
    for (int r = 0; r < runs; ++r)
        for (int k = 0; k < 3; ++k) take(k * 13 + start + r);
    if (pairs) {
        int face = static_cast<int>(lrand48() % 13);
        for (int placed = 0; placed < runs;) {
            face = (face + 1 + static_cast<int>(lrand48() % 3)) % 13;
            if (taken[face] || taken[13 + face]) continue;
            take(face);
            take(13 + face);
            ++placed;
        }
    }
    while (static_cast<int>(ids.size()) < size) {
        const int id = static_cast<int>(lrand48() % 54);
        if (!taken[id]) take(id);
    }
    if (lrand48() % 3 == 0) {
        const int out = static_cast<int>(lrand48() % ids.size());
        for (;;) {
            const int id = static_cast<int>(lrand48() % 54);
            if (taken[id]) continue;
            taken[ids[out]] = false;
            ids[out] = id;
            taken[id] = true;
            break;
        }
    }
    for (int i = static_cast<int>(ids.size()) - 1; i > 0; --i) std::swap(ids[i], ids[lrand48() % (i + 1)]);
    return ids;
}

TEST(RulesOracle, EngineAgreesWithPlainClassifierOnRandomSets) {
    srand48(20240601);
    CSKTable table(54, 1, 20, 3, 16, 13, 0);
    std::map<unsigned, int> seen;
    int mismatches = 0;
    for (int size = 1; size <= 20; ++size) {
        for (int round = 0; round < 3000; ++round) {
            const int mode = round % 5;
            const std::vector<int> ids = mode == 0   ? UniformSet(size)
                                         : mode == 3 ? RunSet(size)
                                         : mode == 4 ? PlaneSet(size)
                                                     : ClumpySet(size);
            std::vector<int> cards = ids;
            tagCARD_UNITE list;
            std::memset(&list, 0, sizeof(list));
            const int found = table.GetUniteDetails(cards.data(), size, list, UNITE_MASK_ALL);
            const rules_oracle::Reading want = rules_oracle::Classify(ids);
            const unsigned gotType = found ? static_cast<unsigned>(list.units[0].type) : 0;
            const unsigned gotKey = found ? static_cast<unsigned>(list.units[0].value) : 0;
            if (gotType != want.type || gotKey != want.key) {
                if (++mismatches <= 10)
                    ADD_FAILURE() << rules_test::Faces(ids) << ": engine type 0x" << std::hex << gotType
                                  << std::dec << " key " << gotKey << ", oracle type 0x" << std::hex
                                  << want.type << std::dec << " key " << want.key;
                continue;
            }
            if (found) {
                EXPECT_EQ(list.count, 1);
                EXPECT_EQ(list.units[0].count, size);
            }
            ++seen[want.type];
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Every play type must have come up often enough for the agreement to mean something.
    for (unsigned type : {0x1u, 0x2u, 0x4u, 0x8u, 0x20u, 0x40u, 0x100u, 0x200u, 0x100000u, 0x400u, 0x200000u,
                          0x400000u, 0x1000u, 0x800000u}) {
        EXPECT_GE(seen[type], 20) << "type 0x" << std::hex << type;
    }
}

}  // namespace
