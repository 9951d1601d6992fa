// UTF-8 decoding and encoding steps shared by the converters.
#include "game/platform/Utf8Codec.h"

namespace csc {

// Offers two decoders of different strictness and an encoder for 16-bit units. decodeUtf8 adds up
// the raw bytes and subtracts the sum of their marker bits in one go: C3 A9 gives 0x30E9 + 0x80 -
// 0x3080 = 0xE9. It needs at least one byte, and sets the outputs only on Ok.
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

long decodeStrictUtf8(const unsigned char* s, long left, unsigned long* cp) {
    const unsigned char b0 = s[0];
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    long n;
    // The allowed range of the second byte. Narrowing it rules out overlong forms after E0 and F0,
    // surrogates after ED, and values above U+10FFFF after F4.
    unsigned char lo = 0x80, hi = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        // Covers stray continuation bytes, the overlong leads C0 and C1, and F5 to FF.
        return 0;
    }
    if (n > left || s[1] < lo || s[1] > hi) return 0;
    for (long i = 2; i < n; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
    }
    // Keeps the payload bits of the lead byte: five, four or three of them.
    unsigned long v = b0 & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07);
    for (long i = 1; i < n; ++i) v = (v << 6) | (s[i] & 0x3F);
    *cp = v;
    return n;
}

// Surrogate halves count as ordinary units of three bytes.
int utf8LengthOfUnit(unsigned int unit) {
    if (unit < 0x80) return 1;
    if (unit < 0x800) return 2;
    return 3;
}

// The output needs room for utf8LengthOfUnit(unit) bytes; no terminator is written.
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
