// Builders and checked readers of the table's play records.
#include "game/table/GameRecords.h"

#include <cstring>

#include "game/rules/KorCards.h"

namespace table {

// Turns selected cards into a play request, and checks a received play before copying it; both
// clear the output first, so a refusal leaves a zeroed record.
int BuildThrowCards(int userId, const int* ids, int count, tagTHROW_CARDS& out) {
    std::memset(&out, 0, sizeof out);
    if (!ids || count <= 0) return 0;
    int cards[kMaxHandCards];
    int n = count < kMaxHandCards ? count : kMaxHandCards;
    // The sort below works on this copy, so the caller's selection keeps its order; ids beyond
    // kMaxHandCards are dropped.
    std::memcpy(cards, ids, sizeof(int) * static_cast<std::size_t>(n));
    if (KorGetCardsCount(cards, n) == 0) return 0;
    n = KorSortCardIDs(cards, n);
    CSKTable rules;
    tagCARD_UNITE list;
    std::memset(&list, 0, sizeof list);
    rules.GetUniteDetails(cards, n, list, 0xF0176F);
    if (list.count <= 0 || list.units[0].count <= 0 || list.units[0].count > kMaxHandCards) return 0;
    out.UserID = userId;
    out.Unite = list.units[0];
    return ThrowWireLength(out.Unite.count);
}

bool ReadThrowCards(const void* body, int len, tagTHROW_CARDS& out) {
    std::memset(&out, 0, sizeof out);
    if (!body || len < kThrowHead || len > static_cast<int>(sizeof out)) return false;
    int count = 0;
    // The head check guarantees these four bytes at offset 40; memcpy reads them whatever the
    // body's alignment.
    std::memcpy(&count, static_cast<const char*>(body) + offsetof(tagTHROW_CARDS, Unite.count), 4);
    // Five cards need (5 + 11) * 4 = 64 bytes; a longer body passes, and its surplus slots are
    // overwritten below.
    if (count < 0 || count > kMaxHandCards || len < ThrowWireLength(count)) return false;
    std::memcpy(&out, body, static_cast<std::size_t>(len));
    // Slots past the play hold -1, as every card array of the table does.
    for (int i = count; i < 64; ++i) out.Unite.cards[i] = -1;
    return true;
}

}  // namespace table
