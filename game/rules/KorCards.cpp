// Card-array helpers, name shortening and the random-number helpers.
#include "game/rules/KorCards.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

int KorGetCardsCount(const int* cards, int n) {
    if (cards == nullptr) return 0;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (cards[i] >= 0) ++count;
    }
    return count;
}

int KorCardRemains(const int* counts, int n) {
    if (counts == nullptr) return 0;
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += counts[i];
    return sum;
}

int KorGetCardIndexIn(int id, const int* cards, int n) {
    if (id == -1 || cards == nullptr) return -1;
    for (int i = 0; i < n; ++i) {
        if (cards[i] == id) return i;
    }
    return -1;
}

int KorHaveCardID(int id, const int* cards, int n) {
    return KorGetCardIndexIn(id, cards, n) >= 0 ? 1 : 0;
}

int KorHaveCardsIn(const int* cards, int n, const int* ids, int m) {
    if (ids == nullptr) return 1;
    for (int i = 0; i < m; ++i) {
        if (ids[i] != -1 && !KorHaveCardID(ids[i], cards, n)) return 0;
    }
    return 1;
}

int KorSameCards(const int* a, int na, const int* b, int nb) {
    if (na != nb) return 0;
    return KorHaveCardsIn(a, na, b, na) && KorHaveCardsIn(b, na, a, na) ? 1 : 0;
}

void KorInitChairCards(int* cards, int n) {
    if (cards == nullptr) return;
    for (int i = 0; i < n; ++i) cards[i] = -1;
}

int KorJoinCardID(int* cards, int n, int id, bool unique) {
    if (cards == nullptr) return 0;
    if (unique && KorHaveCardID(id, cards, n)) return 0;
    for (int i = 0; i < n; ++i) {
        if (cards[i] == -1) {
            cards[i] = id;
            return 1;
        }
    }
    return 0;
}

int KorJoinCards(int* cards, int n, const int* ids, int m, bool unique) {
    if (ids != nullptr) {
        for (int i = 0; i < m; ++i) {
            if (ids[i] != -1) KorJoinCardID(cards, n, ids[i], unique);
        }
    }
    return KorGetCardsCount(cards, n);
}

int KorSortCardIDs(int* cards, int n) {
    if (cards == nullptr) return 0;
    // A stable in-place compaction gives the same result as copying through a temporary array.
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (cards[i] != -1) cards[kept++] = cards[i];
    }
    for (int i = kept; i < n; ++i) cards[i] = -1;
    return kept;
}

int KorRemoveCardIDs(int* cards, int n, const int* ids, int m) {
    if (cards == nullptr || ids == nullptr) return 0;
    int removed = 0;
    for (int i = 0; i < m; ++i) {
        const int at = KorGetCardIndexIn(ids[i], cards, n);
        if (at >= 0) {
            cards[at] = -1;
            ++removed;
        }
    }
    KorSortCardIDs(cards, n);
    return removed;
}

std::string KorConvertUserName(const char* name, unsigned len) {
    // The shortened name is shown from a 32-byte buffer: len - 2 bytes, "..." and the terminator.
    constexpr unsigned kBuffer = 32;
    if (name == nullptr || len < 2 || len > kBuffer - 2) return std::string();
    const std::size_t size = std::strlen(name);
    if (size <= len) return std::string(name, size);
    // A GBK lead byte (0x81..0xFE) takes the next byte with it; a cut between the two would show
    // as a broken character, so the cut moves back before such a pair.
    const std::size_t limit = len - 2;
    std::size_t cut = 0;
    while (cut < limit) {
        const unsigned char c = static_cast<unsigned char>(name[cut]);
        const std::size_t width = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        if (cut + width > limit) break;
        cut += width;
    }
    return std::string(name, cut) + "...";
}

int* ReversalLess(int* values, int n) {
    if (values == nullptr) return values;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (values[j] < values[i]) {
                const int t = values[i];
                values[i] = values[j];
                values[j] = t;
            }
        }
    }
    return values;
}

int R_int(int a, int b) {
    if (a >= b) return a;
    // The span of two ints can exceed an int, so the arithmetic is done in 64 bits.
    const std::int64_t span = static_cast<std::int64_t>(b) - a + 1;
    return static_cast<int>(a + static_cast<std::int64_t>(lrand48()) % span);
}

static int Hundredths(float v) {
    const double scaled = static_cast<double>(v * 100.0f);
    // Out-of-range or NaN values would make the conversion undefined; they clamp instead.
    if (!(scaled > -2147483648.0)) return INT32_MIN;
    if (scaled >= 2147483647.0) return INT32_MAX;
    return static_cast<int>(scaled);
}

float R_float(float a, float b) {
    return static_cast<float>(R_int(Hundredths(a), Hundredths(b))) / 100.0f;
}
