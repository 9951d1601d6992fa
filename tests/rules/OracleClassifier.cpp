// The independent classifier: counts cards per natural face value and matches each type's shape.
#include "tests/rules/OracleClassifier.h"

#include <algorithm>

namespace rules_oracle {

namespace {

// Natural face values: 3..14 for three..ace, 15 the two, 16 the small and 17 the big joker.
constexpr int kThree = 3, kAce = 14, kTwo = 15, kSmall = 16, kBig = 17;

// Moves the two above the ace so that face values rise with strength and a run is a plain
// sequence: id 16 gives 3 and so a five, id 25 gives 12 and so the ace, 14.
int Natural(int id) {
    if (id == 52) return kSmall;
    if (id == 53) return kBig;
    const int inSuit = id % 13;  // 0 is the two, 1 the three ... 12 the ace
    return inSuit == 0 ? kTwo : inSuit + 2;
}

// Key units: three .. ace 2..13, two 20, small joker 21, big joker 22.
unsigned Points(int v) {
    if (v == kTwo) return 20;
    if (v == kSmall) return 21;
    if (v == kBig) return 22;
    // The three gives 2 and the ace 13; the jump to 20 for the two leaves a gap in the keys.
    return static_cast<unsigned>(v - 1);
}

// Slots are indexed by natural face value, so 0 to 2 stay unused and 17 is the last. FacesWith and
// FaceWith match an exact count: a triple does not also count as a pair.
struct Counts {
    int c[18] = {0};
    int total = 0;
    int FacesWith(int k) const {
        int faces = 0;
        for (int v = kThree; v <= kBig; ++v) faces += c[v] == k ? 1 : 0;
        return faces;
    }
    int FaceWith(int k) const {
        for (int v = kThree; v <= kBig; ++v)
            if (c[v] == k) return v;
        // Classify checks FacesWith before asking for the face, so -1 does not reach Points.
        return -1;
    }
    bool AnyFour() const { return FacesWith(4) > 0; }
    bool Rocket() const { return c[kSmall] == 1 && c[kBig] == 1; }
};

Reading Found(unsigned type, unsigned key) {
    Reading r;
    r.type = type;
    r.key = key;
    return r;
}

// Every card once, with n >= minRuns consecutive faces three..ace of `per` cards each and nothing else.
bool IsPureRun(const Counts& k, int per, int minRuns, int& low, int& runs) {
    if (k.total % per != 0) return false;
    runs = k.total / per;
    if (runs < minRuns) return false;
    low = -1;
    for (int v = kThree; v <= kBig; ++v) {
        if (k.c[v] == 0) continue;
        if (k.c[v] != per) return false;
        if (low < 0) low = v;
    }
    // Keeps twos and jokers out of runs: K K A A 2 2 starts at 13 with three faces and would end
    // at 15.
    if (low < 0 || low + runs - 1 > kAce) return false;
    // Finds gaps. In 3 4 5 6 8 the counts are right, but the slot for 7 is empty.
    for (int v = low; v < low + runs; ++v)
        if (k.c[v] != per) return false;
    return true;
}

// Planes: `runs` consecutive triples three..ace and the rest as kickers. With pairs, the rest must
// be `runs` pairs of different faces two..ace; otherwise any `runs` cards of other faces.
bool Plane(const Counts& k, int runs, bool pairs, unsigned& best) {
    bool any = false;
    for (int low = kThree; low + runs - 1 <= kAce; ++low) {
        bool triples = true;
        for (int v = low; v < low + runs; ++v) triples = triples && k.c[v] == 3;
        if (!triples) continue;
        unsigned kickers = 0;
        int kickerCards = 0;
        bool ok = true;
        int pairFaces = 0;
        for (int v = kThree; v <= kBig; ++v) {
            // Faces inside the run are not kickers, but a further triple outside it can be, when
            // kickers are single cards.
            if (v >= low && v < low + runs) continue;
            if (k.c[v] == 0) continue;
            if (pairs) {
                // Exactly two cards are needed, so a triple or a single spoils the set, and so
                // does a joker.
                if (k.c[v] != 2 || v > kTwo) ok = false;
                ++pairFaces;
                kickers += Points(v);
            } else {
                kickers += Points(v) * static_cast<unsigned>(k.c[v]);
            }
            kickerCards += k.c[v];
        }
        if (!ok) continue;
        if (pairs ? pairFaces != runs : kickerCards != runs) continue;
        // For 3 3 3 4 4 4 5 6 this gives 20000 + 200 + 4 + 5 = 20209.
        const unsigned key = 10000u * runs + 100u * Points(low) + kickers;
        // Long sets can be read in several ways. 3 3 3 4 4 4 5 5 5 6 6 6 7 7 7 9 is four triples
        // from the three with key 40226, or from the four with key 40314; the lower key is kept.
        if (!any || key < best) best = key;
        any = true;
    }
    return any;
}

}  // namespace

// The order of the tests is part of the result, since the first match wins: four triples in a row
// are a pure run before they could be a plane of three with three kickers.
Reading Classify(const std::vector<int>& ids) {
    Counts k;
    for (int id : ids) {
        ++k.c[Natural(id)];
        ++k.total;
    }
    const int n = k.total;
    int low = 0, runs = 0;
    unsigned key = 0;

    if (n == 1) return Found(0x1, Points(Natural(ids[0])));
    if (n == 2 && k.FacesWith(2) == 1) return Found(0x2, Points(k.FaceWith(2)));
    if (n == 3 && k.FacesWith(3) == 1) return Found(0x4, Points(k.FaceWith(3)));
    if (n == 4 && k.FacesWith(3) == 1 && k.FacesWith(1) == 1)
        return Found(0x8, 10000u * Points(k.FaceWith(3)) + Points(k.FaceWith(1)));
    if (n == 5 && k.FacesWith(3) == 1 && k.FacesWith(2) == 1)
        return Found(0x20, 10000u * Points(k.FaceWith(3)) + Points(k.FaceWith(2)));
    // The length is not in this key: 3 4 5 6 7 gives 102 and 4 5 6 7 8 9 gives 103. The other runs
    // do include it, as in 3002 for 3 3 4 4 5 5.
    if (n >= 5 && n <= 12 && IsPureRun(k, 1, 5, low, runs)) return Found(0x40, 100u + Points(low));
    if (IsPureRun(k, 2, 3, low, runs)) return Found(0x100, 1000u * runs + Points(low));
    if (IsPureRun(k, 3, 2, low, runs)) return Found(0x200, 1000u * runs + Points(low));
    // Four of a kind or both jokers rule out a plane, even as kickers.
    const bool planeAllowed = !k.AnyFour() && !k.Rocket();
    if (planeAllowed && n >= 8 && n % 4 == 0 && Plane(k, n / 4, false, key)) return Found(0x100000, key);
    if (planeAllowed && n >= 10 && n % 5 == 0 && Plane(k, n / 5, true, key)) return Found(0x400, key);
    if (n == 6 && k.FacesWith(4) == 1 && !k.Rocket()) {
        const int four = k.FaceWith(4);
        unsigned rest = 0;
        // Goes over cards, not faces, so a pair beside the four counts twice: 5 5 adds 8. The
        // eight-card form below adds each pair once.
        for (int id : ids)
            if (Natural(id) != four) rest += Points(Natural(id));
        return Found(0x200000, 100000u + 100u * Points(four) + rest);
    }
    if (n == 8 && k.FacesWith(4) == 1 && k.FacesWith(2) == 2 && !k.Rocket()) {
        const int four = k.FaceWith(4);
        unsigned rest = 0;
        for (int v = kThree; v <= kBig; ++v)
            if (k.c[v] == 2) rest += Points(v);
        return Found(0x400000, 100000u + 100u * Points(four) + rest);
    }
    if (n == 4 && k.FacesWith(4) == 1) return Found(0x1000, Points(k.FaceWith(4)));
    if (n == 2 && k.Rocket()) return Found(0x800000, 1);
    // Reached by sets such as 3 3 3 3 4 4 4 4, which the eight-card form rejects because it wants
    // one four and two pairs.
    return Reading();
}

}  // namespace rules_oracle
