// UTF-8 checks.
#include "engine/text/Utf8.h"

namespace eng {

// Checks and counts UTF-8 by looking at bytes, without decoding code points; the two counting
// functions rely on well-formed text, which the first one can establish.
std::size_t utf8SequenceAt(const std::string& s, std::size_t i) {
    if (i >= s.size()) return 0;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) return 1;
    std::size_t len = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;  // no overlong forms
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        // Starting at 0x90 rules out overlong forms of code points below U+10000.
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    if (byte(i + 1) < lo || byte(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
    return len;
}

std::size_t utf8Length(const std::string& s) {
    std::size_t n = 0;
    // Continuation bytes have the form 10xxxxxx; counting the others counts characters.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::size_t utf8Offset(const std::string& s, std::size_t chars) {
    std::size_t i = 0;
    for (; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // For "éa" and chars 1, the lead byte uses up the count, the continuation byte is
            // skipped, and 'a' returns 2.
            if (chars == 0) return i;
            --chars;
        }
    return i;
}

}  // namespace eng
