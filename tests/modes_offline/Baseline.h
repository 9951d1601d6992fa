// A baseline seat for the strength evaluation: a uniformly random valid play (or pass when following).
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/modes/offline/core/GameTable.h"

namespace ddztest {

// Writes the ids of a face-count set, taken from the hand, into the play record.
inline int PlaceIds(GameOffline::CbitCard set, const int* hand, int held, tagTHROW_CARDS& play) {
    // Slots past the count stay -1, so no old id remains in a reused record.
    std::fill(play.Unite.cards, play.Unite.cards + 64, -1);
    play.Unite.count = set.PickIds(hand, held, play.Unite.cards, 64);
    return play.Unite.count;
}

// Returns false for a pass and also when leading with no valid play; play is left untouched in
// both cases.
inline bool RandomThrow(GameOffline::CGameTable& table, int chair, tagTHROW_CARDS& play) {
    using namespace GameOffline;
    int hand[20];
    const int held = table.GetChairCards(chair, hand, 20);
    const CbitCard set = CbitCard::FromIds(hand, held);
    CLandlordsAI lister;
    std::vector<CbitCard> all;
    lister.GetAllThrow(set, 0xF0176F, all);
    std::vector<CbitCard> options;
    // No last thrower means this seat leads and may not pass.
    const bool leading = table.GetLastThrower() < 0;
    const tagUNITE_TYPE& current = table.GetCurrentPlay();
    for (CbitCard c : all) {
        tagTHROW_CARDS probe;
        std::memset(&probe, 0, sizeof(probe));
        PlaceIds(c, hand, held, probe);
        tagUNITE_TYPE u;
        if (!table.IsValidCards(probe.Unite.cards, probe.Unite.count, &u)) continue;
        if (!leading) {
            if (!table.CompareCards(current, u)) continue;
            // A play of the same type must also have the same number of cards.
            if (u.type == current.type && u.count != current.count) continue;
        }
        options.push_back(c);
    }
    // Passing is one extra choice when following: 4 options give 5 choices, and pick 4, past the
    // last option, is the pass.
    const int choices = static_cast<int>(options.size()) + (leading ? 0 : 1);
    if (choices == 0) return false;
    const int pick = static_cast<int>(lrand48() % choices);
    if (pick >= static_cast<int>(options.size())) return false;
    PlaceIds(options[pick], hand, held, play);
    // PlaceIds writes only ids and count, so the type is worked out again for the chosen play.
    tagUNITE_TYPE u;
    table.IsValidCards(play.Unite.cards, play.Unite.count, &u);
    play.Unite.type = u.type;
    return true;
}

}  // namespace ddztest
