// The own hand's choices without a view: touch-range completion by the rules engine, hints, auto-play.
#pragma once

#include "game/rules/CSKTable.h"

// Hands hold at most kMaxHandCards ids (-1 after the last); ids outside a hand's first n slots are not read.
class CHandChooser {
public:
    CHandChooser();

    // A touch range [start, end] (indices into the row, any order) ended over a hand of n cards whose
    // selection is `selected`. Writes the selection the row must show afterwards into `after` and
    // answers how many cards of the range were toggled (0 = nothing changed). start -1 (the touch began
    // off the cards) unselects every card and forgets the hints.
    int OnRangeEnded(const int* hand, const bool* selected, int n, int start, int end,
                     const tagUNITE_TYPE& current, bool* after);

    // The next hint that beats current, cycling: after the last proposal it starts over.
    int OnTipCards(tagUNITE_TYPE* current, const int* hand, int n, int* out, int max);
    int OnAutoThrowCards(tagUNITE_TYPE* current, const int* hand, int n, int* out, int max);
    // True when the hand holds nothing that beats current (false when leading).
    bool HaveNoBigger(const tagUNITE_TYPE& current, const int* hand, int n);

    void ClearHints();
    const int* GetHints() const { return m_hints; }

private:
    // Copies at most kMaxHandCards ids of hand into out, padding with -1.
    static int CopyHand(const int* hand, int n, int* out);

    CSKTable m_rules;
    int m_hints[kMaxHandCards];
};
