// Tests of the converter registry and of the converters the game does not use day to day.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/platform/WE_CSC.h"

namespace {

// Each test gets its own registry handle, opened in SetUp and closed in TearDown, and the
// converters are looked up through it. Converter calls take lengths by pointer: the value going in
// is what is available, the value coming out is what was used or written.
class Converters : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so no test runs without a
    // registry.
    void SetUp() override { ASSERT_EQ(WE_CSC_Create(&handle_), 0); }
    void TearDown() override {
        // Delete gets the address of the handle, not the handle, so that it can set it to null,
        // which the next line checks.
        WE_CSC_Delete(&handle_);
        EXPECT_EQ(handle_, nullptr);
    }

    // Runs one converter (measure, then fill) and returns its result code and output.
    int run(long from, long to, const std::string& in, std::string* out, long room = -1) {
        // A pair with no converter answers -1, apart from the 0 and 1 that the tests expect of
        // converters.
        WE_CSC_Function fn = WE_CSC_FindFunctionByVal(handle_, from, to);
        if (!fn) return -1;
        long srcLen = static_cast<long>(in.size());
        long need = 0;
        // A null destination asks only for the number of bytes needed, which lands in need.
        const int measured = fn(handle_, in.data(), &srcLen, nullptr, &need);
        // Any result but 1 returns before out is assigned, so the caller's string keeps its old
        // value.
        if (measured != 1) return measured;
        // The cleaning copy writes a replacement only while 4 bytes of room remain.
        long size = room < 0 ? need + 4 : room;
        std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
        // The measuring call got this variable by pointer, so the full length is set again before
        // the filling call.
        srcLen = static_cast<long>(in.size());
        const int result = fn(handle_, in.data(), &srcLen, &buffer[0], &size);
        // size now holds the bytes written. Assigning by length keeps zero bytes inside the
        // output, which UTF-16 text is full of.
        out->assign(buffer.data(), static_cast<std::size_t>(size));
        return result;
    }

    void* handle_ = nullptr;
};

// Texts with zero bytes must be built with an explicit length, or the string constructor would
// stop at the first zero.
struct Row {
    long from;
    long to;
    std::string in;
    std::string out;
};

TEST_F(Converters, RowsConvertAsTheirCharacterSetsSay) {
    // U+1F600 shows how the targets differ. UTF-16 pairs D83D and DE00 into one four-byte UTF-8
    // character, while UCS-2 converts each unit alone into three bytes, and going back keeps only
    // the low 16 bits, F600. A Latin-2 or Hebrew byte without a mapping gives one NUL that counts
    // in the output, and a character the target lacks gives "?". An odd last byte of UTF-16 is
    // dropped.
    const Row rows[] = {
        {WE_CSC_ASCII, WE_CSC_UTF8, "a\xE9z", "a?z"},
        {WE_CSC_LATIN1, WE_CSC_UTF8, "a\xE9", "a\xC3\xA9"},
        {WE_CSC_UTF16BE, WE_CSC_UTF8, std::string("\xD8\x3D\xDE\x00\x00\x41", 6),
         "\xF0\x9F\x98\x80"
         "A"},
        {WE_CSC_UTF16LE, WE_CSC_UTF8, std::string("\x2D\x4E", 2), "\xE4\xB8\xAD"},
        {WE_CSC_UCS2BE, WE_CSC_UTF8, std::string("\xD8\x3D\xDE\x00", 4), "\xED\xA0\xBD\xED\xB8\x80"},
        {WE_CSC_UTF8, WE_CSC_ASCII, "a\xC3\xA9", "a?"},
        {WE_CSC_UTF8, WE_CSC_LATIN1, "\xC3\xA9\xE4\xB8\xAD", "\xE9?"},
        {WE_CSC_UTF8, WE_CSC_UTF16BE, "\xF0\x9F\x98\x80", std::string("\xD8\x3D\xDE\x00", 4)},
        {WE_CSC_UTF8, WE_CSC_UCS2LE, "\xF0\x9F\x98\x80", std::string("\x00\xF6", 2)},
        {WE_CSC_ASCII, WE_CSC_UTF16LE, "ab", std::string("a\0b\0", 4)},
        {WE_CSC_UTF16BE, WE_CSC_UTF16LE, std::string("\x12\x34\x56", 3), std::string("\x34\x12", 2)},
        {WE_CSC_LATIN2, WE_CSC_UTF8, "\xA1\x85", std::string("\xC4\x84\0", 3)},
        {WE_CSC_UTF8, WE_CSC_LATIN2, "\xC4\x84\xE4\xB8\xAD", "\xA1?"},
        {WE_CSC_HEBREW, WE_CSC_UTF8, "\xE0\xA1", std::string("\xD7\x90\0", 3)},
        {WE_CSC_UTF8, WE_CSC_HEBREW, "\xD7\x90\xE2\x80\x8F\xC3\x97\xC3\xA0", "\xE0\xFE\xAA?"},
        {WE_CSC_UTF8, WE_CSC_UTF8, "a\xC0\xAFz\xE4\xB8\xAD\xED\xA0\x80",
         "a\xEF\xBF\xBDz\xE4\xB8\xAD\xEF\xBF\xBD"},
        {WE_CSC_UNICODE, WE_CSC_UTF8, std::string("\x2D\x4E", 2), "\xE4\xB8\xAD"},
        {WE_CSC_UTF8, WE_CSC_UNICODE, "\xE4\xB8\xAD", std::string("\x2D\x4E", 2)},
    };
    for (const Row& r : rows) {
        std::string out;
        // The expectations are not fatal and print the pair, so one bad row does not hide the
        // others.
        EXPECT_EQ(run(r.from, r.to, r.in, &out), 1) << r.from << "->" << r.to;
        EXPECT_EQ(out, r.out) << r.from << "->" << r.to;
    }
}

TEST_F(Converters, StopsWhereTheRoomEnds) {
    std::string out;
    // The text needs 6 bytes as UTF-16. Room for 5 takes two units, 4 bytes, and the odd byte
    // stays unused; running out of room still answers 1.
    EXPECT_EQ(run(WE_CSC_UTF8, WE_CSC_UTF16BE, "ab\xE4\xB8\xAD", &out, 5), 1);
    EXPECT_EQ(out, std::string("\0a\0b", 4));
    // After "a" 2 bytes remain, too few for the 3 that D6 D0 becomes in UTF-8, so the character is
    // left out whole.
    EXPECT_EQ(run(WE_CSC_GBK, WE_CSC_UTF8, "a\xD6\xD0", &out, 3), 1);
    EXPECT_EQ(out, "a");
}

// Every converter of the registry, given exactly the room it measured and every smaller room: no byte
// written past the room (a terminator included), whole characters only, and the consumed source bytes
// are those of what was written.
TEST_F(Converters, EveryConverterStaysWithinItsRoom) {
    // Both byte orders hold the same text: U+1F600 as a surrogate pair, "A" and U+4E2D.
    const std::string utf16be("\xD8\x3D\xDE\x00\x00\x41\x4E\x2D", 8);
    const std::string utf16le("\x3D\xD8\x00\xDE\x41\x00\x2D\x4E", 8);
    const std::string utf8 = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z\xC4\x84\xD7\x90";
    // Keyed by source character set. The samples mix characters of different widths or unmapped
    // bytes, so that shrinking the room cuts at different kinds of places.
    const std::map<long, std::string> samples = {
        {WE_CSC_ASCII,
         "ab\x80"
         "c"},
        {WE_CSC_LATIN1, "a\xE9\xFFz"},
        {WE_CSC_LATIN2,
         "\xA1\x85"
         "a"},
        {WE_CSC_HEBREW,
         "\xE0\xA1"
         "a"},
        {WE_CSC_UTF8, utf8},
        {WE_CSC_GBK, "a\xD6\xD0\x80\xA1\x40z\xB0\xA1"},
        {WE_CSC_UNICODE, std::string("\x2D\x4E\x41\x00\xE9\x00", 6)},
        {WE_CSC_UTF16BE, utf16be},
        {WE_CSC_UTF16, utf16be},
        {WE_CSC_UCS2BE, utf16be},
        {WE_CSC_UCS2, utf16be},
        {WE_CSC_UTF16LE, utf16le},
        {WE_CSC_UCS2LE, utf16le},
    };
    // The list is kept by hand: a converter missing here is not tested, and a new source number
    // also needs a sample, since samples.at throws without one.
    const long pairs[][2] = {
        {3, 106},     {4, 106},     {1013, 106},  {1014, 106}, {1015, 106}, {10001, 106},
        {10002, 106}, {1000, 106},  {106, 3},     {106, 4},    {106, 1013}, {106, 1014},
        {106, 1015},  {106, 10001}, {106, 10002}, {106, 1000}, {3, 1013},   {3, 1014},
        {4, 1013},    {4, 1014},    {1013, 1014}, {5, 106},    {106, 5},    {11, 106},
        {106, 11},    {106, 106},   {113, 106},   {106, 113},  {115, 106},  {106, 115},
    };
    const char kGuard = '\x5A';
    for (const auto& pair : pairs) {
        SCOPED_TRACE(std::to_string(pair[0]) + "->" + std::to_string(pair[1]));
        WE_CSC_Function fn = WE_CSC_FindFunctionByVal(handle_, pair[0], pair[1]);
        ASSERT_NE(fn, nullptr);
        const std::string& in = samples.at(pair[0]);
        long srcLen = static_cast<long>(in.size());
        long measured = 0;
        ASSERT_EQ(fn(handle_, in.data(), &srcLen, nullptr, &measured), 1);
        ASSERT_GT(measured, 0);
        std::string whole;
        // The reference output, made with spare room, against which the shorter outputs are
        // compared.
        ASSERT_EQ(run(pair[0], pair[1], in, &whole, measured + 4), 1);
        const bool cleaning = pair[0] == WE_CSC_UTF8 && pair[1] == WE_CSC_UTF8;
        // Going from UTF-8 to UTF-16 with room 3, "a" takes 2 bytes and the next character needs 2
        // more, so made is 2 and used is 1. Converting that one source byte again must give the
        // same 2 bytes.
        for (long room = measured; room >= 0; --room) {
            SCOPED_TRACE("room " + std::to_string(room));
            // The 8 guard bytes show writes past the room. They also keep the vector from being
            // empty at room 0, where data() may be null and the call would measure instead of
            // fill.
            std::vector<char> buffer(static_cast<std::size_t>(room) + 8, kGuard);
            long used = static_cast<long>(in.size());
            long made = room;
            ASSERT_EQ(fn(handle_, in.data(), &used, buffer.data(), &made), 1);
            ASSERT_LE(made, room);
            for (std::size_t i = static_cast<std::size_t>(room); i < buffer.size(); ++i)
                ASSERT_EQ(buffer[i], kGuard) << "written past the room at " << i;
            const std::string got(buffer.data(), static_cast<std::size_t>(made));
            if (cleaning) continue;  // it writes a replacement only while 4 bytes of room remain
            // With exactly the measured room nothing may be missing, which proves that the
            // measured size is enough.
            if (room == measured) {
                EXPECT_EQ(got, whole);
            }
            EXPECT_EQ(whole.compare(0, got.size(), got), 0) << "not a prefix of the whole";
            // No character here takes more than 4 bytes, so 4 or more free bytes would mean the
            // converter stopped too early. Up to 3 may stay free before a wide character.
            EXPECT_LT(room - made, 4) << "a character that fits was left out";
            // What was consumed converts, with room to spare, to what was written.
            std::string again;
            // If nothing was consumed, again stays empty, and so nothing may have been written
            // either.
            if (used > 0) {
                ASSERT_EQ(
                    run(pair[0], pair[1], in.substr(0, static_cast<std::size_t>(used)), &again, made + 4), 1);
            }
            EXPECT_EQ(again, got);
        }
    }
}

// The code page step on its own: exactly the room of its bytes takes them all and no NUL; one byte
// more takes the NUL; a double-byte code that does not fit whole is left out.
TEST_F(Converters, UnicodeToGbkHonoursItsRoom) {
    const unsigned short units[] = {0x41, 0x4E2D, 0x42};  // A, 中 (D6 D0), B
    long count = 3;
    long bytes = 0;
    // Without a buffer the call returns the bytes needed, 1 + 2 + 1 = 4, although bytes is 0. The
    // count is in 16-bit units, not bytes.
    EXPECT_EQ(UnicodeToGBK(nullptr, units, &bytes, &count), 4);
    // With room 2, "A" takes one byte and the double-byte code does not fit in the other, so the
    // NUL goes there. With room 1 "A" fills everything and no NUL is written, so callers may not
    // rely on a terminator.
    const struct {
        long room;
        std::string out;
        long units;
        bool nul;
    } cases[] = {{5,
                  "A\xD6\xD0"
                  "B",
                  3, true},
                 {4,
                  "A\xD6\xD0"
                  "B",
                  3, false},
                 {3, "A\xD6\xD0", 2, false},
                 {2, "A", 1, true},
                 {1, "A", 1, false},
                 {0, "", 0, false}};
    for (const auto& c : cases) {
        char buffer[8];
        // A known fill tells a NUL written by the call from a byte it never touched.
        std::memset(buffer, 0x5A, sizeof buffer);
        // Both variables are overwritten by each call: bytes goes in as the room and comes out as
        // the bytes written, count comes out as the units consumed.
        count = 3;
        bytes = c.room;
        EXPECT_EQ(UnicodeToGBK(buffer, units, &bytes, &count), static_cast<long>(c.out.size())) << c.room;
        EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(bytes)), c.out) << c.room;
        EXPECT_EQ(count, c.units) << c.room;
        EXPECT_EQ(buffer[bytes], c.nul ? '\0' : '\x5A') << c.room;
        for (long i = c.room; i < 8; ++i) ASSERT_EQ(buffer[i], '\x5A') << c.room << " " << i;
    }
}

TEST_F(Converters, InvalidLeadFailsTheWholeText) {
    std::string out;
    // BF can only continue a UTF-8 character, not start one. The three good letters before it do
    // not save the conversion, unlike in the UTF-8 to UTF-8 row, where bad bytes are replaced.
    EXPECT_EQ(run(WE_CSC_UTF8, WE_CSC_UCS2LE, "abc\xBF", &out), 0);
}

TEST_F(Converters, RegistryLookups) {
    // Both character sets are known to the registry, but without a converter for this pair the
    // lookup gives null, so callers must check it.
    EXPECT_EQ(WE_CSC_FindFunctionByVal(handle_, WE_CSC_GBK, WE_CSC_ASCII), nullptr);
    EXPECT_EQ(WE_CSC_FindFunctionByVal(nullptr, WE_CSC_GBK, WE_CSC_UTF8), nullptr);
    EXPECT_EQ(WE_CSC_Create(nullptr), 2);
    long len = -1;
    // FF FE is the little-endian byte order mark. It selects the little-endian converter, and len
    // tells the caller to skip its 2 bytes.
    EXPECT_EQ(WE_CSC_FindFunctionByROM(handle_, WE_CSC_UTF16, WE_CSC_UTF8, "\xFF\xFE", &len),
              WE_CSC_FindFunctionByVal(handle_, WE_CSC_UTF16LE, WE_CSC_UTF8));
    EXPECT_EQ(len, 2);
    // The bytes 61 00 carry no mark, yet the little-endian converter is chosen; len is 0 because
    // all the bytes are text.
    EXPECT_EQ(WE_CSC_FindFunctionByROM(handle_, WE_CSC_UCS2, WE_CSC_UTF8, "a\0", &len),
              WE_CSC_FindFunctionByVal(handle_, WE_CSC_UCS2LE, WE_CSC_UTF8));
    EXPECT_EQ(len, 0);
    // When UCS2 is the target there is no text to judge the byte order by, and big-endian is used.
    EXPECT_EQ(WE_CSC_FindFunctionByROM(handle_, WE_CSC_UTF8, WE_CSC_UCS2, "a", &len),
              WE_CSC_FindFunctionByVal(handle_, WE_CSC_UTF8, WE_CSC_UCS2BE));
    void* none = nullptr;
    WE_CSC_Delete(&none);
    WE_CSC_Delete(nullptr);
}

TEST_F(Converters, SingleCharacterSteps) {
    unsigned long cp = 0;
    EXPECT_EQ(WE_CSC_Char_Utf8ToUnicode(handle_, "\xF0\x9F\x98\x80", &cp), 4);
    EXPECT_EQ(cp, 0x1F600UL);
    EXPECT_EQ(WE_CSC_Char_Utf8ToUnicode(handle_, "\x80", &cp), 0);
    // E4 announces three bytes. The function is given no length, so it is the literal's closing
    // NUL, which is no continuation byte, that makes the character incomplete.
    EXPECT_EQ(WE_CSC_Char_Utf8ToUnicode(handle_, "\xE4\xB8", &cp), 0);
    // Here 2 is the answer to a null handle, as in WE_CSC_Create, not a length.
    EXPECT_EQ(WE_CSC_Char_Utf8ToUnicode(nullptr, "a", &cp), 2);
    char out[4];
    EXPECT_EQ(WE_CSC_Char_UnicodeToUtf8(handle_, 0x4E2D, out), 3);
    // The function returns the length, and the string is built from that many bytes without
    // counting on a terminator.
    EXPECT_EQ(std::string(out, 3), "\xE4\xB8\xAD");
    // 0x200000 needs 22 bits, one more than the four-byte form of UTF-8 can carry.
    EXPECT_EQ(WE_CSC_Char_UnicodeToUtf8(handle_, 0x200000, out), 0);
    EXPECT_EQ(WE_CSC_Char_UnicodeToUtf8(nullptr, 0x41, out), 2);
}

}  // namespace
