// A ranking's reward band label.
#include "game/table/RankBands.h"

#include <cstdio>

namespace table {

std::string RankBandLabel(bool firstBand, int previousLast, int last) {
    char text[64];
    // A band after one that ends at the top of int starts one past it.
    const long long first = static_cast<long long>(previousLast) + 1;
    if (firstBand || first == last)
        std::snprintf(text, sizeof text, "第%d名", last);
    else
        std::snprintf(text, sizeof text, "第%lld-%d名", first, last);
    return text;
}

}  // namespace table
