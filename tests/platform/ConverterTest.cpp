// Tests of the converter registry and of the converters the game does not use day to day.
#include <string>

#include <gtest/gtest.h>

#include "game/platform/WE_CSC.h"

namespace {

class Converters : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(WE_CSC_Create(&handle_), 0); }
    void TearDown() override {
        WE_CSC_Delete(&handle_);
        EXPECT_EQ(handle_, nullptr);
    }

    // Runs one converter (measure, then fill) and returns its result code and output.
    int run(long from, long to, const std::string& in, std::string* out, long room = -1) {
        WE_CSC_Function fn = WE_CSC_FindFunctionByVal(handle_, from, to);
        if (!fn) return -1;
        long srcLen = static_cast<long>(in.size());
        long need = 0;
        const int measured = fn(handle_, in.data(), &srcLen, nullptr, &need);
        if (measured != 1) return measured;
        // The cleaning copy writes a replacement only while 4 bytes of room remain.
        long size = room < 0 ? need + 4 : room;
        std::string buffer(static_cast<std::size_t>(size) + 1, '\0');
        srcLen = static_cast<long>(in.size());
        const int result = fn(handle_, in.data(), &srcLen, &buffer[0], &size);
        out->assign(buffer.data(), static_cast<std::size_t>(size));
        return result;
    }

    void* handle_ = nullptr;
};

struct Row {
    long from;
    long to;
    std::string in;
    std::string out;
};

TEST_F(Converters, RowsConvertAsTheirCharacterSetsSay) {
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
        EXPECT_EQ(run(r.from, r.to, r.in, &out), 1) << r.from << "->" << r.to;
        EXPECT_EQ(out, r.out) << r.from << "->" << r.to;
    }
}

TEST_F(Converters, StopsWhereTheRoomEnds) {
    std::string out;
    EXPECT_EQ(run(WE_CSC_UTF8, WE_CSC_UTF16BE, "ab\xE4\xB8\xAD", &out, 5), 1);
    EXPECT_EQ(out, std::string("\0a\0b", 4));
    EXPECT_EQ(run(WE_CSC_GBK, WE_CSC_UTF8, "a\xD6\xD0", &out, 3), 1);
    EXPECT_EQ(out, "a");
}

TEST_F(Converters, InvalidLeadFailsTheWholeText) {
    std::string out;
    EXPECT_EQ(run(WE_CSC_UTF8, WE_CSC_UCS2LE, "abc\xBF", &out), 0);
}

TEST_F(Converters, RegistryLookups) {
    EXPECT_EQ(WE_CSC_FindFunctionByVal(handle_, WE_CSC_GBK, WE_CSC_ASCII), nullptr);
    EXPECT_EQ(WE_CSC_FindFunctionByVal(nullptr, WE_CSC_GBK, WE_CSC_UTF8), nullptr);
    EXPECT_EQ(WE_CSC_Create(nullptr), 2);
    long len = -1;
    EXPECT_EQ(WE_CSC_FindFunctionByROM(handle_, WE_CSC_UTF16, WE_CSC_UTF8, "\xFF\xFE", &len),
              WE_CSC_FindFunctionByVal(handle_, WE_CSC_UTF16LE, WE_CSC_UTF8));
    EXPECT_EQ(len, 2);
    EXPECT_EQ(WE_CSC_FindFunctionByROM(handle_, WE_CSC_UCS2, WE_CSC_UTF8, "a\0", &len),
              WE_CSC_FindFunctionByVal(handle_, WE_CSC_UCS2LE, WE_CSC_UTF8));
    EXPECT_EQ(len, 0);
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
    EXPECT_EQ(WE_CSC_Char_Utf8ToUnicode(handle_, "\xE4\xB8", &cp), 0);
    EXPECT_EQ(WE_CSC_Char_Utf8ToUnicode(nullptr, "a", &cp), 2);
    char out[4];
    EXPECT_EQ(WE_CSC_Char_UnicodeToUtf8(handle_, 0x4E2D, out), 3);
    EXPECT_EQ(std::string(out, 3), "\xE4\xB8\xAD");
    EXPECT_EQ(WE_CSC_Char_UnicodeToUtf8(handle_, 0x200000, out), 0);
    EXPECT_EQ(WE_CSC_Char_UnicodeToUtf8(nullptr, 0x41, out), 2);
}

}  // namespace
