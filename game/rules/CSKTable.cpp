// Card model, classification, comparison and display order of the rules engine.
#include "game/rules/CSKTable.h"

#include <algorithm>
#include <cstring>

#include "game/rules/CSKTableDetail.h"
#include "game/rules/KorCards.h"

using namespace sk_detail;

// Works out which play a set of card ids makes, decides whether one play beats another and puts
// cards in display order. IsValidCards zeroes a candidate list and hands it to GetUniteDetails,
// which tries one classifier per type until one fits. Each classifier checks the card count, lets
// the matching finder fill the next record and keeps or clears that record through Accept.
// PlaceResult builds such a record from chosen faces, and its type, mask, value and count are what
// CompareCards reads. In the card arrays an entry of -1 is an empty slot, so a card's position and
// the number of cards are separate things.
CSKTable::CSKTable(int ids, int packs, int maxHand, int chairs, int faceSlots, int perSuit, int last)
    : m_nIDs(ids),
      m_nPacks(packs),
      m_nMaxHand(maxHand),
      m_nChairs(chairs),
      m_nFaceSlots(faceSlots),
      m_nPerSuit(perSuit),
      m_nLast(last) {}

CSKTable::~CSKTable() = default;

// --- card-id accessors ---------------------------------------------------------------------------

int CSKTable::SK_GetCardShape(int id, unsigned long) {
    // Ids repeat every 54, so 54 reads like 0. In each block 0 to 51 are four suits of thirteen
    // (27 / 13 gives suit 2), and the two jokers get a suit of their own, 4. A hole of -1 would
    // come out as suit 0, so filter holes first.
    const int m = id % 54;
    return m > 51 ? 4 : m / 13;
}

int CSKTable::SK_GetCardValue(int id, unsigned long) {
    // Value 1 is the two and 13 the ace, the order HandPrecedes relies on. The jokers get values
    // as well: 52 gives 1 and 53 gives 2, so the value alone can't tell a joker from a two or a
    // three.
    return id % 54 % 13 + 1;
}

int CSKTable::SK_GetRankByCardID(int id, int currentRank, unsigned long) {
    return SK_GetRankByIndex(SK_GetCardIndex(id), currentRank);
}

int CSKTable::SK_GetCardscore(int id, unsigned long) {
    const int face = SK_GetCardIndex(id);
    if (face == 4) return 5;
    if (face == 9 || face == 12) return 10;
    return 0;
}

// --- histogram and placement ---------------------------------------------------------------------

int CSKTable::PreDealCards(int* cards, int n, int* histogram, int faceSlots, int& wild) {
    // Set before the null check, so the caller's variable is defined on every path. No card is
    // ever counted as wild here.
    wild = 0;
    if (cards == nullptr || histogram == nullptr) return 0;
    int added = 0;
    for (int i = 0; i < n; ++i) {
        const int id = cards[i];
        if (id < 0 || id > 53) continue;
        const int face = SK_GetCardIndex(id);
        if (face >= faceSlots) continue;
        ++histogram[face];
        ++added;
    }
    return added;
}

// Moves up to k cards of one face from src to dst, starting at the first hole of dst; everything
// from that hole on is treated as free space. A suit of -1 accepts any suit. A shortage is not
// rolled back: the cards already moved stay in dst, and only a result below k tells the caller.
int CSKTable::PutCardToArray(int* dst, int dstN, int* src, int srcN, int face, int k, int suit) {
    if (dst == nullptr || src == nullptr || k <= 0) return 0;
    int start = 0;
    while (start < dstN && dst[start] != -1) ++start;
    int moved = 0;
    for (int i = 0; i < srcN && moved < k && start + moved < dstN; ++i) {
        const int id = src[i];
        if (id == -1 || SK_GetCardIndex(id) != face) continue;
        if (suit != -1 && SK_GetCardShape(id) != suit) continue;
        dst[start + moved] = id;
        // Leaving a hole marks the card as used, so a later call for the same face takes the next
        // one.
        src[i] = -1;
        ++moved;
    }
    // Only a complete group is put in order; a partial one stays in source order.
    if (moved == k) ReversalLess(dst + start, k);
    return moved;
}

// Builds the record in a local and copies it to io only at the end. On a shortage it returns 0
// with io unchanged, so a play passed in through io survives a failed attempt.
int CSKTable::PlaceResult(const int* cards, int n, tagUNITE_TYPE& io, unsigned int type, int value,
                          const int* faces, const int* ks, int groups) {
    if (cards == nullptr) return 0;
    // Same result as PutCardToArray group after group from a scratch copy of the hand (each group
    // takes the first ids of its face still in hand order, ascending inside the group), with the
    // hand bucketed by face once instead of scanned once per group.
    const int m = ClampCards(n);
    int start[kSlots + 1] = {0};
    for (int i = 0; i < m; ++i) {
        const int face = cards[i] == -1 ? -1 : SK_GetCardIndex(cards[i]);
        // Counting one slot higher makes the running sum below turn start[f] into the first
        // position of face f and start[f + 1] into its end. For faces 3, 5, 3 the sums give face 3
        // positions 0 to 1 and face 5 position 2.
        if (face >= 0 && face < kSlots) ++start[face + 1];
    }
    for (int f = 0; f < kSlots; ++f) start[f + 1] += start[f];
    int next[kSlots];
    std::memcpy(next, start, sizeof(next));
    int byFace[kMaxCards];
    for (int i = 0; i < m; ++i) {
        const int face = cards[i] == -1 ? -1 : SK_GetCardIndex(cards[i]);
        if (face >= 0 && face < kSlots) byFace[next[face]++] = cards[i];
    }
    // The fill moved each cursor to the end of its bucket; it must go back to the start before the
    // groups take cards.
    std::memcpy(next, start, sizeof(next));

    tagUNITE_TYPE found;
    int placed = 0;
    for (int g = 0; g < groups; ++g) {
        const int face = faces[g];
        const int k = ks[g];
        // The histogram may promise cards that the array does not hold (ids past the scanned length).
        if (face < 0 || face >= kSlots || k <= 0 || next[face] + k > start[face + 1] ||
            placed + k > kMaxCards) {
            return 0;
        }
        int* group = found.cards + placed;
        std::memcpy(group, byFace + next[face], sizeof(int) * k);
        // Advancing the cursor lets two groups name the same face without sharing a card.
        next[face] += k;
        for (int i = 1; i < k; ++i) {
            for (int j = i; j > 0 && group[j] < group[j - 1]; --j) std::swap(group[j], group[j - 1]);
        }
        placed += k;
    }
    // Unused entries must be -1, because 0 is a real card id.
    std::fill(found.cards + placed, found.cards + kMaxCards, -1);
    found.type = static_cast<int>(type);
    found.mask = static_cast<int>(MaskOf(type));
    found.value = value;
    found.count = placed;
    io = found;
    return 1;
}

// --- classification ------------------------------------------------------------------------------

namespace {

// The common gate of every classifier: a usable list with room and a card count that fits the
// type; then the next record is cleared for the finder.
tagUNITE_TYPE* NextCandidate(int n, tagCARD_UNITE* list, bool countFits) {
    // Five records is the limit, so a count of 5 is refused before the address of a sixth is
    // formed.
    if (n <= 0 || list == nullptr || list->count < 0 || list->count > 4 || !countFits) return nullptr;
    tagUNITE_TYPE* rec = &list->units[list->count];
    std::memset(rec, 0, sizeof(*rec));
    return rec;
}

// Accepts a found candidate, or clears it again when it does not take every card.
int Accept(tagCARD_UNITE* list, tagUNITE_TYPE* rec, int found, int needCount) {
    if (found && (needCount < 0 || rec->count == needCount)) {
        ++list->count;
        return 1;
    }
    // A rejected record must be zeroed because IsValidCards reads the type of the first record
    // without looking at list.count. Leftover data there would pass for a valid play.
    std::memset(rec, 0, sizeof(*rec));
    return 0;
}

}  // namespace

// Declares rec, hist and wild in the enclosing function and may return from it. It needs
// parameters named cards, n and list, and as it expands to several statements it must not be the
// body of an unbraced if.
#define SK_CLASSIFY_PROLOGUE(rule)                                           \
    tagUNITE_TYPE* rec = NextCandidate(n, list, cards != nullptr && (rule)); \
    if (rec == nullptr) return 0;                                            \
    int hist[kSlots] = {0};                                                  \
    int wild = 0;                                                            \
    PreDealCards(cards, n, hist, kSlots, wild)

int CSKTable::CalcCardType_Single(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    // A lone card that does not stand first is no play.
    tagUNITE_TYPE* rec =
        NextCandidate(n, list, cards != nullptr && cardCount == 1 && cards[0] >= 0 && cards[0] <= 53);
    if (rec == nullptr) return 0;
    return Accept(list, rec, GetCardType_Single(cards, n, *rec), -1);
}

int CSKTable::CalcCardType_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount == 2);
    return Accept(list, rec, GetCardType_Couple(cards, n, hist, kSlots, wild, *rec), -1);
}

int CSKTable::CalcCardType_Three(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount == 3);
    return Accept(list, rec, GetCardType_Three(cards, n, hist, kSlots, wild, *rec), -1);
}

int CSKTable::CaclCardType_Three_1(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount == 4);
    return Accept(list, rec, GetCardType_Three_1(cards, n, hist, kSlots, wild, *rec), -1);
}

int CSKTable::CaclCardType_Three_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount == 5);
    return Accept(list, rec, GetCardType_Three_Couple(cards, n, hist, kSlots, wild, *rec), -1);
}

int CSKTable::CaclCardType_ABT_Single(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    // No straight is longer than twelve faces, so a longer set can never match its card count.
    SK_CLASSIFY_PROLOGUE(cardCount >= 5 && cardCount <= 12);
    // With six cards, five of which form a straight, the finder could succeed on the five; the
    // required count turns that into a rejection.
    return Accept(list, rec, GetCardType_ABT_Single(cards, n, hist, kSlots, wild, *rec, cardCount),
                  cardCount);
}

int CSKTable::CaclCardType_ABT_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount >= 6 && cardCount % 2 == 0);
    // The finder takes the number of consecutive faces, not of cards: 8 cards ask for 4 pairs. The
    // gate of 6 sets the minimum at three pairs.
    return Accept(list, rec, GetCardType_ABT_Couple(cards, n, hist, kSlots, wild, *rec, cardCount / 2), -1);
}

int CSKTable::CaclCardType_ABT_Three(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount >= 6 && cardCount % 3 == 0);
    // Two triples are the minimum here, one group fewer than for pairs.
    return Accept(list, rec, GetCardType_ABT_Three(cards, n, hist, kSlots, wild, *rec, cardCount / 3), -1);
}

int CSKTable::CaclCardType_ABT_Three_1(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount >= 8 && cardCount % 4 == 0);
    // Each triple brings one extra card, so a group is four cards: 12 cards ask for 3 triples. The
    // same 12 were already tried as 4 plain triples.
    return Accept(list, rec, GetCardType_ABT_Three_1(cards, n, hist, kSlots, wild, *rec, cardCount / 4), -1);
}

int CSKTable::CaclCardType_ABT_Three_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount >= 10 && cardCount % 5 == 0);
    return Accept(list, rec, GetCardType_ABT_Three_Couple(cards, n, hist, kSlots, wild, *rec, cardCount / 5),
                  -1);
}

int CSKTable::CalcCardType_Four_2(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount == 6);
    // Both the gate and the accepted record must be six cards, so a four with only part of the
    // kickers does not count.
    return Accept(list, rec, GetCardType_Four_2(cards, n, hist, kSlots, wild, *rec), cardCount);
}

int CSKTable::CalcCardType_Four_2_Couple(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount == 8);
    return Accept(list, rec, GetCardType_Four_2_Couple(cards, n, hist, kSlots, wild, *rec), cardCount);
}

int CSKTable::CalcCardType_Bomb(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount >= 4);
    // The card count is passed on as the bomb size, so every card has to belong to the bomb.
    return Accept(list, rec, GetCardType_Bomb(cards, n, hist, kSlots, wild, *rec, cardCount), -1);
}

int CSKTable::CalcCardType_BOMB_2King(int* cards, int n, int cardCount, tagCARD_UNITE* list) {
    SK_CLASSIFY_PROLOGUE(cardCount == 2);
    return Accept(list, rec, GetCardType_BOMB_2King(cards, n, hist, kSlots, wild, *rec), -1);
}

#undef SK_CLASSIFY_PROLOGUE

// Expects a list whose count is 0. With an entry already in it, the loop stops at once and the
// result is 1 without the cards being classified. A type outside typeMask is skipped, which lets a
// later type take the set.
int CSKTable::GetUniteDetails(int* cards, int n, tagCARD_UNITE& list, unsigned long typeMask) {
    using Classifier = int (CSKTable::*)(int*, int, int, tagCARD_UNITE*);
    // Search order: the first type that fits ends the search, so a set that fits two types takes
    // the earlier one (a run of four triples is ABT_Three, not ABT_Three_1).
    static const struct {
        unsigned int bit;
        Classifier classify;
    } kOrder[] = {
        {Single, &CSKTable::CalcCardType_Single},
        {Couple, &CSKTable::CalcCardType_Couple},
        {Three, &CSKTable::CalcCardType_Three},
        {Three_1, &CSKTable::CaclCardType_Three_1},
        {Three_Couple, &CSKTable::CaclCardType_Three_Couple},
        {ABT_Single, &CSKTable::CaclCardType_ABT_Single},
        {ABT_Couple, &CSKTable::CaclCardType_ABT_Couple},
        {ABT_Three, &CSKTable::CaclCardType_ABT_Three},
        {ABT_Three_1, &CSKTable::CaclCardType_ABT_Three_1},
        {ABT_Three_Couple, &CSKTable::CaclCardType_ABT_Three_Couple},
        {Four_2, &CSKTable::CalcCardType_Four_2},
        {Four_2_Couple, &CSKTable::CalcCardType_Four_2_Couple},
        {Bomb, &CSKTable::CalcCardType_Bomb},
        {BOMB_2King, &CSKTable::CalcCardType_BOMB_2King},
    };
    // Counts occupied entries, since n is only the array length and may include holes.
    const int cardCount = KorGetCardsCount(cards, n);
    for (const auto& step : kOrder) {
        if (list.count != 0) break;
        if ((typeMask & step.bit) != 0) (this->*step.classify)(cards, n, cardCount, &list);
    }
    return list.count > 0 ? 1 : 0;
}

// --- comparison and best reading -----------------------------------------------------------------

int CSKTable::CompareCards(tagUNITE_TYPE a, tagUNITE_TYPE b) {
    if (a.type == 0 || b.type == 0) return 0;
    // b.mask holds the types that b may beat, as bits. If a's type is not among them, no value can
    // help.
    if ((a.type & b.mask) != a.type) return 0;
    if (a.type != b.type) return 1;
    // Within one type the counts must match before values are compared: a six-card straight does
    // not beat a five-card one, however high it is.
    return a.count == b.count && static_cast<unsigned>(a.value) < static_cast<unsigned>(b.value) ? 1 : 0;
}

// Folds the candidates into the first record, moving on only to one whose mask covers the best
// type so far. An empty list also returns 1, so the result does not show that a play exists.
int CSKTable::GetBestUnitType(tagCARD_UNITE& list) {
    if (list.count <= 1) return 1;
    const int candidates = std::min(list.count, 5);
    tagUNITE_TYPE best = list.units[0];
    for (int i = 1; i < candidates; ++i) {
        const tagUNITE_TYPE& c = list.units[i];
        if ((c.mask & best.type) != best.type) continue;
        if (c.type != best.type || static_cast<unsigned>(c.value) > static_cast<unsigned>(best.value)) {
            best.type = c.type;
            best.mask = c.mask;
            best.value = c.value;
            std::memcpy(best.cards, c.cards, sizeof(int) * kMaxHandCards);
        }
    }
    list.units[0] = best;
    list.count = 1;
    return 1;
}

// Picks a candidate that beats current, raising the bar with each one taken. Unlike CompareCards
// it accepts a current type of 0, in which case the first typed candidate is taken. If nothing
// beats it, the result is 0 and the list stays as it was.
int CSKTable::GetBestUnitType(tagUNITE_TYPE& current, tagCARD_UNITE& list) {
    const int candidates = std::max(0, std::min(list.count, 5));
    int type = current.type;
    int value = current.value;
    int mask = list.units[0].mask;
    int taken = -1;
    for (int i = 0; i < candidates; ++i) {
        const tagUNITE_TYPE& c = list.units[i];
        if ((c.mask & type) != type) continue;
        bool take = c.type != type;
        if (!take && static_cast<unsigned>(c.value) > static_cast<unsigned>(value)) {
            // Runs of different length don't compare, so a higher value counts only at equal
            // length.
            take = !IsRunType(static_cast<unsigned>(c.type)) || c.count == current.count;
        }
        if (take) {
            type = c.type;
            value = c.value;
            mask = c.mask;
            taken = i;
        }
    }
    if (taken < 0) return 0;
    tagUNITE_TYPE& first = list.units[0];
    first.type = type;
    first.value = value;
    first.mask = mask;
    // When the first record won, its cards are already in place, and copying would make source and
    // target the same memory.
    if (taken != 0) std::memcpy(first.cards, list.units[taken].cards, sizeof(int) * kMaxHandCards);
    list.count = 1;
    return 1;
}

int CSKTable::IsValidCards(int* cards, int n, tagUNITE_TYPE* out) {
    tagCARD_UNITE list;
    // The zeroing gives type 0, meaning no play, when no classifier accepts the cards. The output
    // record is then overwritten with zeros, so callers must not expect it to keep its old
    // content.
    std::memset(&list, 0, sizeof(list));
    GetUniteDetails(cards, n, list, UNITE_MASK_ALL);
    if (out != nullptr) *out = list.units[0];
    return list.units[0].type;
}

// --- display order -------------------------------------------------------------------------------

namespace {

// Hand order: big joker, small joker, twos, aces ... threes; equal faces by higher suit first.
bool HandPrecedes(int a, int b) {
    // The big joker needs its own test because its value is 2 and it would land among the threes.
    // The small joker needs none: its value 1 is lifted to 14 with the twos, and suit 4 puts it
    // ahead of them.
    if (a == 53 || b == 53) return a > b;
    int va = CSKTable::SK_GetCardValue(a);
    int vb = CSKTable::SK_GetCardValue(b);
    if (va == 1) va = 14;
    if (vb == 1) vb = 14;
    if (va != vb) return va > vb;
    return CSKTable::SK_GetCardShape(a) > CSKTable::SK_GetCardShape(b);
}

}  // namespace

int CSKTable::SortHandCards(int* cards, int n) {
    if (cards == nullptr) return 0;
    // Exchange sort over the occupied slots only, so -1 holes keep their places; it stays safe
    // whatever ids the array holds.
    for (int i = 0; i < n; ++i) {
        if (cards[i] == -1) continue;
        for (int j = 0; j < i; ++j) {
            // After pass i the occupied slots up to i are in order. With ids 0, -1, 53, 1 the big
            // joker swaps with the two, giving 53, -1, 0, 1; the hole does not move.
            if (cards[j] != -1 && HandPrecedes(cards[i], cards[j])) std::swap(cards[i], cards[j]);
        }
    }
    return KorGetCardsCount(cards, n);
}

// Like PreDealCards it adds to counts the caller must have zeroed, but it filters by face slot and
// not by id range.
int CSKTable::LayCards(const int* cards, int n, int* histogram) {
    if (cards == nullptr || histogram == nullptr) return 0;
    int added = 0;
    for (int i = 0; i < n; ++i) {
        if (cards[i] == -1) continue;
        const int face = SK_GetCardIndex(cards[i]);
        if (face < 0 || face >= kSlots) continue;  // not a card id; nowhere to count it
        ++histogram[face];
        ++added;
    }
    return added;
}

// Puts the faces held most often first, so 3, 5, 5, 5 becomes 5, 5, 5, 3. Cards within a group
// size keep their input order, which means 3, 5, 3, 5 stays interleaved.
int CSKTable::SortCards(int* cards, int n) {
    if (cards == nullptr) return 0;
    const int m = ClampCards(n);
    int hist[kSlots] = {0};
    LayCards(cards, m, hist);
    int sorted[kMaxCards];
    int written = 0;
    for (int group = 4; group >= 1; --group) {
        for (int i = 0; i < m; ++i) {
            if (cards[i] == -1) continue;
            const int face = SK_GetCardIndex(cards[i]);
            if (face < 0 || face >= kSlots) continue;
            // Faces held more than four times only come from repeated ids; they stay with the fours.
            const bool inGroup = group == 4 ? hist[face] >= 4 : hist[face] == group;
            if (inGroup) sorted[written++] = cards[i];
        }
    }
    // Cards are packed to the front and the rest filled with -1, so holes end up at the back.
    for (int i = 0; i < m; ++i) cards[i] = i < written ? sorted[i] : -1;
    return written > 0 ? 1 : 0;
}

// Plays with kickers are ordered by group size so that the main cards come before the extras;
// others use hand order. Cards that form no play return 0 and are left untouched.
int CSKTable::SortThrowCards(int* cards, int n) {
    if (cards == nullptr || n <= 0) return 0;
    tagUNITE_TYPE play;
    if (IsValidCards(cards, n, &play) == 0) return 0;
    const int count = std::min(play.count, n);
    if (IsKickerType(static_cast<unsigned>(play.type))) {
        SortCards(play.cards, 64);
        std::memcpy(cards, play.cards, sizeof(int) * count);
    } else {
        SortHandCards(cards, count);
    }
    return play.count;
}

// Finds the lowest face by Rank, not by slot, among faces held exactly k times; k of 0 accepts any
// held face. A result of 0 can also mean that nothing matched, so callers that care must check the
// count.
int CSKTable::LayGetFirst(const int* histogram, int k) {
    if (histogram == nullptr) return 0;
    int best = 0;
    int bestRank = 0;
    bool found = false;
    for (int face = 0; face < kSlots; ++face) {
        const int c = histogram[face];
        if (c == 0 || (k != 0 && c != k)) continue;
        const int r = Rank(face);
        if (!found || r < bestRank) {
            best = face;
            bestRank = r;
            found = true;
        }
    }
    return best;
}

// Counts distinct faces, not pairs: 3, 3, 3, 5, 5 gives 2. SelectCardsOnFirst compares this with
// the length of a run.
int CSKTable::CalcPairsCount(const int* cards, int n) {
    int hist[kSlots] = {0};
    LayCards(cards, n, hist);
    int faces = 0;
    for (int c : hist) faces += c > 0 ? 1 : 0;
    return faces;
}

// Clears n entries of out before reading cards, so the two arrays must not overlap and out needs
// room for n.
int CSKTable::GetOutCardsByIndex(int* cards, int n, int* out, int face, bool remove) {
    if (cards == nullptr || out == nullptr) return 0;
    KorInitChairCards(out, n);
    int taken = 0;
    // Walking backwards delivers the cards in reverse array order.
    for (int i = n - 1; i >= 0; --i) {
        if (cards[i] == -1 || SK_GetCardIndex(cards[i]) != face) continue;
        out[taken++] = cards[i];
        if (remove) cards[i] = -1;
    }
    // Removal leaves holes in the middle of the hand, so the hand is sorted again, but only if
    // something was taken.
    if (remove && taken > 0) KorSortCardIDs(cards, n);
    return taken;
}

// --- search helpers ------------------------------------------------------------------------------

int CSKTable::GetIndexByIndex(const int* values, int n, int k) {
    if (values == nullptr) return -1;
    int seen = 0;
    for (int i = 0; i < n; ++i) {
        if (values[i] >= 1 && ++seen == k) return i;
    }
    return -1;
}

int CSKTable::GetBit1CardsCount(unsigned int bits) {
    int count = 0;
    // Each step clears the lowest set bit, so the loop runs once per set bit: 12 becomes 8, then
    // 0, giving 2.
    for (; bits != 0; bits &= bits - 1) ++count;
    return count;
}

int CSKTable::GetLayPri(const int* histogram, int n) {
    if (histogram == nullptr) return 0;
    int sum = 0;
    for (int face = 0; face < n; ++face) {
        // Each held face adds its rank once, however many cards of it there are.
        if (histogram[face] > 0) sum += Rank(face);
    }
    return sum;
}

int CSKTable::GetLayPriEx(const int* faces, int n) {
    if (faces == nullptr) return 0;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        // Here the input lists faces, so a repeated face adds its rank again; negative entries are
        // skipped as empty.
        if (faces[i] >= 0) sum += Rank(faces[i]);
    }
    return sum;
}
