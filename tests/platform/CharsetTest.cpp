// Tests of GBK <-> UTF-8 conversion, checked against glibc's iconv "CP936" for every code.
#include <iconv.h>

#include <string>

#include <gtest/gtest.h>

#include "game/platform/Charset.h"

namespace {

// Checks the converter in both directions, kind 1 from GBK to UTF-8 and kind 2 back, first on
// chosen cases and then on whole code ranges. For the ranges, iconvConvert() supplies the expected
// text and utf8Of() builds the input. Where iconv refuses a code, the tests expect the converter's
// own substitute: the bytes EF BF BE towards UTF-8 and a question mark towards GBK. The remaining
// tests cover the read limit, ownership of the returned string and use after a purge.
std::string gbkToUtf8(const std::string& s, long limit = 1000) {
    return Charset::convertText(1, s.c_str(), limit);
}
std::string utf8ToGbk(const std::string& s, long limit = 1000) {
    return Charset::convertText(2, s.c_str(), limit);
}

// The reference conversion, independent of our tables; false when iconv refuses the input.
bool iconvConvert(iconv_t cd, const std::string& in, std::string* out) {
    // The same descriptor serves tens of thousands of calls, so the state left by a refused input
    // is cleared first.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Sixteen bytes are plenty, as the callers convert one character at a time.
    char buffer[16];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buffer;
    size_t dstLeft = sizeof(buffer);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft != 0) return false;
    out->assign(buffer, sizeof(buffer) - dstLeft);
    return true;
}

// Three bytes at most, so it serves only up to U+FFFF, and the caller has to leave out surrogates.
// For example 0x4E2D splits into 4, 0x38 and 0x2D, giving E4 B8 AD.
std::string utf8Of(unsigned int cp) {
    std::string s;
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return s;
}

// limit counts input bytes, not characters, and may be zero or negative.
struct Case {
    const char* what;
    int kind;
    std::string in;
    long limit;
    std::string out;
};

TEST(Charset, KnownCases) {
    // A lead byte with no second byte, at the end or cut off by the limit, is dropped and the text
    // before it kept. A stray continuation byte is harsher: the whole result is empty, even the
    // "ab" before it. U+24E2D shares its low 16 bits with U+4E2D, so cutting the code to 16 bits
    // would wrongly give zhong.
    const Case cases[] = {
        {"GBK zhong", 1, "\xD6\xD0", 100, "\xE4\xB8\xAD"},
        {"UTF-8 zhong", 2, "\xE4\xB8\xAD", 100, "\xD6\xD0"},
        {"euro single byte", 1, "\x80", 100, "\xE2\x82\xAC"},
        {"euro back", 2, "\xE2\x82\xAC", 100, "\x80"},
        {"undefined FF FF", 1, "\xFF\xFF", 100, "\xEF\xBF\xBE"},
        {"undefined A1 40", 1, "\xA1\x40", 100, "\xEF\xBF\xBE"},
        {"U+00C0 not in cp936", 2, "\xC3\x80", 100, "?"},
        {"U+00E9", 2, "\xC3\xA9", 100, "\xA8\xA6"},
        {"lone trailing lead", 1, "ab\xD6", 100, "ab"},
        {"lead cut by limit", 1, "ab\xD6\xD0", 3, "ab"},
        {"continuation as lead", 2, "ab\x80xy", 100, ""},
        {"UTF-8 cut inside", 2, "a\xE4\xB8", 100, "a"},
        {"U+1F600 is unmappable", 2, "\xF0\x9F\x98\x80", 100, "?"},
        {"U+24E2D is not zhong", 2, "\xF0\xA4\xB8\xAD", 100, "?"},
        {"limit past NUL", 1, std::string("abc\0def", 7), 100, "abc"},
        {"limit cuts ASCII", 1, "abcdef", 4, "abcd"},
        {"empty text", 1, "", 100, ""},
        {"limit 0", 1, "abc", 0, ""},
        {"negative limit", 2, "abc", -5, ""},
        {"mixed", 1, "x\xD6\xD0\xB9\xFAy", 100, "x\xE4\xB8\xAD\xE5\x9B\xBDy"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Charset::convertText(c.kind, c.in.data(), c.limit), c.out) << c.what;
    }
    EXPECT_EQ(Charset::convertText(1, nullptr, 100), "");
    EXPECT_EQ(Charset::convertText(2, nullptr, 100), "");
}

TEST(Charset, ReadsNoByteBeyondTheLimit) {
    // A buffer without NUL: the conversion must stop at the limit (ASan watches the bounds).
    char* raw = new char[3]{'a', 'b', 'c'};
    EXPECT_EQ(Charset::convertText(1, raw, 3), "abc");
    EXPECT_EQ(Charset::convertText(2, raw, 3), "abc");
    delete[] raw;
}

TEST(Charset, EveryDoubleByteCodeMatchesIconv) {
    iconv_t cd = iconv_open("UTF-8", "CP936");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int mapped = 0;
    for (int lead = 0x81; lead <= 0xFF; ++lead) {
        // The second byte starts at 1 because a zero would end the text. That makes 127 * 255 =
        // 32385 pairs.
        for (int trail = 1; trail <= 0xFF; ++trail) {
            const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
            std::string expected;
            if (iconvConvert(cd, code, &expected)) {
                ++mapped;
            } else {
                expected = "\xEF\xBF\xBE";
            }
            ASSERT_EQ(gbkToUtf8(code), expected) << std::hex << lead << " " << trail;
        }
    }
    iconv_close(cd);
    // The exact count guards the loop itself: if iconv refused too much, both sides could agree on
    // substitutes and prove little.
    EXPECT_EQ(mapped, 21791);
    // The NUL ends the text right after the lead byte, which is then dropped like any lone one.
    EXPECT_EQ(gbkToUtf8(std::string("\xD6\x00", 2)), "");
}

TEST(Charset, EveryBmpCharacterMatchesIconv) {
    iconv_t cd = iconv_open("CP936", "UTF-8");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int mapped = 0;
    for (unsigned int cp = 1; cp <= 0xFFFF; ++cp) {
        // Surrogates are not characters and have no valid UTF-8 form.
        if (cp >= 0xD800 && cp < 0xE000) continue;
        const std::string text = utf8Of(cp);
        std::string expected;
        if (iconvConvert(cd, text, &expected)) {
            ++mapped;
        } else {
            expected = "?";
        }
        ASSERT_EQ(utf8ToGbk(text), expected) << std::hex << cp;
    }
    iconv_close(cd);
    EXPECT_EQ(mapped, 21919 - 1 + 1);  // every mapped character but NUL, plus the euro sign
}

TEST(Charset, ConvertGivesAnAutoreleasedString) {
    eng::String* text = Charset::convert(1, "\xD6\xD0", 10);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->getCString(), "\xE4\xB8\xAD");
    // The pool owns the string, so the caller must not release it, and the pointer is dead after
    // the drain below.
    EXPECT_TRUE(eng::AutoreleasePool::current().contains(text));
    // Null input gives an empty string object, not a null pointer, so callers can use the result
    // unchecked.
    eng::String* empty = Charset::convert(2, nullptr, 10);
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty->getCString(), "");
    eng::AutoreleasePool::current().drain();
}

TEST(Charset, PurgeRebuildsTheRegistries) {
    // Converting first makes sure there is something to purge. The second purge finds nothing left
    // and must do no harm, and both directions must work again afterwards.
    EXPECT_EQ(gbkToUtf8("\xD6\xD0"), "\xE4\xB8\xAD");
    Charset::purgeCharset();
    Charset::purgeCharset();
    EXPECT_EQ(utf8ToGbk("\xE4\xB8\xAD"), "\xD6\xD0");
    EXPECT_EQ(gbkToUtf8("\xD6\xD0"), "\xE4\xB8\xAD");
}

}  // namespace
