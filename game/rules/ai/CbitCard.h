// Compact face-count card sets of the computer player, their classification, orders and probability counters.
#pragma once

#include <cmath>
#include <cstdint>

#include "game/rules/CSKTable.h"

namespace GameOffline {

// Face bit index of a card id: 0 = three ... 11 = ace, 12 = two, 13 = small joker, 14 = big joker.
int CardIDTobitIdx(int id);

constexpr int BIT_FACES = 15;
constexpr int FACE_TWO = 12;
constexpr int FACE_SMALL_JOKER = 13;
constexpr int FACE_BIG_JOKER = 14;

// Play types that a unit may still become once kickers are chosen.
constexpr unsigned int KICKER_TYPES = 0x700428;

// How many cards of each face a set holds, four bits per face. Every set is a sub-set of one pack, so
// sets add and subtract as plain integers without a nibble carrying or borrowing.
struct CbitCard {
    uint64_t bits = 0;

    CbitCard() = default;
    explicit CbitCard(uint64_t v) : bits(v) {}

    int Get(int face) const { return static_cast<int>((bits >> (4 * face)) & 0xF); }
    void SetCard(unsigned long index, unsigned char n);
    void Add(int face, int n = 1) { bits += static_cast<uint64_t>(n) << (4 * face); }
    void Remove(int face, int n = 1) { bits -= static_cast<uint64_t>(n) << (4 * face); }
    // Pairs of nibbles summed into bytes (at most 8 each), then all bytes summed by one multiplication.
    int Count() const {
        const uint64_t bytes = (bits & 0x0F0F0F0F0F0F0F0FULL) + ((bits >> 4) & 0x0F0F0F0F0F0F0F0FULL);
        return static_cast<int>((bytes * 0x0101010101010101ULL) >> 56);
    }
    bool Empty() const { return bits == 0; }
    // 1 when every face holds at least as many cards as in other.
    bool Contains(CbitCard other) const;
    // Face by face, this set's cards less other's, never below none (unlike operator-, other need not be
    // a sub-set).
    CbitCard Less(CbitCard other) const;

    static CbitCard FullPack();
    // n cards of every face from..to.
    static CbitCard Faces(int from, int to, int n) {
        CbitCard c;
        for (int f = from; f <= to; ++f) c.Add(f, n);
        return c;
    }
    static CbitCard FromIds(const int* ids, int n);
    // Writes to out (room entries at most) the ids of ids[0..n) that make up this set, first met first,
    // and answers how many it wrote: fewer than Count() when the ids lack some. Invalid ids are skipped.
    int PickIds(const int* ids, int n, int* out, int room) const;

    CbitCard operator+(CbitCard o) const { return CbitCard(bits + o.bits); }
    CbitCard operator-(CbitCard o) const { return CbitCard(bits - o.bits); }
    CbitCard& operator+=(CbitCard o) {
        bits += o.bits;
        return *this;
    }
    CbitCard& operator-=(CbitCard o) {
        bits -= o.bits;
        return *this;
    }
    bool operator==(CbitCard o) const { return bits == o.bits; }
    bool operator!=(CbitCard o) const { return bits != o.bits; }
    bool operator<(CbitCard o) const { return bits < o.bits; }
};

int HaveRocket(CbitCard set);
// 1 when some face holds all four of its cards.
int HaveFour(CbitCard set);

// A card set read as one play. Units of the hand analysis may carry several type bits: the kinds they may
// still become when kickers are attached.
struct CbitCardInfo {
    CbitCard card;
    unsigned int type = 0;
    int length = 1;
    int main = -1;

    CbitCardInfo() = default;
    explicit CbitCardInfo(CbitCard set);
    CbitCardInfo(CbitCard set, unsigned int t, int len, int m) : card(set), type(t), length(len), main(m) {}

    // Unit order: low flexibility first, then type, length and strength.
    bool operator<(const CbitCardInfo& b) const;

private:
    void ClassifyFaceByFace(CbitCard set);
};

// One split of a hand: main units and the cards left over for singles and pairs.
struct CbitCardUnit {
    CbitCardInfo units[kMaxHandCards];
    int count = 0;
    CbitCard rest;

    void Push(const CbitCardInfo& u) { units[count++] = u; }
};

// Score of a split; a worst possible score sets hands to 1000.
struct CUnitPriority {
    int base = 0;
    int hands = 0;
    int firstCount = 0;
    int sureHands = 0;
    int flex = 0;
    int bombs = 0;
    int cards = 0;
    double firstRate = 0.0;
    int typeCounts[32] = {};

    // Position of the lowest set bit, -1 for 0.
    static int ffs(unsigned int type);
    static CUnitPriority Worst() {
        CUnitPriority p;
        p.hands = 1000;
        return p;
    }
    // True when this score is worse than b.
    bool operator<(const CUnitPriority& b) const;
};

// True when score a is worse than b on equal bases: fewer unsure hands, then more sure hands for the
// hands played, fewer and less likely beatings, less flexibility, fewer bombs, fewer hands, more sure
// hands, fewer cards. Any score kind with these fields (the search's running score too).
template <typename Score>
bool WorseOnEqualBase(const Score& a, const Score& b) {
    const int ua = a.hands - a.sureHands, ub = b.hands - b.sureHands;
    if (ua != ub) return ua > ub;
    const long long sa = static_cast<long long>(b.hands) * a.sureHands;
    const long long sb = static_cast<long long>(a.hands) * b.sureHands;
    if (sa != sb) return sa < sb;
    if (a.firstCount != b.firstCount) return a.firstCount > b.firstCount;
    if (std::fabs(a.firstRate - b.firstRate) > 1e-5) return a.firstRate > b.firstRate;
    if (a.flex != b.flex) return a.flex < b.flex;
    if (a.bombs != b.bombs) return a.bombs < b.bombs;
    if (a.hands != b.hands) return a.hands > b.hands;
    if (a.sureHands != b.sureHands) return a.sureHands < b.sureHands;
    return a.cards > b.cards;
}

// How likely one opponent beats a unit: the number of its likely beating plays and their summed probability.
struct CFirstRate {
    int count = 0;
    double rate = 0.0;
};

constexpr int FIRST_RATE_CERTAIN = 1000;

// 1 when play b beats play a.
int CanFight(const CbitCardInfo& a, const CbitCardInfo& b);
inline int CalcFlexRate(unsigned long type, int main) {
    if (type & BOMB_2King) return 2;
    if (main < FACE_TWO) return 0;
    if (type & Couple) return 2;
    if (type & Three) return 3;
    if (type & Bomb) return 4;
    return 0;
}
// Kicker-first order: plain units first, then kicker-capable units by decreasing length.
bool KickerFirstLess(const CbitCardInfo& a, const CbitCardInfo& b);

uint64_t Combinations66(int n, int k);
int WaveNum(int centre, int spread);
// Lowest face of the first run of runLength consecutive faces (three .. ace) holding exactly count cards; -1.
int FindRun(CbitCard set, int runLength, int count);

uint64_t CalcFrequency(CbitCard pool, int k, CbitCard required);
// CalcFrequency by the shape of the question: faces[ShapePair(d, r)] faces hold d cards in the pool of
// which at least r (1 <= r <= d <= 4) are asked for, and free cards lie on faces not asked for. The count
// is a product over the faces, so faces of one shape are interchangeable. k at most kShapeDegree.
constexpr int kShapeDegree = 20;
int ShapePair(int d, int r);
uint64_t CalcFrequencyByShape(const int faces[10], int free, int k);
double CalcProbability(CbitCard pool, int k, CbitCard required);
uint64_t CalcFrequency2(CbitCard pool, int k, CbitCard required, CbitCard excluded);
double CalcProbability2(CbitCard pool, int k, CbitCard required, CbitCard excluded);

}  // namespace GameOffline
