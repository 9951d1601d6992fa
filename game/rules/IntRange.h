// Sums of figures that come from stored or received records, kept within int.
#pragma once

#include <climits>

// The value, or the nearest end of int's range.
inline int ClampToInt(long long value) {
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// a + b, stopping at the ends of int's range.
inline int SaturatedAdd(int a, int b) {
    return ClampToInt(static_cast<long long>(a) + b);
}
