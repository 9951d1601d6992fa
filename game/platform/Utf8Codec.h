// UTF-8 decoding and encoding steps shared by the converters, with the library's lenient rules.
#pragma once

namespace csc {

enum class Decode { Ok, BadLead, Truncated };

// Decodes one character from s (left bytes remain). The length comes from the lead byte's high
// nibble alone (0-7: 1, 8-B: invalid, C-D: 2, E: 3, F: 4); continuation bytes are not checked.
Decode decodeUtf8(const unsigned char* s, long left, unsigned long* cp, int* length);

// Strict decoding of one character (continuation bytes, overlong forms, surrogates and the
// U+10FFFF ceiling checked): its length, or 0 when the bytes at s are ill-formed or cut.
long decodeStrictUtf8(const unsigned char* s, long left, unsigned long* cp);

// Bytes of the UTF-8 form of a 16-bit unit (1-3).
int utf8LengthOfUnit(unsigned int unit);
// Writes the 1-3 bytes of a 16-bit unit.
void putUtf8Unit(unsigned int unit, unsigned char* out);

}  // namespace csc
