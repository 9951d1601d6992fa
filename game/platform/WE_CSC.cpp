// Converter registry and the converters among ASCII, Latin alphabets, UTF-8, UTF-16 and UCS-2.
#include "game/platform/WE_CSC.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "game/platform/GbkTables.h"
#include "game/platform/Utf8Codec.h"

namespace {

// Keeps a table of converters looked up by source and target encoding. WE_CSC_Create copies the
// rows into a handle, the find functions return a matching row's function, and the caller runs it.
// Most rows pair a step function, which decodes one character, with an emit function, which
// encodes it, inside convertSteps. GBK goes through an intermediate array of 16-bit units instead.
// Lengths are in bytes: on entry what is available, on return what was consumed and produced.
constexpr int kTableRoom = 40;

// One converter row. A from value of 0 marks an unused slot and ends the search, so an encoding
// code must not be 0.
struct Entry {
    int from;
    int to;
    WE_CSC_Function fn;
};

using csc::Decode;

// Encodes a code point (up to 0x1FFFFF) as 1-4 UTF-8 bytes; 0 above that.
int encodeUtf8(unsigned long cp, unsigned char* out) {
    if (cp < 0x80) {
        out[0] = static_cast<unsigned char>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 2;
    }
    if (cp < 0x10000) {
        // Surrogate values are not refused here; they get the three-byte form like their
        // neighbours.
        out[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        out[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 3;
    }
    // Four bytes carry 21 bits, which is where the limit comes from.
    if (cp <= 0x1FFFFF) {
        out[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
        out[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 4;
    }
    return 0;
}

// Writes byte by byte, so the result depends neither on the host's byte order nor on alignment.
void put16(unsigned char* out, unsigned int unit, bool bigEndian) {
    out[bigEndian ? 0 : 1] = static_cast<unsigned char>(unit >> 8);
    out[bigEndian ? 1 : 0] = static_cast<unsigned char>(unit & 0xFF);
}

unsigned int get16(const unsigned char* in, bool bigEndian) {
    // The bytes 4E 2D read as 0x4E2D in big-endian order and as 0x2D4E in little-endian order.
    return bigEndian ? (in[0] << 8) | in[1] : (in[1] << 8) | in[0];
}

// Shared loop of the converters: step() decodes one character of the source into a code point and
// its length (Step::Ok), or says the rest cannot form one (Step::Stop: the conversion ends there
// with what it has) or is invalid (Step::Fail: the whole conversion fails); emit() writes the
// target form of one code point into a small scratch and returns its byte count. A character
// without room in the destination also stops the conversion.
enum class Step { Ok, Stop, Fail };

template <typename StepFn, typename Emit>
int convertSteps(const char* src, long* srcLen, char* dst, long* dstLen, StepFn step, Emit emit) {
    // Results are 2 for a missing argument, 0 for invalid input and 1 otherwise, even when the
    // conversion stopped early. Callers must compare the consumed length to see whether everything
    // was converted.
    if (!src || !srcLen || !dstLen) return 2;
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    const long left = *srcLen;
    const long room = *dstLen;
    long used = 0;
    long made = 0;
    while (used < left) {
        unsigned long cp = 0;
        long n = 0;
        const Step got = step(s + used, left - used, &cp, &n);
        // Both lengths are cleared, although earlier characters may already have been written to
        // dst.
        if (got == Step::Fail) {
            *srcLen = 0;
            *dstLen = 0;
            return 0;
        }
        if (got == Step::Stop) break;
        unsigned char scratch[8];
        const int k = emit(cp, scratch);
        // A null dst only measures: nothing is written, the room is ignored, and the full size
        // comes back in *dstLen.
        if (dst) {
            // Leaving before used is advanced keeps the character unconsumed, so a later call can
            // start with it.
            if (made + k > room) break;
            std::memcpy(dst + made, scratch, static_cast<std::size_t>(k));
        }
        made += k;
        used += n;
    }
    *srcLen = used;
    *dstLen = made;
    return 1;
}

// The byte value is taken as the code point, which is exact for ASCII and Latin-1.
Step stepByte(const unsigned char* s, long, unsigned long* cp, long* n) {
    *cp = s[0];
    *n = 1;
    return Step::Ok;
}

// The library's lenient UTF-8: an invalid lead byte fails, a sequence cut by the end stops.
Step stepUtf8(const unsigned char* s, long left, unsigned long* cp, long* n) {
    int length = 0;
    // The length is 0 unless decoding succeeded, but convertSteps uses it only for Step::Ok.
    const Decode d = csc::decodeUtf8(s, left, cp, &length);
    *n = length;
    return d == Decode::Ok ? Step::Ok : d == Decode::Truncated ? Step::Stop : Step::Fail;
}

template <typename Emit>
int fromUtf8(const char* src, long* srcLen, char* dst, long* dstLen, Emit emit) {
    return convertSteps(src, srcLen, dst, dstLen, stepUtf8, emit);
}

template <bool BigEndian>
Step stepUnit(const unsigned char* s, long left, unsigned long* cp, long* n) {
    // A single byte left at the end stays unconsumed.
    if (left < 2) return Step::Stop;
    *cp = get16(s, BigEndian);
    *n = 2;
    return Step::Ok;
}

// A high surrogate followed by a low one forms one code point; any other unit stands alone.
template <bool BigEndian>
Step stepUtf16(const unsigned char* s, long left, unsigned long* cp, long* n) {
    if (left < 2) return Step::Stop;
    const unsigned int first = get16(s, BigEndian);
    // Both halves must lie in the same input: a high surrogate in the last two bytes is passed on
    // alone.
    if (first >= 0xD800 && first < 0xDC00 && left >= 4) {
        const unsigned int second = get16(s + 2, BigEndian);
        if (second >= 0xDC00 && second < 0xE000) {
            *cp = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            *n = 4;
            return Step::Ok;
        }
    }
    *cp = first;
    *n = 2;
    return Step::Ok;
}

int emitUtf8(unsigned long cp, unsigned char* out) {
    return encodeUtf8(cp, out);
}

// Encodes one unit by itself, so the two halves of a surrogate pair become two three-byte
// sequences rather than one of four bytes.
int emitUnitUtf8(unsigned long cp, unsigned char* out) {
    const unsigned int unit = cp & 0xFFFF;
    csc::putUtf8Unit(unit, out);
    return csc::utf8LengthOfUnit(unit);
}

// Writes exactly one unit, holding the low 16 bits of cp. The UTF-16 targets use emitUtf16, which
// can write two.
template <bool BigEndian>
int emitUcs2(unsigned long cp, unsigned char* out) {
    put16(out, cp & 0xFFFF, BigEndian);
    return 2;
}

template <bool BigEndian>
int emitUtf16(unsigned long cp, unsigned char* out) {
    if (cp <= 0xFFFF) {
        put16(out, static_cast<unsigned int>(cp), BigEndian);
        return 2;
    }
    // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 in the same step. U+1F600 gives
    // 0xD7C0 + 0x7D = D83D and then DE00.
    put16(out, static_cast<unsigned int>((0xD7C0 + (cp >> 10)) & 0xFFFF), BigEndian);
    put16(out + 2, static_cast<unsigned int>(0xDC00 + (cp & 0x3FF)), BigEndian);
    return 4;
}

// limit is the first code point the target cannot hold: 0x80 for ASCII, 0x100 for Latin-1. The
// output is one byte either way.
int emitByteOrQuestion(unsigned long cp, unsigned long limit, unsigned char* out) {
    out[0] = cp < limit ? static_cast<unsigned char>(cp) : '?';
    return 1;
}

// ---- rows of the registry -------------------------------------------------------------------

int asciiToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    // Bytes from 0x80 up become "?", so the output is exactly as long as the input.
    return convertSteps(src, srcLen, dst, dstLen, stepByte, [](unsigned long cp, unsigned char* out) {
        return emitByteOrQuestion(cp, 0x80, out);
    });
}

// Bytes from 0x80 up take two bytes, E9 becoming C3 A9, so the output can be twice as long as the
// input.
int latin1ToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepByte, emitUtf8);
}

// Joins surrogate pairs into four-byte characters, unlike ucs2beToUtf8, which encodes every unit
// by itself.
int utf16beToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepUtf16<true>, emitUtf8);
}

int utf16leToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepUtf16<false>, emitUtf8);
}

int ucs2beToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepUnit<true>, emitUnitUtf8);
}

int ucs2leToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepUnit<false>, emitUnitUtf8);
}

int utf8ToAscii(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    // A character of several bytes that ASCII lacks gives a single "?", not one for each byte.
    return fromUtf8(src, srcLen, dst, dstLen,
                    [](unsigned long cp, unsigned char* out) { return emitByteOrQuestion(cp, 0x80, out); });
}

int utf8ToLatin1(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return fromUtf8(src, srcLen, dst, dstLen,
                    [](unsigned long cp, unsigned char* out) { return emitByteOrQuestion(cp, 0x100, out); });
}

int utf8ToUtf16be(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return fromUtf8(src, srcLen, dst, dstLen, emitUtf16<true>);
}

int utf8ToUtf16le(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return fromUtf8(src, srcLen, dst, dstLen, emitUtf16<false>);
}

int utf8ToUcs2be(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return fromUtf8(src, srcLen, dst, dstLen, emitUcs2<true>);
}

int utf8ToUcs2le(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return fromUtf8(src, srcLen, dst, dstLen, emitUcs2<false>);
}

// Serves both the ASCII and the Latin-1 rows. One unit is enough because a byte never exceeds
// 0xFF.
int byteToUtf16be(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepByte, emitUcs2<true>);
}

int byteToUtf16le(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepByte, emitUcs2<false>);
}

// Swaps the bytes of each unit. Surrogate pairs need no special care, since both halves are
// swapped in place and keep their order.
int utf16beToUtf16le(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepUnit<true>, emitUcs2<false>);
}

// Table holds the code points of the bytes 0x80 to 0xFF. As a template argument it gives each
// alphabet its own step function with the signature convertSteps expects.
template <const unsigned short* Table>
Step stepHighTable(const unsigned char* s, long, unsigned long* cp, long* n) {
    *cp = s[0] < 0x80 ? s[0] : Table[s[0] - 0x80];
    *n = 1;
    return Step::Ok;
}

int latin2ToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepHighTable<gbk::kLatin2High>, emitUtf8);
}

int utf8ToLatin2(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return fromUtf8(src, srcLen, dst, dstLen, [](unsigned long cp, unsigned char* out) {
        // Stays in place when the search below finds no match.
        out[0] = '?';
        if (cp < 0x80) {
            out[0] = static_cast<unsigned char>(cp);
        } else {
            // Searches the decoding table backwards, so no second table has to be kept in step
            // with it. The first match wins.
            for (int i = 0; i < 128; ++i) {
                if (gbk::kLatin2High[i] == cp) {
                    out[0] = static_cast<unsigned char>(0x80 + i);
                    break;
                }
            }
        }
        return 1;
    });
}

int hebrewToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepHighTable<gbk::kHebrewHigh>, emitUtf8);
}

int utf8ToHebrew(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return fromUtf8(src, srcLen, dst, dstLen, [](unsigned long cp, unsigned char* out) {
        unsigned int b = '?';
        // These code points have the same value in the Hebrew code page.
        if (cp <= 127 || (cp >= 160 && cp <= 190)) {
            b = static_cast<unsigned int>(cp);
        } else if (cp == 0xD7) {
            // The multiplication and division signs sit at AA and BA here, not at their Latin-1
            // positions.
            b = 0xAA;
        } else if (cp == 0xF7) {
            b = 0xBA;
        } else if (cp >= 0x5D0 && cp <= 0x5EA) {
            // The 27 letters are contiguous on both sides: U+05D0 to U+05EA become E0 to FA.
            b = static_cast<unsigned int>(0xE0 + (cp - 0x5D0));
        } else if (cp == 0x2017) {
            b = 0xDF;
        } else if (cp == 0x200E) {
            b = 0xFD;
        } else if (cp == 0x200F) {
            b = 0xFE;
        }
        out[0] = static_cast<unsigned char>(b);
        return 1;
    });
}

// Copies well-formed characters unchanged and replaces ill-formed stretches with U+FFFD. It has
// its own loop because a bad byte must neither fail nor stop the conversion, as it would through
// stepUtf8.
int utf8Clean(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    if (!src || !srcLen || !dstLen) return 2;
    const auto* s = reinterpret_cast<const unsigned char*>(src);
    const long left = *srcLen;
    const long room = *dstLen;
    long used = 0;
    long made = 0;
    while (used < left) {
        unsigned long ignored = 0;
        const long n = csc::decodeStrictUtf8(s + used, left - used, &ignored);
        if (n > 0) {
            if (dst) {
                if (made + n > room) break;
                std::memcpy(dst + made, s + used, static_cast<std::size_t>(n));
            }
            made += n;
            used += n;
            continue;
        }
        // The mark itself takes three bytes. With fewer than four free it is left out, while the
        // bad bytes are still consumed.
        if (!dst || room - made >= 4) {
            unsigned char mark[4];
            const int k = encodeUtf8(0xFFFD, mark);
            if (dst) std::memcpy(dst + made, mark, static_cast<std::size_t>(k));
            made += k;
        }
        // A bad byte and the continuation bytes behind it share one mark: E4 B8 41 gives one
        // U+FFFD and then "A".
        ++used;
        while (used < left && (s[used] & 0xC0) == 0x80) ++used;
    }
    *srcLen = used;
    *dstLen = made;
    return 1;
}

// Declared early because kEntries needs their addresses before the definitions further down.
int gbkToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen);
int utf8ToGbk(void*, const char* src, long* srcLen, char* dst, long* dstLen);

// Plain UTF-16 and UCS-2 use the big-endian converters. The search takes the first matching row,
// so a second row for the same pair would have no effect.
const Entry kEntries[] = {
    {WE_CSC_ASCII, WE_CSC_UTF8, asciiToUtf8},
    {WE_CSC_LATIN1, WE_CSC_UTF8, latin1ToUtf8},
    {WE_CSC_UTF16BE, WE_CSC_UTF8, utf16beToUtf8},
    {WE_CSC_UTF16LE, WE_CSC_UTF8, utf16leToUtf8},
    {WE_CSC_UTF16, WE_CSC_UTF8, utf16beToUtf8},
    {WE_CSC_UCS2BE, WE_CSC_UTF8, ucs2beToUtf8},
    {WE_CSC_UCS2LE, WE_CSC_UTF8, ucs2leToUtf8},
    {WE_CSC_UCS2, WE_CSC_UTF8, ucs2beToUtf8},
    {WE_CSC_UTF8, WE_CSC_ASCII, utf8ToAscii},
    {WE_CSC_UTF8, WE_CSC_LATIN1, utf8ToLatin1},
    {WE_CSC_UTF8, WE_CSC_UTF16BE, utf8ToUtf16be},
    {WE_CSC_UTF8, WE_CSC_UTF16LE, utf8ToUtf16le},
    {WE_CSC_UTF8, WE_CSC_UTF16, utf8ToUtf16be},
    {WE_CSC_UTF8, WE_CSC_UCS2BE, utf8ToUcs2be},
    {WE_CSC_UTF8, WE_CSC_UCS2LE, utf8ToUcs2le},
    {WE_CSC_UTF8, WE_CSC_UCS2, utf8ToUcs2be},
    {WE_CSC_ASCII, WE_CSC_UTF16BE, byteToUtf16be},
    {WE_CSC_ASCII, WE_CSC_UTF16LE, byteToUtf16le},
    {WE_CSC_LATIN1, WE_CSC_UTF16BE, byteToUtf16be},
    {WE_CSC_LATIN1, WE_CSC_UTF16LE, byteToUtf16le},
    {WE_CSC_UTF16BE, WE_CSC_UTF16LE, utf16beToUtf16le},
    {WE_CSC_LATIN2, WE_CSC_UTF8, latin2ToUtf8},
    {WE_CSC_UTF8, WE_CSC_LATIN2, utf8ToLatin2},
    {WE_CSC_HEBREW, WE_CSC_UTF8, hebrewToUtf8},
    {WE_CSC_UTF8, WE_CSC_HEBREW, utf8ToHebrew},
    {WE_CSC_UTF8, WE_CSC_UTF8, utf8Clean},
    {WE_CSC_GBK, WE_CSC_UTF8, gbkToUtf8},
    {WE_CSC_UTF8, WE_CSC_GBK, utf8ToGbk},
    {WE_CSC_UNICODE, WE_CSC_UTF8, WE_CSC_UnicodeToUtf8},
    {WE_CSC_UTF8, WE_CSC_UNICODE, WE_CSC_Utf8ToUnicode},
};
// WE_CSC_Create copies the whole array into kTableRoom slots, so the count must not grow beyond
// 40.
static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 30, "the registry holds 30 converters");

// ---- code page 936 --------------------------------------------------------------------------

// The source bytes that the first `units` units of GBKToUnicode came from.
long gbkBytesOfUnits(const unsigned char* src, long length, long units) {
    long i = 0;
    // The widths must follow the same rule as GBKToUnicode, where a lead up to 0x80 is one byte
    // and any other is two.
    for (long n = 0; n < units && i < length; ++n) i += src[i] <= 0x80 ? 1 : 2;
    return i < length ? i : length;
}

// The source bytes of the first `chars` characters of a UTF-8 text that decoded without failing.
long utf8BytesOfChars(const unsigned char* src, long length, long chars) {
    long i = 0;
    for (long n = 0; n < chars && i < length; ++n) {
        unsigned long cp = 0;
        int k = 0;
        // A cut or invalid sequence ends the count, so i stays on a character boundary.
        if (csc::decodeUtf8(src + i, length - i, &cp, &k) != Decode::Ok) break;
        i += k;
    }
    return i;
}

int gbkToUtf8(void* handle, const char* src, long* srcLen, char* dst, long* dstLen) {
    // Empty input returns 0 here and leaves both lengths as they were, whereas convertSteps
    // returns 1 for it.
    if (!src || !handle || !srcLen || !dstLen || *srcLen <= 0) return 0;
    const long length = *srcLen;
    auto* bytes = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(length) + 1, 1));
    // Each character takes at least one byte, so there are never more units than bytes. The extra
    // unit holds the terminating zero that GBKToUnicode writes.
    auto* units = static_cast<unsigned short*>(std::calloc(static_cast<std::size_t>(length) + 1, 2));
    if (!bytes || !units) {
        std::free(bytes);
        std::free(units);
        return 0;
    }
    std::memcpy(bytes, src, static_cast<std::size_t>(length));
    long consumed = length;
    long count = 0;
    GBKToUnicode(units, bytes, &consumed, &count);
    int result = 0;
    // No units come out when the input is just a lead byte without its second byte; the result is
    // then 0.
    if (count > 0) {
        long unitBytes = count * 2;
        // The units are stored in the host's byte order and read back low byte first, so this
        // relies on a little-endian host. On return unitBytes holds the bytes consumed.
        result = WE_CSC_UnicodeToUtf8(handle, reinterpret_cast<const char*>(units), &unitBytes, dst, dstLen);
        // A destination too small for every character consumed only the bytes of those it took.
        *srcLen = unitBytes / 2 < count ? gbkBytesOfUnits(bytes, length, unitBytes / 2) : consumed;
    }
    std::free(bytes);
    std::free(units);
    return result == 1 ? 1 : 0;
}

// A character beyond the 16-bit range is marked unmappable here instead of being looked up by
// its low 16 bits, which would turn it into an unrelated character.
int utf8ToGbk(void* handle, const char* src, long* srcLen, char* dst, long* dstLen) {
    if (!src || !handle || !srcLen || !dstLen || *srcLen <= 0) return 0;
    const long length = *srcLen;
    // A UTF-8 character has at least one byte, so length units are enough for the whole text.
    auto* units = static_cast<unsigned short*>(std::calloc(static_cast<std::size_t>(length) + 1, 2));
    if (!units) return 0;
    long used = length;
    long unitBytes = (length + 1) * 2;
    const int decoded = fromUtf8(src, &used, reinterpret_cast<char*>(units), &unitBytes,
                                 [](unsigned long cp, unsigned char* out) {
                                     put16(out, cp > 0xFFFF ? gbk::kUnmapped : cp, false);
                                     return 2;
                                 });
    // Only an invalid lead byte ends up here. A sequence cut off by the end just stops the
    // decoding, and used then leaves it out.
    if (decoded != 1) {
        std::free(units);
        *dstLen = 0;
        return 0;
    }
    const long total = unitBytes / 2;
    long count = total;
    // With a null dst, UnicodeToGBK counts the size needed and ignores this value.
    long produced = dst ? *dstLen : 0;
    UnicodeToGBK(dst, units, &produced, &count);
    std::free(units);
    // Each character gave one unit; a destination that took fewer consumed only their bytes.
    *srcLen =
        count < total ? utf8BytesOfChars(reinterpret_cast<const unsigned char*>(src), used, count) : used;
    *dstLen = produced;
    return 1;
}

}  // namespace

// ---- registry -------------------------------------------------------------------------------

int WE_CSC_Create(void** out) {
    if (!out) return 2;
    // The handle is a small cell holding the table's address, so the find functions dereference it
    // twice.
    auto** cell = static_cast<Entry**>(std::malloc(sizeof(Entry*)));
    // Returning 3 leaves *out untouched, while a failure to allocate the table sets it to null and
    // returns 1.
    if (!cell) return 3;
    // The zeroed slots behind the copied rows have from 0 and so end the search.
    auto* table = static_cast<Entry*>(std::calloc(kTableRoom, sizeof(Entry)));
    if (!table) {
        std::free(cell);
        *out = nullptr;
        return 1;
    }
    std::memcpy(table, kEntries, sizeof(kEntries));
    *cell = table;
    *out = cell;
    return 0;
}

void WE_CSC_Delete(void** handle) {
    if (!handle || !*handle) return;
    auto** cell = static_cast<Entry**>(*handle);
    // The table goes first, because its address is kept in the cell. Clearing the caller's handle
    // makes a second call do nothing.
    std::free(*cell);
    std::free(cell);
    *handle = nullptr;
}

WE_CSC_Function WE_CSC_FindFunctionByVal(void* handle, long from, long to) {
    if (!handle) return nullptr;
    const Entry* table = *static_cast<Entry**>(handle);
    if (!table) return nullptr;
    // Only direct converters are found; two rows are not chained through UTF-8. The caller gets
    // null when the pair has no row.
    for (int i = 0; i < kTableRoom && table[i].from != 0; ++i) {
        if (table[i].from == from && table[i].to == to) return table[i].fn;
    }
    return nullptr;
}

WE_CSC_Function WE_CSC_FindFunctionByROM(void* handle, long from, long to, const char* text, long* len) {
    if (!handle || !text || !len) return nullptr;
    // The target has no text to inspect, so an unspecified byte order always means big-endian.
    if (to == WE_CSC_UCS2) to = WE_CSC_UCS2BE;
    if (to == WE_CSC_UTF16) to = WE_CSC_UTF16BE;
    // Only for these two sources is the text inspected and *len set to the number of mark bytes to
    // skip, 2 or 0. For other sources *len stays as the caller left it.
    if (from == WE_CSC_UCS2 || from == WE_CSC_UTF16) {
        const bool ucs2 = from == WE_CSC_UCS2;
        const long big = ucs2 ? WE_CSC_UCS2BE : WE_CSC_UTF16BE;
        const long little = ucs2 ? WE_CSC_UCS2LE : WE_CSC_UTF16LE;
        const auto b0 = static_cast<unsigned char>(text[0]);
        // The second byte is read only if the first is not NUL, so an empty string is not read
        // past its end.
        const auto b1 = b0 ? static_cast<unsigned char>(text[1]) : 0;
        *len = 0;
        if (b0 == 0xFE && b1 == 0xFF) {
            from = big;
            *len = 2;
        } else if (b0 == 0xFF && b1 == 0xFE) {
            from = little;
            *len = 2;
        } else if (b0 != 0 && b1 == 0) {
            // Without a mark, a zero second byte suggests little-endian: the bytes 41 00 are then
            // "A".
            from = little;
        } else if (b0 == 0 && b1 != 0) {
            from = big;
        }
    }
    // If nothing settled the order, from is still plain UCS-2 or UTF-16, whose rows convert as
    // big-endian.
    return WE_CSC_FindFunctionByVal(handle, from, to);
}

int WE_CSC_Char_Utf8ToUnicode(void* handle, const char* text, unsigned long* out) {
    // 2 is also the length of a two-byte character, so callers cannot tell a missing argument from
    // a success.
    if (!handle || !text || !out) return 2;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    unsigned long cp = 0;
    int n = 0;
    // Limiting the decoder to the string's length makes a sequence cut by the terminator fail
    // instead of being read past it.
    const long left = static_cast<long>(std::strlen(text));
    if (left == 0) return 0;
    if (csc::decodeUtf8(s, left, &cp, &n) != Decode::Ok) return 0;
    *out = cp;
    return n;
}

int WE_CSC_Char_UnicodeToUtf8(void* handle, unsigned long cp, char* out) {
    if (!handle) return 2;
    unsigned char scratch[4];
    const int n = encodeUtf8(cp, scratch);
    // out needs room for up to four bytes and gets no terminator. With a null out only the length
    // is returned, which is 0 above 0x1FFFFF.
    if (out && n > 0) std::memcpy(out, scratch, static_cast<std::size_t>(n));
    return n;
}

// Takes little-endian units and counts both lengths in bytes, not units. gbkToUtf8 uses it for its
// second half.
int WE_CSC_UnicodeToUtf8(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return convertSteps(src, srcLen, dst, dstLen, stepUnit<false>, emitUnitUtf8);
}

int WE_CSC_Utf8ToUnicode(void*, const char* src, long* srcLen, char* dst, long* dstLen) {
    return fromUtf8(src, srcLen, dst, dstLen, emitUcs2<false>);
}

// On entry *len is the number of source bytes; on return it is the number consumed, and *units the
// number written. dst needs room for *len + 1 units because of the closing zero.
int GBKToUnicode(unsigned short* dst, const unsigned char* src, long* len, long* units) {
    const long length = *len;
    long i = 0;
    long n = 0;
    while (i < length) {
        const unsigned int lead = src[i];
        unsigned int code;
        if (lead <= 0x80) {
            // Single bytes, 0x80 included, are looked up in page 0.
            code = gbk::kGbkToUnicode[0][lead];
            i += 1;
        } else if (i + 1 < length) {
            const unsigned short* page = gbk::kGbkToUnicode[lead];
            // A pair without a mapping still consumes both bytes and yields the unmapped marker as
            // its unit.
            code = page ? page[src[i + 1]] : gbk::kUnmapped;
            i += 2;
        } else {
            i += 1;  // a lead byte with nothing after it is dropped
            break;
        }
        dst[n++] = static_cast<unsigned short>(code);
    }
    dst[n] = 0;
    *len = i;
    *units = n;
    return 1;
}

long UnicodeToGBK(char* dst, const unsigned short* src, long* bytes, long* count) {
    // A null dst or a size that is not positive counts as no room.
    const long room = dst && *bytes > 0 ? *bytes : 0;
    long made = 0;
    long i = 0;
    for (; i < *count; ++i) {
        const unsigned int unit = src[i];
        // The high byte picks the page and the low byte the entry: 0x4E2D is entry 0x2D of page
        // 0x4E. A missing page means that nothing in it can be mapped.
        const unsigned short* page = gbk::kUnicodeToGbk[unit >> 8];
        unsigned int code = page ? page[unit & 0xFF] : gbk::kUnmapped;
        if (code == gbk::kUnmapped) code = '?';
        const long k = code > 0xFF ? 2 : 1;
        if (dst) {
            // A code that does not fit whole ends the conversion: half a double-byte code is
            // another character.
            if (made + k > room) break;
            if (k == 2) {
                // Double-byte codes are written lead byte first, so 0xD6D0 becomes D6 and then D0.
                dst[made] = static_cast<char>(code >> 8);
                dst[made + 1] = static_cast<char>(code & 0xFF);
            } else {
                dst[made] = static_cast<char>(code);
            }
        }
        made += k;
    }
    // The terminator is written only if a byte is left and is not counted in *bytes. Output that
    // fills dst exactly has none, so callers must use the length.
    if (dst && made < room) dst[made] = 0;
    *bytes = made;
    *count = i;
    return made;
}
