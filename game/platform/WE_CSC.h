// Character-set converter library: a registry of converters by (from, to) character-set number.
#pragma once

// Character-set numbers: IANA MIBenum values plus three of the library's own.
enum {
    WE_CSC_ASCII = 3,
    WE_CSC_LATIN1 = 4,
    WE_CSC_LATIN2 = 5,
    WE_CSC_HEBREW = 11,
    WE_CSC_UTF8 = 106,
    WE_CSC_GBK = 113,
    WE_CSC_UNICODE = 115,  // internal wide form: UCS-2 as 16-bit little-endian units
    WE_CSC_UCS2 = 1000,
    WE_CSC_UTF16BE = 1013,
    WE_CSC_UTF16LE = 1014,
    WE_CSC_UTF16 = 1015,
    WE_CSC_UCS2BE = 10001,
    WE_CSC_UCS2LE = 10002,
};

// A converter: srcLen in = bytes available, out = bytes consumed; dst null only measures (dstLen
// then receives the bytes a real call would produce); dstLen in = room, out = bytes produced.
// Returns 1 converted, 0 bad input, 2 a missing argument. No terminator unless stated.
// No converter writes past dstLen bytes, a terminator included. A destination too small for the
// whole text answers 1 with the whole characters that fit: dstLen receives the bytes written and
// srcLen the bytes of the characters they came from (the UTF-8 cleaning copy alone goes on past a
// replacement that does not fit, as it writes one only while 4 bytes of room remain). UTF-8 to
// GBK writes a NUL after its bytes only when room for it remains, so a buffer of exactly the
// measured size receives every byte and no NUL.
typedef int (*WE_CSC_Function)(void* handle, const char* src, long* srcLen, char* dst, long* dstLen);

// 0 ok; 2 when out is null; 3 when the handle cannot be allocated; 1 when the table cannot.
int WE_CSC_Create(void** out);
// Frees the registry and sets *handle to null; null-safe at every level.
void WE_CSC_Delete(void** handle);
// The converter of the first entry with that pair, or null.
WE_CSC_Function WE_CSC_FindFunctionByVal(void* handle, long from, long to);
// As above, but UCS-2 (1000) and UTF-16 (1015) sources choose their byte order from the text's
// byte-order mark (whose length goes to *len) or from its first two bytes.
WE_CSC_Function WE_CSC_FindFunctionByROM(void* handle, long from, long to, const char* text, long* len);

// One character: its byte length 1-4, 0 for a continuation lead byte or a text too short,
// 2 with nothing written when an argument is missing.
int WE_CSC_Char_Utf8ToUnicode(void* handle, const char* text, unsigned long* out);
// One code point up to 0x1FFFFF as 1-4 bytes (only measured when out is null); 0 above that,
// 2 when the handle is null.
int WE_CSC_Char_UnicodeToUtf8(void* handle, unsigned long cp, char* out);

// Internal UCS-2 (little-endian units) <-> UTF-8.
int WE_CSC_UnicodeToUtf8(void* handle, const char* src, long* srcLen, char* dst, long* dstLen);
int WE_CSC_Utf8ToUnicode(void* handle, const char* src, long* srcLen, char* dst, long* dstLen);

// The code page 936 steps. GBKToUnicode reads *len bytes (out: consumed), writes the units and a
// 0 unit after them into dst, which must hold *len + 1 units, and reports the unit count; returns
// 1. UnicodeToGBK reads *count units (out: the units converted). With dst, *bytes is the room in
// bytes: it writes whole codes while they fit, stops before one that does not (a double-byte code
// is never cut), and a NUL after them when room for it remains. Without dst it only measures.
// *bytes receives, and it returns, the bytes produced (no NUL counted).
int GBKToUnicode(unsigned short* dst, const unsigned char* src, long* len, long* units);
long UnicodeToGBK(char* dst, const unsigned short* src, long* bytes, long* count);
