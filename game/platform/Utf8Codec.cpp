// UTF-8 decoding and encoding steps shared by the converters.
#include "game/platform/Utf8Codec.h"

namespace csc {

Decode decodeUtf8(const unsigned char* s, long left, unsigned long* cp, int* length) {
    static const unsigned long kOffsets[5] = {0, 0, 0x3080UL, 0xE2080UL, 0x3C82080UL};
    const unsigned int nibble = s[0] >> 4;
    int n;
    if (nibble < 0x8) {
        n = 1;
    } else if (nibble < 0xC) {
        return Decode::BadLead;
    } else if (nibble < 0xE) {
        n = 2;
    } else if (nibble == 0xE) {
        n = 3;
    } else {
        n = 4;
    }
    if (n > left) return Decode::Truncated;
    unsigned long value = 0;
    for (int i = 0; i < n; ++i) value = value * 64 + s[i];
    *cp = value - kOffsets[n];
    *length = n;
    return Decode::Ok;
}

int utf8LengthOfUnit(unsigned int unit) {
    if (unit < 0x80) return 1;
    if (unit < 0x800) return 2;
    return 3;
}

void putUtf8Unit(unsigned int unit, unsigned char* out) {
    if (unit < 0x80) {
        out[0] = static_cast<unsigned char>(unit);
    } else if (unit < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (unit >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    } else {
        out[0] = static_cast<unsigned char>(0xE0 | (unit >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((unit >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (unit & 0x3F));
    }
}

}  // namespace csc
