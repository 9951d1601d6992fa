// Text conversion at the Java boundary.
#include "game/platform/ModifiedUtf8.h"

#include "game/platform/Utf8Codec.h"

namespace jtext {

namespace {

// Converts text in both directions across the Java boundary, with put() as the shared encoder. The
// way out decodes each character strictly through csc::decodeStrictUtf8 and re-encodes it. The way
// back joins surrogate pairs before encoding. put() encodes surrogate values like other 16-bit
// values, and toModifiedUtf8 depends on that.
void put(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::string toModifiedUtf8(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    std::size_t i = 0;
    while (i < utf8.size()) {
        unsigned long cp = 0;
        const long n = csc::decodeStrictUtf8(s + i, static_cast<long>(utf8.size() - i), &cp);
        if (n == 0) {
            // Only one byte is skipped, so decoding resumes at the very next byte and a valid
            // character after a bad byte is kept.
            put(out, 0xFFFD);
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(n);
        if (cp == 0) {
            out += static_cast<char>(0xC0);
            out += static_cast<char>(0x80);
        } else if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00. Each half takes three
            // bytes, six in all.
            put(out, 0xD800 + ((cp - 0x10000) >> 10));
            put(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            put(out, cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const char16_t* units, std::size_t n) {
    std::string out;
    // A single unit needs at most three bytes and a pair needs four for its two units, so the
    // reserved room is enough.
    out.reserve(n * 3);
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned long u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < n && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            put(out, 0x10000 + ((u - 0xD800) << 10) + (static_cast<unsigned long>(units[i + 1]) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            put(out, 0xFFFD);
        } else {
            put(out, u);
        }
    }
    return out;
}

}  // namespace jtext
