// Play proposals of the rules engine: beating plays, hints, automatic moves and selection completion.
#include <cstring>

#include "game/rules/CSKTable.h"
#include "game/rules/CSKTableDetail.h"
#include "game/rules/KorCards.h"

using namespace sk_detail;

namespace {

tagUNITE_TYPE NoPlay() {
    tagUNITE_TYPE none;
    std::memset(&none, 0, sizeof(none));
    return none;
}

void CopyIds(const int* ids, int count, int* out, int n) {
    for (int i = 0; i < count && i < n; ++i) out[i] = ids[i];
}

// Every id of a is in b (ids of -1 are ignored).
bool AllIn(const int* a, int na, const int* b, int nb) {
    return KorHaveCardsIn(b, nb, a, na) != 0;
}

}  // namespace

int CSKTable::OPE_BuildCard(int* hand, int* out, int n, tagUNITE_TYPE* current, tagUNITE_TYPE& result,
                            unsigned long typeMask) {
    if (hand == nullptr) return 0;
    n = ClampCards(n);
    // current may be &result, so it is read before result changes.
    const tagUNITE_TYPE beat = current != nullptr ? *current : NoPlay();
    const unsigned int t = static_cast<unsigned int>(beat.type);
    int h[kSlots] = {0};
    int wild = 0;
    PreDealCards(hand, n, h, kSlots, wild);
    result = beat;
    auto allowed = [&](unsigned int bit) { return (typeMask & bit) != 0 && (t == 0 || t == bit); };

    int found = 0;
    if (allowed(Single)) found = GetCardType_Single(hand, n, result);
    if (!found && allowed(Couple)) found = GetCardType_Couple(hand, n, h, kSlots, wild, result);
    if (!found && allowed(Three)) found = GetCardType_Three(hand, n, h, kSlots, wild, result);
    if (!found && allowed(Three_1)) found = GetCardType_Three_1(hand, n, h, kSlots, wild, result);
    if (!found && allowed(Three_Couple)) found = GetCardType_Three_Couple(hand, n, h, kSlots, wild, result);
    // Against a straight its length decides and with a free length the minimum only has to be
    // above four, so every size from 5 to 12 answers as the first does: one call suffices.
    if (!found && allowed(ABT_Single)) found = GetCardType_ABT_Single(hand, n, h, kSlots, wild, result, 5);
    for (int runs = 2; runs <= 12 && !found && allowed(ABT_Couple); ++runs)
        found = GetCardType_ABT_Couple(hand, n, h, kSlots, wild, result, runs);
    for (int runs = 2; runs <= 12 && !found && allowed(ABT_Three); ++runs)
        found = GetCardType_ABT_Three(hand, n, h, kSlots, wild, result, runs);
    for (int runs = 2; runs <= 12 && !found && allowed(ABT_Three_1); ++runs)
        found = GetCardType_ABT_Three_1(hand, n, h, kSlots, wild, result, runs);
    for (int runs = 2; runs <= 12 && !found && allowed(ABT_Three_Couple); ++runs)
        found = GetCardType_ABT_Three_Couple(hand, n, h, kSlots, wild, result, runs);
    if (!found && allowed(Four_2)) found = GetCardType_Four_2(hand, n, h, kSlots, wild, result);
    if (!found && allowed(Four_2_Couple)) found = GetCardType_Four_2_Couple(hand, n, h, kSlots, wild, result);
    // A bomb beats any ordinary play; against a bomb only a higher one; never the rocket.
    if (!found && (typeMask & Bomb) != 0 && t != BOMB_2King)
        found = GetCardType_Bomb(hand, n, h, kSlots, wild, result, 4);
    if (!found && (typeMask & BOMB_2King) != 0)
        found = GetCardType_BOMB_2King(hand, n, h, kSlots, wild, result);
    if (!found) return 0;
    if (out != nullptr) CopyIds(result.cards, result.count, out, n);
    return 1;
}

int CSKTable::OnBestReMind(tagUNITE_TYPE* current, int* hand, int* out, int n) {
    if (hand == nullptr || out == nullptr) return 0;
    KorInitChairCards(out, n);
    // The search reads a hand's kMaxHandCards entries; a shorter array is read only as far as it goes.
    const int m = std::max(0, std::min(n, kMaxHandCards));
    int h[kSlots] = {0};
    int wild = 0;
    PreDealCards(hand, m, h, kSlots, wild);
    tagUNITE_TYPE w = current != nullptr ? *current : NoPlay();
    // Each round finds a strictly higher play (its type, then bombs, then the rocket), so the
    // loop ends; the bound only guards against a record that no search can climb past.
    for (int round = 0; round < 4096; ++round) {
        int proposal[kMaxCards];
        KorInitChairCards(proposal, kMaxCards);
        if (!OPE_BuildCard(hand, proposal, m, &w, w, UNITE_MASK_ALL)) return 0;
        int ph[kSlots] = {0};
        PreDealCards(proposal, w.count, ph, kSlots, wild);
        bool whole = true;
        for (int face = 0; face < kSlots && whole; ++face) whole = ph[face] == 0 || ph[face] == h[face];
        if (whole) {
            CopyIds(proposal, w.count, out, n);
            return std::min(w.count, n);
        }
    }
    return 0;
}

int CSKTable::OnTipCards(tagUNITE_TYPE* current, int* hand, int* out, int n) {
    if (hand == nullptr || out == nullptr) return 0;
    KorInitChairCards(out, n);
    const int whole = OnBestReMind(current, hand, out, n);
    if (whole > 0) return whole;
    tagUNITE_TYPE found;
    if (!OPE_BuildCard(hand, out, n, current, found, UNITE_MASK_ALL)) return 0;
    return std::min(found.count, n);
}

int CSKTable::OnAutoThrowCards(tagUNITE_TYPE* current, int* hand, int* out, int n) {
    if (hand == nullptr || out == nullptr || n <= 0) return 0;
    tagUNITE_TYPE beat = current != nullptr ? *current : NoPlay();
    tagUNITE_TYPE whole;
    if (IsValidCards(hand, n, &whole) != 0 && (beat.type == 0 || CompareCards(beat, whole))) {
        std::memmove(out, hand, sizeof(int) * n);
        return KorGetCardsCount(out, n);
    }
    if (beat.type != 0) return OnTipCards(&beat, hand, out, n);

    // Leading: the lowest face, keeping the rocket and the bombs for later.
    const int m = std::min(n, kMaxHandCards);
    int h[kSlots] = {0};
    int wild = 0;
    PreDealCards(hand, m, h, kSlots, wild);
    const bool rocket = h[14] > 0 && h[15] > 0;
    if (rocket) h[14] = h[15] = 0;
    int four = -1;
    for (int face = 1; face <= 13; ++face) {
        if (h[face] < 4) continue;
        if (four < 0 || Rank(face) < Rank(four)) four = face;
        h[face] = 0;
    }
    int chosen = -1;
    for (int face = 1; face < kSlots; ++face) {
        if (h[face] > 0 && (chosen < 0 || Rank(face) < Rank(chosen))) chosen = face;
    }
    if (chosen < 0) chosen = four;
    // Every entry after the chosen ids is cleared, so a caller reading the array instead of the
    // count never sends stale ids.
    KorInitChairCards(out, n);
    if (chosen < 0) {
        if (!rocket || n < 2) return 0;
        out[0] = 52;
        out[1] = 53;
        return 2;
    }
    int written = 0;
    for (int i = 0; i < m; ++i) {
        if (hand[i] >= 0 && hand[i] <= 53 && SK_GetCardIndex(hand[i]) == chosen) out[written++] = hand[i];
    }
    return written;
}

int CSKTable::GetTipMainCards(int* cards, int* out, int n) {
    if (cards == nullptr || out == nullptr) return 0;
    int h[kSlots] = {0};
    LayCards(cards, n, h);
    int main = -1;
    for (int face = 0; face < kSlots; ++face) {
        if (h[face] > 0 && (main < 0 || h[face] > h[main])) main = face;
    }
    if (main < 0) return 0;
    int added = 0;
    for (int i = 0; i < n; ++i) {
        if (cards[i] != -1 && SK_GetCardIndex(cards[i]) == main)
            added += KorJoinCardID(out, n, cards[i], true);
    }
    return added;
}

namespace {

// Takes, in selection order, `per` cards of every face 2..14 that holds at least `per`.
int TakePerFace(const int* selection, int n, const int* h, int per, int* result) {
    int taken[kSlots] = {0};
    int size = 0;
    for (int i = 0; i < n; ++i) {
        const int id = selection[i];
        if (id < 0 || id > 53) continue;
        const int face = CSKTable::SK_GetCardIndex(id);
        if (face < 2 || face > 14 || h[face] < per || taken[face] >= per) continue;
        ++taken[face];
        result[size++] = id;
    }
    return size;
}

}  // namespace

int CSKTable::SelectCardsOnFirst(int* selection, int n) {
    if (selection == nullptr) return 0;
    n = ClampCards(n);
    const int selected = KorGetCardsCount(selection, n);
    if (selected <= 4) return 0;
    if (IsValidCards(selection, n, nullptr) != 0) return selected;

    int h[kSlots] = {0};
    int wild = 0;
    PreDealCards(selection, n, h, kSlots, wild);
    int lowest = -1;
    for (int face = 2; face <= 14 && lowest < 0; ++face) {
        if (h[face] > 0) lowest = face;
    }
    int runLength = 0;
    if (lowest >= 0) {
        while (lowest + runLength <= 14 && h[lowest + runLength] > 0) ++runLength;
    }
    int largest = 0;
    for (int face = 2; face <= 14; ++face) largest = std::max(largest, h[face]);

    int result[kMaxCards];
    int size = 0;
    bool found = false;
    for (int per = 4; per >= 1 && !found; --per) {
        size = TakePerFace(selection, n, h, per, result);
        if (size == 0 || lowest < 0) continue;
        int rh[kSlots] = {0};
        PreDealCards(result, size, rh, kSlots, wild);
        if (rh[lowest] == 0) continue;
        const int type = IsValidCards(result, size, nullptr);
        if (type == 0) continue;
        found = type == static_cast<int>(ABT_Single) || runLength <= 4 ||
                CalcPairsCount(result, size) == runLength;
    }
    for (int per = 4; per >= 1 && !found; --per) {
        size = TakePerFace(selection, n, h, per, result);
        if (size == 0) continue;
        const unsigned type = static_cast<unsigned>(IsValidCards(result, size, nullptr));
        if (type == 0) continue;
        // A single, pair or triple cut out of a larger group is refused.
        if ((type == Single && largest >= 2) || (type == Couple && largest >= 3) ||
            (type == Three && largest >= 4))
            continue;
        found = true;
    }
    if (!found) return 0;
    KorInitChairCards(selection, n);
    CopyIds(result, size, selection, n);
    return size;
}

int CSKTable::SelectCardsAfter(tagUNITE_TYPE current, int* selection, int* hand, int n) {
    if (selection == nullptr || hand == nullptr) return 0;
    n = ClampCards(n);
    const int selected = KorGetCardsCount(selection, n);
    tagUNITE_TYPE play;
    if (IsValidCards(selection, n, &play) != 0 && CompareCards(current, play)) return selected;

    int proposal[kMaxCards];
    const int whole = OnBestReMind(&current, selection, proposal, n);
    if (whole > 0) {
        KorInitChairCards(selection, n);
        CopyIds(proposal, whole, selection, n);
        return whole;
    }

    if (selected == 1 &&
        (current.type == static_cast<int>(Single) || current.type == static_cast<int>(Couple))) {
        int id = -1;
        for (int i = 0; i < n && id < 0; ++i) id = selection[i] >= 0 ? selection[i] : -1;
        int h[kSlots] = {0};
        int wild = 0;
        PreDealCards(hand, n, h, kSlots, wild);
        // A card of a bomb is not turned into a single or a pair.
        if (id >= 0 && id <= 53 && h[SK_GetCardIndex(id)] >= 4) return 0;
    }

    // Each round drops one card from the scratch hand, so there are at most n rounds.
    for (int round = 0; round <= n; ++round) {
        KorInitChairCards(proposal, kMaxCards);
        tagUNITE_TYPE found;
        if (!OPE_BuildCard(hand, proposal, n, &current, found, UNITE_MASK_ALL)) return selected;
        const int size = std::min(found.count, n);
        if (AllIn(proposal, size, selection, n)) return selected;
        if (AllIn(selection, n, proposal, size)) {
            KorInitChairCards(selection, n);
            CopyIds(proposal, size, selection, n);
            return size;
        }
        for (int i = 0; i < size; ++i) {
            if (!KorHaveCardID(proposal[i], selection, n)) {
                KorRemoveCardIDs(hand, n, &proposal[i], 1);
                break;
            }
        }
    }
    return selected;
}
