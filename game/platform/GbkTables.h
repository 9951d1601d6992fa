// Code page tables generated at build time: code page 936 in two levels, ISO-8859-2/-8 upper halves.
#pragma once

namespace gbk {

// An entry of 0xFFFE or a null page means the code has no mapping.
constexpr unsigned short kUnmapped = 0xFFFE;

// Indexed by the GBK lead byte (page 0 holds the single bytes 0x00-0x80), then by the trail byte.
extern const unsigned short* const kGbkToUnicode[256];
// Indexed by the high, then the low byte of a UCS-2 unit; values up to 0xFF are single GBK bytes.
extern const unsigned short* const kUnicodeToGbk[256];

// Upper halves (bytes 0x80-0xFF) of ISO-8859-2 and ISO-8859-8; 0 for C1 controls and undefined bytes.
extern const unsigned short kLatin2High[128];
extern const unsigned short kHebrewHigh[128];

}  // namespace gbk
