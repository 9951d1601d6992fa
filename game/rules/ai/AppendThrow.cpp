// Kicker enumeration and the beating plays of a pool of cards for the computer player.
#include <cstddef>
#include <cstdint>

#include "game/rules/CSKTable.h"
#include "game/rules/ai/LandlordsAI.h"

namespace GameOffline {

namespace {

// The main part's faces held four times may not be touched; a triple's own fourth card and both jokers
// would turn the play into something else.
CbitCard KickerGuard(CbitCard main) {
    constexpr uint64_t kFaces = 0x111111111111111ULL;  // faces 0..14, one bit at each face's nibble
    const uint64_t x = main.bits;
    const uint64_t fours = (x >> 2) & ~(x >> 1) & ~x & ~(x >> 3) & kFaces;
    return CbitCard(x & ~(fours * 0xF));
}

bool GuardBroken(CbitCard guard, CbitCard chosen, int face) {
    const CbitCard all = guard + chosen;
    return all.Get(face) >= 4 || HaveRocket(all);
}

void AllDfs(CbitCard rest, CbitCard main, CbitCard guard, CbitCard chosen, int groups, int size, int from,
            std::vector<CbitCard>& out) {
    if (groups == 0) {
        out.push_back(main + chosen);
        return;
    }
    for (int f = from; f < BIT_FACES; ++f) {
        if (rest.Get(f) < size) continue;
        CbitCard c = chosen;
        c.Add(f, size);
        if (GuardBroken(guard, c, f)) continue;
        CbitCard r = rest;
        r.Remove(f, size);
        AllDfs(r, main, guard, c, groups - 1, size, f, out);
    }
}

// The first complete choice of the depth-first enumeration (faces non-decreasing, lowest first), found
// without backtracking: a face's groups are open or closed whatever the other faces give, but for the
// jokers, of which only one may go, so the lowest faces taken as often as they allow are that first
// choice, and when they do not make up the groups no choice does. exact: only faces holding exactly size
// cards.
bool FirstChoice(CbitCard rest, CbitCard guard, int groups, int size, bool exact, CbitCard& found) {
    // The faces that may give groups, one bit at each face's nibble, walked lowest first.
    constexpr uint64_t kFaces = 0x111111111111111ULL;  // faces 0..14
    const uint64_t x = rest.bits;
    const uint64_t b0 = x & kFaces, b1 = (x >> 1) & kFaces, b2 = (x >> 2) & kFaces, b3 = (x >> 3) & kFaces;
    uint64_t faces = 0;
    if (size == 1) {
        faces = exact ? b0 & ~(b1 | b2 | b3) : b0 | b1 | b2 | b3;
    } else if (size == 2) {
        faces = exact ? b1 & ~(b0 | b2 | b3) : b1 | b2 | b3;
    } else {
        for (int f = 0; f < BIT_FACES; ++f) {
            const int have = rest.Get(f);
            if (exact ? have == size : have >= size) faces |= uint64_t(1) << (4 * f);
        }
    }
    CbitCard chosen;
    for (; faces && groups > 0; faces &= faces - 1) {
        const int f = __builtin_ctzll(faces) / 4;
        int have = rest.Get(f);
        while (groups > 0 && have >= size) {
            CbitCard c = chosen;
            c.Add(f, size);
            if (GuardBroken(guard, c, f)) break;
            chosen = c;
            have -= size;
            --groups;
        }
    }
    if (groups > 0) return false;
    found = chosen;
    return true;
}

// One bit at each face's nibble, from..last, for the faces holding at least per cards (exactly four when
// per is four).
uint64_t FacesHolding(CbitCard pool, int from, int last, int per) {
    constexpr uint64_t kFaces = 0x111111111111111ULL;  // faces 0..14
    if (from > last || from < 0) return 0;
    const uint64_t x = pool.bits;
    const uint64_t b0 = x & kFaces, b1 = (x >> 1) & kFaces, b2 = (x >> 2) & kFaces, b3 = (x >> 3) & kFaces;
    uint64_t faces;
    if (per == 1)
        faces = b0 | b1 | b2 | b3;
    else if (per == 2)
        faces = b1 | b2 | b3;
    else if (per == 3)
        faces = (b0 & b1) | b2 | b3;
    else
        faces = b2 & ~(b0 | b1 | b3);
    const uint64_t below = (uint64_t(1) << (4 * from)) - 1;
    const uint64_t upTo = last >= 15 ? ~uint64_t(0) : (uint64_t(1) << (4 * (last + 1))) - 1;
    return faces & ~below & upTo;
}

// One play of `per` cards of a face for every face from..last the pool holds that often, lowest first; a
// four is taken only from a face that holds exactly four.
template <typename Out>
void AddGroups(CbitCard pool, int from, int last, int per, unsigned type, Out& out) {
    for (uint64_t faces = FacesHolding(pool, from, last, per); faces; faces &= faces - 1) {
        const int f = __builtin_ctzll(faces) / 4;
        out.push_back(CbitCardInfo(CbitCard::Faces(f, f, per), type, 1, f));
    }
}

// One run of `len` faces of `per` cards for every start from `from` up that the pool holds, lowest first.
template <typename Out>
void AddRuns(CbitCard pool, int from, int len, int per, unsigned type, Out& out) {
    if (len < 1) return;
    // Faces three .. ace that hold per cards; a start is kept when the len faces from it all do.
    const uint64_t held = FacesHolding(pool, 0, 11, per);
    uint64_t starts = held;
    for (int i = 1; i < len && starts; ++i) starts &= held >> (4 * i);
    for (starts &= ~((uint64_t(1) << (4 * from)) - 1); starts; starts &= starts - 1) {
        const int f = __builtin_ctzll(starts) / 4;
        out.push_back(CbitCardInfo(CbitCard::Faces(f, f + len - 1, per), type, len, f));
    }
}

}  // namespace

void GetAllAppendThrow(CbitCard rest, CbitCard main, int groups, int size, std::vector<CbitCard>& out) {
    if (groups <= 0 || size <= 0) return;
    AllDfs(rest, main, KickerGuard(main), CbitCard(), groups, size, 0, out);
}

int GetOneAppendThrow(CbitCard rest, CbitCard main, int groups, int size, CbitCard& out) {
    if (groups <= 0 || size <= 0) return 0;
    const CbitCard guard = KickerGuard(main);
    CbitCard kick;
    if (FirstChoice(rest, guard, groups, size, true, kick) ||
        FirstChoice(rest, guard, groups, size, false, kick)) {
        out = main + kick;
        return 1;
    }
    return 0;
}

void KickerNeed(const CbitCardInfo& unit, int& groups, int& size) {
    groups = 0;
    size = 0;
    if (unit.type & (Three_1 | ABT_Three_1)) {
        groups = unit.length;
        size = 1;
    } else if (unit.type & (Three_Couple | ABT_Three_Couple)) {
        groups = unit.length;
        size = 2;
    } else if (unit.type & Four_2) {
        groups = 2;
        size = 1;
    } else if (unit.type & Four_2_Couple) {
        groups = 2;
        size = 2;
    }
}

namespace {

template <typename Out>
void FightsWithoutAppend(const CbitCardInfo& target, CbitCard pool, Out& out, int withBombs) {
    unsigned allowed = target.type;
    if (withBombs) allowed |= Bomb | BOMB_2King;
    const int m = target.main + 1;
    const int above = m < 0 ? 0 : m;
    const int len = target.length;
    if (const unsigned k = allowed & (Four_2 | Four_2_Couple)) AddGroups(pool, 0, FACE_TWO, 4, k, out);
    if (const unsigned k = allowed & (Three | Three_1 | Three_Couple))
        AddGroups(pool, above, FACE_TWO, 3, k, out);
    if (const unsigned k = allowed & (ABT_Three | ABT_Three_1 | ABT_Three_Couple))
        AddRuns(pool, above, len, 3, k, out);
    if (allowed & Couple) AddGroups(pool, above, FACE_TWO, 2, Couple, out);
    if (allowed & ABT_Couple) AddRuns(pool, above, len, 2, ABT_Couple, out);
    if (allowed & Single) AddGroups(pool, above, BIT_FACES - 1, 1, Single, out);
    if (allowed & ABT_Single) AddRuns(pool, above, len, 1, ABT_Single, out);
    if (allowed & Bomb) AddGroups(pool, 0, FACE_TWO, 4, Bomb, out);
    if ((allowed & BOMB_2King) && HaveRocket(pool))
        out.push_back(CbitCardInfo(CbitCard::Faces(FACE_SMALL_JOKER, FACE_BIG_JOKER, 1), BOMB_2King, 1,
                                   FACE_SMALL_JOKER));
}

}  // namespace

void GetAllFight_WithoutAppend(const CbitCardInfo& target, CbitCard pool, std::vector<CbitCardInfo>& out,
                               int withBombs) {
    FightsWithoutAppend(target, pool, out, withBombs);
}

void GetAllFight_WithoutAppend(const CbitCardInfo& target, CbitCard pool, UnitBuffer& out, int withBombs) {
    FightsWithoutAppend(target, pool, out, withBombs);
}

void GetAllFight_WithRandomAppend(const CbitCardInfo& target, CbitCard pool, std::vector<CbitCardInfo>& out,
                                  int withBombs) {
    GetAllFight_WithOneAppend(target, pool, out, withBombs, [](CbitCard rest) { return rest; });
}

}  // namespace GameOffline
