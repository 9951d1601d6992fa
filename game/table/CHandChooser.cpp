// Touch-range completion, hint cycling and the automatic move of the own hand.
#include "game/table/CHandChooser.h"

#include <cstring>

#include "game/rules/KorCards.h"

namespace {

// Turns drags and hint requests on the own hand into sets of cards, leaving it to m_rules to judge
// what is a valid or higher play. Hands are handled as arrays of kMaxHandCards ids in which a
// negative id is an empty place. m_hints carries over between calls: it holds the cards already
// proposed, so repeated OnTipCards calls move on, and clearing it starts the cycle again. The
// caller's hand is only read; the work is done on copies.
bool contains(const int* ids, int n, int id) {
    return KorGetCardIndexIn(id, ids, n) >= 0;
}

// Matches by card id and not by position, and overwrites all n flags. ids must have kMaxHandCards
// entries, with unused ones left empty.
void markSelected(const int* hand, int n, const int* ids, bool* after) {
    for (int i = 0; i < n; ++i) after[i] = contains(ids, kMaxHandCards, hand[i]);
}

}  // namespace

CHandChooser::CHandChooser() {
    ClearHints();
}

void CHandChooser::ClearHints() {
    KorInitChairCards(m_hints, kMaxHandCards);
}

// Closes gaps and drops ids outside 0 to 53: {5, -1, 60, 12} becomes 5, 12 with a result of 2. out
// needs room for kMaxHandCards whatever n is.
int CHandChooser::CopyHand(const int* hand, int n, int* out) {
    KorInitChairCards(out, kMaxHandCards);
    int k = 0;
    for (int i = 0; i < n && k < kMaxHandCards; ++i)
        if (hand[i] >= 0 && hand[i] <= 53) out[k++] = hand[i];
    return k;
}

// Tries to complete the dragged range into a useful play, and falls back to flipping each card in
// it. The result is the number of cards in the range, not the number selected, and 0 when the drag
// missed the hand.
int CHandChooser::OnRangeEnded(const int* hand, const bool* selected, int n, int start, int end,
                               const tagUNITE_TYPE& current, bool* after) {
    if (n > kMaxHandCards) n = kMaxHandCards;
    if (n < 0) n = 0;
    for (int i = 0; i < n; ++i) after[i] = selected[i];
    // A drag from right to left, say 9 to 4, is treated as 4 to 9.
    if (start > end) {
        int t = start;
        start = end;
        end = t;
    }
    // A range that begins outside the hand clears the selection and the hints. An empty hand also
    // ends here, so the code below has at least one card.
    if (start < 0 || start >= n) {
        for (int i = 0; i < n; ++i) after[i] = false;
        ClearHints();
        return 0;
    }
    // Only the far end is cut: with 20 cards, 15 to 25 becomes 15 to 19.
    if (end >= n) end = n - 1;

    int toSelect[kMaxHandCards], toUnselect[kMaxHandCards], chosen[kMaxHandCards], all[kMaxHandCards];
    KorInitChairCards(toSelect, kMaxHandCards);
    KorInitChairCards(toUnselect, kMaxHandCards);
    KorInitChairCards(chosen, kMaxHandCards);
    int a = 0, b = 0;
    for (int i = start; i <= end; ++i) {
        if (selected[i])
            toUnselect[b++] = hand[i];
        else
            toSelect[a++] = hand[i];
    }
    for (int i = 0; i < n; ++i)
        if (selected[i]) KorJoinCardID(chosen, kMaxHandCards, hand[i], true);
    CopyHand(hand, n, all);
    // s counts the cards selected before plus the new ones, so s == a means nothing was selected
    // before. Two cards already up and three dragged give s 5 and a 3.
    int s = KorJoinCards(chosen, kMaxHandCards, toSelect, a, true);
    const int toggled = a + b;

    if (current.type == 0) {
        // Leading: a fresh drag may be cut down to a play.
        if (b == 0 && s == a && m_rules.SelectCardsOnFirst(chosen, kMaxHandCards) > 0) {
            markSelected(hand, n, chosen, after);
            return toggled;
        }
    } else if (a > 0 && b == 0) {
        if (s == a) {
            int scratch[kMaxHandCards];
            std::memcpy(scratch, all, sizeof scratch);
            if (m_rules.SelectCardsAfter(current, chosen, scratch, kMaxHandCards) > 0 &&
                KorGetCardsCount(chosen, kMaxHandCards) > 0) {
                markSelected(hand, n, chosen, after);
                return toggled;
            }
        } else {
            tagUNITE_TYPE play;
            std::memset(&play, 0, sizeof play);
            int sorted[kMaxHandCards];
            std::memcpy(sorted, chosen, sizeof sorted);
            KorSortCardIDs(sorted, kMaxHandCards);
            // If the old selection and the new cards together already beat the current play, they
            // are kept whole.
            if (m_rules.IsValidCards(sorted, s, &play) != 0 && m_rules.CompareCards(current, play)) {
                markSelected(hand, n, chosen, after);
                return toggled;
            }
            // Here the new cards may replace the old selection. With a single to beat and one card
            // up, tapping a higher one makes no valid single of two cards, so the tapped card is
            // tried alone.
            if (current.type == static_cast<int>(Single) || current.type == static_cast<int>(Couple)) {
                int faces[16] = {0};
                // Counted over the whole hand, so a four of a kind is noticed even when one of its
                // cards was touched.
                CSKTable::LayCards(all, kMaxHandCards, faces);
                int scratch[kMaxHandCards];
                std::memcpy(scratch, all, sizeof scratch);
                m_rules.SelectCardsAfter(current, toSelect, scratch, kMaxHandCards);
                int k = KorSortCardIDs(toSelect, kMaxHandCards);
                tagUNITE_TYPE replaced;
                std::memset(&replaced, 0, sizeof replaced);
                // A four of a kind is never broken up for a single or a pair.
                if (k > 0 && m_rules.IsValidCards(toSelect, k, &replaced) != 0 &&
                    m_rules.CompareCards(current, replaced) &&
                    faces[CSKTable::SK_GetCardIndex(toSelect[0])] <= 3) {
                    markSelected(hand, n, toSelect, after);
                    return toggled;
                }
            }
        }
    }
    // Plain toggle of the range.
    for (int i = start; i <= end; ++i) after[i] = !selected[i];
    return toggled;
}

// Each call proposes the next play by searching the hand without the cards already hinted. When
// that finds nothing, the hints are cleared and a second round searches the full hand, so the
// proposals go round in a circle.
int CHandChooser::OnTipCards(tagUNITE_TYPE* current, const int* hand, int n, int* out, int max) {
    if (!current || !out || max <= 0) return 0;
    if (max > kMaxHandCards) max = kMaxHandCards;
    for (int round = 0; round < 2; ++round) {
        KorInitChairCards(out, max);
        int left[kMaxHandCards];
        CopyHand(hand, n, left);
        KorRemoveCardIDs(left, kMaxHandCards, m_hints, kMaxHandCards);
        int k = m_rules.OnTipCards(current, left, out, max);
        if (k >= 1) {
            m_rules.GetTipMainCards(out, m_hints, kMaxHandCards);
            // Every remaining card of the proposed face counts as hinted. Holding three nines, one
            // hint uses up all three, and the next moves to another face and not to another nine.
            if (current->type == static_cast<int>(Single) || current->type == static_cast<int>(Couple)) {
                int face = CSKTable::SK_GetCardIndex(out[0]);
                for (int i = 0; i < kMaxHandCards; ++i)
                    if (left[i] >= 0 && CSKTable::SK_GetCardIndex(left[i]) == face)
                        KorJoinCardID(m_hints, kMaxHandCards, left[i], true);
            }
            return k;
        }
        // With no hints to leave out, the search already covered the full hand, so another round
        // would find the same nothing.
        if (KorGetCardsCount(m_hints, kMaxHandCards) == 0) return k;
        ClearHints();  // past the last proposal: start over
    }
    return 0;
}

int CHandChooser::OnAutoThrowCards(tagUNITE_TYPE* current, const int* hand, int n, int* out, int max) {
    if (!current || !out || max <= 0) return 0;
    if (max > kMaxHandCards) max = kMaxHandCards;
    // Marks the result as empty before the rules fill it in.
    out[0] = -1;
    int own[kMaxHandCards];
    CopyHand(hand, n, own);
    return m_rules.OnAutoThrowCards(current, own, out, max);
}

// True only when there is a play to beat, the hand has cards and the rules can build no answer
// from them. Leading or an empty hand gives false. The hints survive a true result.
bool CHandChooser::HaveNoBigger(const tagUNITE_TYPE& current, const int* hand, int n) {
    if (current.count <= 0 || current.type == 0) return false;
    int own[kMaxHandCards];
    if (CopyHand(hand, n, own) == 0) {
        ClearHints();
        return false;
    }
    int out[kMaxHandCards];
    KorInitChairCards(out, kMaxHandCards);
    // The builder takes a pointer it could write through, so it gets a copy of the caller's play.
    tagUNITE_TYPE beat = current, result;
    std::memset(&result, 0, sizeof result);
    if (m_rules.OPE_BuildCard(own, out, kMaxHandCards, &beat, result, UNITE_MASK_ALL)) {
        ClearHints();
        return false;
    }
    return true;
}
