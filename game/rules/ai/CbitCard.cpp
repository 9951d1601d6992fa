// Face-count card sets: classification, orders, binomials and the probability counters.
#include "game/rules/ai/CbitCard.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/rules/CSKTable.h"

namespace GameOffline {

int CardIDTobitIdx(int id) {
    if (id == 52) return FACE_SMALL_JOKER;
    if (id == 53) return FACE_BIG_JOKER;
    return (id % 13 + 12) % 13;
}

void CbitCard::SetCard(unsigned long index, unsigned char n) {
    const int shift = static_cast<int>(4 * index);
    bits = (bits & ~(uint64_t(0xF) << shift)) | (uint64_t(n & 0xF) << shift);
}

bool CbitCard::Contains(CbitCard other) const {
    for (int f = 0; f < BIT_FACES; ++f)
        if (Get(f) < other.Get(f)) return false;
    return true;
}

CbitCard CbitCard::Less(CbitCard other) const {
    constexpr uint64_t kHigh = 0x8888888888888888ULL;
    if (((bits | other.bits) & (kHigh | 0xF000000000000000ULL)) == 0) {
        // Every face below eight: a guard bit above each face keeps the subtractions apart, and it stays
        // set exactly where this set holds at least as many.
        const uint64_t t = (bits | kHigh) - other.bits;
        const uint64_t keep = ((t & kHigh) >> 3) * 0xF;
        return CbitCard(t & ~kHigh & keep);
    }
    CbitCard left;
    for (int f = 0; f < BIT_FACES; ++f) {
        const int d = Get(f) - other.Get(f);
        if (d > 0) left.SetCard(f, static_cast<unsigned char>(d));
    }
    return left;
}

CbitCard CbitCard::FullPack() {
    CbitCard c;
    for (int f = 0; f <= FACE_TWO; ++f) c.SetCard(f, 4);
    c.SetCard(FACE_SMALL_JOKER, 1);
    c.SetCard(FACE_BIG_JOKER, 1);
    return c;
}

CbitCard CbitCard::FromIds(const int* ids, int n) {
    CbitCard c;
    for (int i = 0; i < n; ++i)
        if (ids[i] >= 0 && ids[i] < 54) c.Add(CardIDTobitIdx(ids[i]));
    return c;
}

int CbitCard::PickIds(const int* ids, int n, int* out, int room) const {
    CbitCard need = *this;
    int k = 0;
    for (int i = 0; i < n && k < room; ++i) {
        const int id = ids[i];
        if (id < 0 || id >= 54) continue;
        const int f = CardIDTobitIdx(id);
        if (need.Get(f) == 0) continue;
        need.Remove(f);
        out[k++] = id;
    }
    return k;
}

int HaveRocket(CbitCard set) {
    return set.Get(FACE_SMALL_JOKER) && set.Get(FACE_BIG_JOKER) ? 1 : 0;
}

int HaveFour(CbitCard set) {
    for (int f = 0; f <= FACE_TWO; ++f)
        if (set.Get(f) == 4) return 1;
    return 0;
}

int FindRun(CbitCard set, int runLength, int count) {
    if (runLength <= 0) return -1;
    int run = 0;
    for (int f = 0; f <= 11; ++f) {
        run = set.Get(f) == count ? run + 1 : 0;
        if (run == runLength) return f - runLength + 1;
    }
    return -1;
}

namespace {

// One bit per face (at the face's nibble) for the faces holding exactly 1..4 cards.
constexpr uint64_t kFaceBits = 0x111111111111111ULL;  // faces 0..14
constexpr uint64_t kRunFaces = 0x111111111111ULL;     // three .. ace

// How many faces a set of face bits holds (at most 15, so the sum fits the top nibble).
int FaceCount(uint64_t faceBits) {
    return static_cast<int>((faceBits * 0x1111111111111111ULL) >> 60);
}

int LowestFace(uint64_t faceBits) {
    return faceBits ? __builtin_ctzll(faceBits) / 4 : -1;
}

// Lowest face of the first run of len consecutive faces among faceBits (restricted to three .. ace); -1.
int RunStart(uint64_t faceBits, int len) {
    uint64_t w = faceBits & kRunFaces;
    for (int i = 1; i < len && w; ++i) w &= (faceBits & kRunFaces) >> (4 * i);
    return len > 0 ? LowestFace(w) : -1;
}

// The reading of a set from its size n, its count of faces held once, twice, three and four times (cnt), the
// lowest face held m times (firstOf(m)) and the lowest start of a run of len faces held m times (runOf(len,
// m), -1 when none): one decision for both ways of counting below.
template <typename FirstOf, typename RunOf>
void Decide(CbitCardInfo& u, CbitCard set, int n, const int* cnt, FirstOf firstOf, RunOf runOf) {
    if (HaveRocket(set)) {
        if (n == 2) {
            u.type = BOMB_2King;
            u.main = FACE_SMALL_JOKER;
        }
        return;
    }
    if (n == 0) return;
    if (n == 1) {
        u.type = Single;
        return;
    }
    if (n == 2 && cnt[2] == 1) {
        u.type = Couple;
        return;
    }
    if (n == 3 && cnt[3] == 1) {
        u.type = Three;
        return;
    }
    if (cnt[4] > 0) {
        u.main = firstOf(4);
        if (n == 4)
            u.type = Bomb;
        else if (n == 6 && (cnt[1] == 2 || cnt[2] == 1))
            u.type = Four_2;
        else if (n == 8 && cnt[2] == 2)
            u.type = Four_2_Couple;
        return;
    }
    if (n == 4 && cnt[3] == 1 && cnt[1] == 1) {
        u.type = Three_1;
        u.main = firstOf(3);
        return;
    }
    if (n == 5 && cnt[3] == 1 && cnt[2] == 1) {
        u.type = Three_Couple;
        u.main = firstOf(3);
        return;
    }
    int start;
    if (n == cnt[1] && n >= 5 && (start = runOf(n, 1)) >= 0) {
        u.type = ABT_Single;
        u.length = n;
        u.main = start;
    } else if (n == 2 * cnt[2] && cnt[2] >= 3 && (start = runOf(cnt[2], 2)) >= 0) {
        u.type = ABT_Couple;
        u.length = cnt[2];
        u.main = start;
    } else if (n == 3 * cnt[3] && cnt[3] >= 2 && (start = runOf(cnt[3], 3)) >= 0) {
        u.type = ABT_Three;
        u.length = cnt[3];
        u.main = start;
    } else if (n % 4 == 0 && n >= 8 && cnt[3] >= n / 4 && (start = runOf(n / 4, 3)) >= 0) {
        // Plane with singles: n / 4 consecutive triples and any n / 4 further cards, a further triple
        // included. This is the reading the table's rules engine accepts, so both sides agree on it.
        u.type = ABT_Three_1;
        u.length = n / 4;
        u.main = start;
    } else if (n == 5 * cnt[3] && cnt[3] >= 2 && cnt[3] == cnt[2] && (start = runOf(cnt[3], 3)) >= 0) {
        u.type = ABT_Three_Couple;
        u.length = cnt[3];
        u.main = start;
    }
}

}  // namespace

// Classifies from one bit per face and count, since the same sets are classified over and over in the
// search; a set that no pack can hold (a face above four) takes the plain reading below.
CbitCardInfo::CbitCardInfo(CbitCard set) : card(set) {
    const uint64_t x = set.bits;
    const uint64_t b0 = x & kFaceBits, b1 = (x >> 1) & kFaceBits, b2 = (x >> 2) & kFaceBits,
                   b3 = (x >> 3) & kFaceBits;
    if (b3 | (b2 & (b0 | b1))) {
        ClassifyFaceByFace(set);
        return;
    }
    const uint64_t e[5] = {0, b0 & ~b1 & ~b2 & kFaceBits, ~b0 & b1 & ~b2 & kFaceBits, b0 & b1 & ~b2, b2};
    int cnt[5] = {0};
    for (int m = 1; m <= 4; ++m) cnt[m] = FaceCount(e[m]);
    const int n = set.Count();
    main = LowestFace(b0 | b1 | b2);
    Decide(
        *this, set, n, cnt, [&](int m) { return LowestFace(e[m]); },
        [&](int len, int m) { return RunStart(e[m], len); });
}

void CbitCardInfo::ClassifyFaceByFace(CbitCard set) {
    const int n = set.Count();
    int cnt[5] = {};
    int first[5] = {-1, -1, -1, -1, -1};
    for (int f = 0; f < BIT_FACES; ++f) {
        const int m = set.Get(f);
        if (m > 4) return;
        if (first[m] < 0) first[m] = f;
        ++cnt[m];
        if (m > 0 && main < 0) main = f;
    }
    Decide(
        *this, set, n, cnt, [&](int m) { return first[m]; },
        [&](int len, int m) { return FindRun(set, len, m); });
}

int CanFight(const CbitCardInfo& a, const CbitCardInfo& b) {
    const bool aRocket = a.type == BOMB_2King, bRocket = b.type == BOMB_2King;
    const bool aBomb = a.type == Bomb, bBomb = b.type == Bomb;
    if (bRocket) return aRocket ? 0 : 1;
    if (bBomb) {
        if (aRocket) return 0;
        if (!aBomb) return 1;
        return b.main > a.main ? 1 : 0;
    }
    return a.type == b.type && a.type != 0 && a.length == b.length && b.main > a.main ? 1 : 0;
}

bool CbitCardInfo::operator<(const CbitCardInfo& b) const {
    const int fa = CalcFlexRate(type, main), fb = CalcFlexRate(b.type, b.main);
    if (fa != fb) return fa < fb;
    if (type != b.type) return type < b.type;
    if (length != b.length) return length < b.length;
    return CanFight(*this, b) != 0;
}

bool KickerFirstLess(const CbitCardInfo& a, const CbitCardInfo& b) {
    const unsigned ka = a.type & KICKER_TYPES, kb = b.type & KICKER_TYPES;
    if (ka && kb) return a.length > b.length;
    return ka < kb;
}

int CUnitPriority::ffs(unsigned int type) {
    if (type == 0) return -1;
    int i = 0;
    while (!(type & 1u)) {
        type >>= 1;
        ++i;
    }
    return i;
}

bool CUnitPriority::operator<(const CUnitPriority& b) const {
    const CUnitPriority& a = *this;
    if (a.base != b.base) return a.base > b.base;
    return WorseOnEqualBase(a, b);
}

uint64_t Combinations66(int n, int k) {
    // Filled on first use and kept; the computer player runs on one thread only.
    static uint64_t table[67][67];
    static bool filled = false;
    if (!filled) {
        for (int i = 0; i <= 66; ++i) {
            table[i][0] = 1;
            for (int j = 1; j <= i; ++j)
                table[i][j] = table[i - 1][j - 1] + (j <= i - 1 ? table[i - 1][j] : 0);
        }
        filled = true;
    }
    if (k < 0 || n < 0 || n > 66 || k > 66) return 0;
    return table[n][k];
}

int WaveNum(int centre, int spread) {
    if (spread < 0) spread = -spread;
    return centre + static_cast<int>(lrand48() % (2 * spread + 1)) - spread;
}

uint64_t CalcFrequency(CbitCard pool, int k, CbitCard required) {
    static const uint64_t binom[5][5] = {
        {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};
    if (k < 0 || k > 54) return 0;
    // The subsets are the product of one polynomial per face. The faces asked for are multiplied out; the
    // others together give (1 + x)^free, whose coefficients are binomials. Asked-for faces are few, so
    // this is much shorter than a pass over every face.
    uint64_t dp[55] = {};
    dp[0] = 1;
    int degree = 0, free = 0;
    for (int f = 0; f < BIT_FACES; ++f) {
        const int d = pool.Get(f), r = required.Get(f);
        if (d > 4) return 0;  // not a sub-set of one pack
        // A face asked for but absent from the pool can not be drawn: no subset qualifies.
        if (d < r) return 0;
        if (r == 0) {
            free += d;
            continue;
        }
        const int top = degree + d < k ? degree + d : k;
        for (int s = top; s >= 0; --s) {
            uint64_t sum = 0;
            for (int j = r; j <= d && j <= s; ++j)
                if (s - j <= degree) sum += binom[d][j] * dp[s - j];
            dp[s] = sum;
        }
        degree = top;
    }
    uint64_t total = 0;
    for (int j = 0; j <= degree; ++j) total += dp[j] * Combinations66(free, k - j);
    return total;
}

namespace {

// Powers of the polynomial of one face with d cards of which at least r are drawn, for the ten pairs
// 1 <= r <= d <= 4 and every number of faces (at most 15), cut after the terms a deal count reads.
struct FacePowers {
    static constexpr int kTop = kShapeDegree;
    uint64_t p[10][16][kTop + 1] = {};
    FacePowers() {
        static const uint64_t binom[5][5] = {
            {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 3, 3, 1, 0}, {1, 4, 6, 4, 1}};
        for (int d = 1; d <= 4; ++d)
            for (int r = 1; r <= d; ++r) {
                const int t = ShapePair(d, r);
                p[t][0][0] = 1;
                for (int m = 1; m < 16; ++m)
                    for (int s = 0; s <= kTop; ++s) {
                        uint64_t sum = 0;
                        for (int j = r; j <= d && j <= s; ++j) sum += binom[d][j] * p[t][m - 1][s - j];
                        p[t][m][s] = sum;
                    }
            }
    }
};

}  // namespace

int ShapePair(int d, int r) {
    return (d - 1) * d / 2 + (r - 1);
}

uint64_t CalcFrequencyByShape(const int faces[10], int free, int k) {
    if (k < 0 || k > kShapeDegree || free < 0 || free > 66) return 0;
    static const FacePowers powers;
    static const int lowest[10] = {1, 1, 2, 1, 2, 3, 1, 2, 3, 4};   // r of each pair
    static const int highest[10] = {1, 2, 2, 3, 3, 3, 4, 4, 4, 4};  // d of each pair
    // poly holds terms lo..hi only.
    uint64_t poly[kShapeDegree + 1] = {};
    poly[0] = 1;
    int lo = 0, hi = 0;
    for (int t = 0; t < 10; ++t) {
        const int m = faces[t];
        if (m <= 0) continue;
        if (m > 15) return 0;
        const uint64_t* q = powers.p[t][m];
        const int qlo = lowest[t] * m, qhi = std::min(highest[t] * m, k);
        if (lo + qlo > k) return 0;
        const int top = std::min(hi + qhi, k);
        uint64_t next[kShapeDegree + 1] = {};
        for (int s = lo + qlo; s <= top; ++s) {
            uint64_t sum = 0;
            for (int j = std::max(lo, s - qhi); j <= std::min(hi, s - qlo); ++j) sum += poly[j] * q[s - j];
            next[s] = sum;
        }
        std::copy(next, next + kShapeDegree + 1, poly);
        lo += qlo;
        hi = top;
    }
    uint64_t total = 0;
    for (int j = lo; j <= hi; ++j) total += poly[j] * Combinations66(free, k - j);
    return total;
}

double CalcProbability(CbitCard pool, int k, CbitCard required) {
    const uint64_t all = Combinations66(pool.Count(), k);
    return all ? static_cast<double>(CalcFrequency(pool, k, required)) / static_cast<double>(all) : 0.0;
}

uint64_t CalcFrequency2(CbitCard pool, int k, CbitCard required, CbitCard excluded) {
    return CalcFrequency(pool.Less(excluded), k, required);
}

double CalcProbability2(CbitCard pool, int k, CbitCard required, CbitCard excluded) {
    const uint64_t all = Combinations66(pool.Count(), k);
    return all ? static_cast<double>(CalcFrequency2(pool, k, required, excluded)) / static_cast<double>(all)
               : 0.0;
}

}  // namespace GameOffline
