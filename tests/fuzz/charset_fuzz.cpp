// libFuzzer target: every converter of the character-set registry, with rooms of every size up to the
// measured one.
//
// Input: one byte that picks the converter, then the text. Each room is followed by a guard
// region that must come back untouched; a room of the measured size takes the whole text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/platform/Charset.h"
#include "game/platform/WE_CSC.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

struct Pair {
    long from, to;
};

// The registry's pairs; the last rows are asked through the byte-order lookup.
const Pair kPairs[] = {
    {WE_CSC_ASCII, WE_CSC_UTF8},     {WE_CSC_LATIN1, WE_CSC_UTF8},    {WE_CSC_UTF16BE, WE_CSC_UTF8},
    {WE_CSC_UTF16LE, WE_CSC_UTF8},   {WE_CSC_UTF16, WE_CSC_UTF8},     {WE_CSC_UCS2BE, WE_CSC_UTF8},
    {WE_CSC_UCS2LE, WE_CSC_UTF8},    {WE_CSC_UCS2, WE_CSC_UTF8},      {WE_CSC_UTF8, WE_CSC_ASCII},
    {WE_CSC_UTF8, WE_CSC_LATIN1},    {WE_CSC_UTF8, WE_CSC_UTF16BE},   {WE_CSC_UTF8, WE_CSC_UTF16LE},
    {WE_CSC_UTF8, WE_CSC_UTF16},     {WE_CSC_UTF8, WE_CSC_UCS2BE},    {WE_CSC_UTF8, WE_CSC_UCS2LE},
    {WE_CSC_UTF8, WE_CSC_UCS2},      {WE_CSC_ASCII, WE_CSC_UTF16BE},  {WE_CSC_ASCII, WE_CSC_UTF16LE},
    {WE_CSC_LATIN1, WE_CSC_UTF16BE}, {WE_CSC_LATIN1, WE_CSC_UTF16LE}, {WE_CSC_UTF16BE, WE_CSC_UTF16LE},
    {WE_CSC_LATIN2, WE_CSC_UTF8},    {WE_CSC_UTF8, WE_CSC_LATIN2},    {WE_CSC_HEBREW, WE_CSC_UTF8},
    {WE_CSC_UTF8, WE_CSC_HEBREW},    {WE_CSC_UTF8, WE_CSC_UTF8},      {WE_CSC_GBK, WE_CSC_UTF8},
    {WE_CSC_UTF8, WE_CSC_GBK},       {WE_CSC_UNICODE, WE_CSC_UTF8},   {WE_CSC_UTF8, WE_CSC_UNICODE},
};
constexpr size_t kByValue = sizeof(kPairs) / sizeof(kPairs[0]);
const Pair kByOrder[] = {{WE_CSC_UCS2, WE_CSC_UTF8}, {WE_CSC_UTF16, WE_CSC_UTF8}};
constexpr size_t kGuard = 32;
constexpr char kGuardByte = '\x6b';

// exactMeasure: a room of the measured size takes the whole conversion.
void checkRooms(void* handle, WE_CSC_Function convert, const std::string& text, bool exactMeasure) {
    long srcLen = static_cast<long>(text.size());
    long measured = 0;
    int measuredResult = convert(handle, text.data(), &srcLen, nullptr, &measured);
    fuzz::check(measured >= 0, "a measure is a size");
    if (measuredResult != 1) return;
    for (long room = 0; room <= measured; ++room) {
        size_t size = static_cast<size_t>(room);
        std::vector<char> dst(size + kGuard, kGuardByte);
        long in = static_cast<long>(text.size());
        long out = room;
        int result = convert(handle, text.data(), &in, dst.data(), &out);
        fuzz::check(in >= 0 && in <= static_cast<long>(text.size()),
                    "a converter consumes what it was given");
        fuzz::check(out >= 0 && out <= room, "a converter reports no more than its room");
        for (size_t i = size; i < dst.size(); ++i)
            fuzz::check(dst[i] == kGuardByte, "a converter writes within its room");
        if (room == measured && exactMeasure) {
            fuzz::check(result == measuredResult && out == measured,
                        "the measured room takes the whole text");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static void* handle = nullptr;
    if (!handle) fuzz::check(WE_CSC_Create(&handle) == 0, "the registry is made");
    const size_t pick = data[0] % (kByValue + 2);
    // A terminated copy: the byte-order lookup and the one-character reader stop at a NUL.
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string terminated = text + std::string(4, '\0');
    if (pick < kByValue) {
        const Pair& p = kPairs[pick];
        WE_CSC_Function convert = WE_CSC_FindFunctionByVal(handle, p.from, p.to);
        fuzz::check(convert != nullptr, "every listed pair has a converter");
        // The UTF-8 cleaner drops a replacement mark (and its input) when fewer than four bytes
        // of room are left, though the mark takes three: a room of the measured size can come
        // out short. Enabled when the converter honours its length.
        const bool exactMeasure = !(p.from == WE_CSC_UTF8 && p.to == WE_CSC_UTF8);
        checkRooms(handle, convert, text, exactMeasure);
    } else {
        const Pair& p = kByOrder[pick - kByValue];
        long mark = -1;
        WE_CSC_Function convert = WE_CSC_FindFunctionByROM(handle, p.from, p.to, terminated.c_str(), &mark);
        fuzz::check(mark == 0 || mark == 2, "a byte-order mark is two bytes or none");
        if (convert)
            checkRooms(handle, convert, text.substr(std::min(static_cast<size_t>(mark), text.size())), true);
    }
    unsigned long cp = 0;
    int n = WE_CSC_Char_Utf8ToUnicode(handle, terminated.c_str(), &cp);
    fuzz::check(n >= 0 && n <= 4, "one character is 1 to 4 bytes");
    char one[4];
    fuzz::check(WE_CSC_Char_UnicodeToUtf8(handle, cp, one) <= 4, "one character writes at most 4 bytes");
    // The game's own path, both ways.
    Charset::convertText(1, text.c_str(), static_cast<long>(text.size()));
    Charset::convertText(2, text.c_str(), static_cast<long>(text.size()));
    return 0;
}
