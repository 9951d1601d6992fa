// Internal helpers shared by the rules engine's source files; callers outside game/rules use CSKTable.h.
#pragma once

#include <algorithm>
#include <cstring>

#include "game/rules/CSKTable.h"

namespace sk_detail {

constexpr int kSlots = 16;     // face histogram slots
constexpr int kMaxCards = 64;  // ids one play record holds; longer arrays are cut here

inline int ClampCards(int n) {
    return std::max(0, std::min(n, kMaxCards));
}

inline int Rank(int face) {
    return CSKTable::SK_GetRankByIndex(face, CSKTable::GetCurrentRank());
}

// The type bits that a play of this type may beat.
inline unsigned int MaskOf(unsigned int type) {
    if (type == BOMB_2King) return UNITE_MASK_ALL;
    if (type == Bomb) return UNITE_MASK_NO_ROCKET;
    return type;
}

// Run types must match the current play's card count to beat it.
inline bool IsRunType(unsigned int type) {
    return type == ABT_Single || type == ABT_Couple || type == ABT_Three || type == ABT_Three_1 ||
           type == ABT_Three_Couple;
}

// Types shown main group first.
inline bool IsKickerType(unsigned int type) {
    return type == Three_1 || type == Three_Couple || type == ABT_Three_1 || type == ABT_Three_Couple ||
           type == Four_2 || type == Four_2_Couple;
}

// A private 16-slot copy of a caller's histogram, so a short one is never read past its end.
inline void LoadHist(const int* histogram, int slots, int* out) {
    std::fill(out, out + kSlots, 0);
    if (histogram != nullptr) std::memcpy(out, histogram, sizeof(int) * std::max(0, std::min(slots, kSlots)));
}

}  // namespace sk_detail
