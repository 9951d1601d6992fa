// Packet library helpers: hexadecimal text, random decimal digits and unique ids.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Appends two lower-case hexadecimal digits per byte.
void ZubConvertHexToStr(const void* data, uint32_t n, std::string& text);

// Writes n (at most 32; more gives 0 and writes nothing) decimal digit
// characters, no terminator. The digits depend only on the current second:
// the generator is seeded from it on every call, as the accounts files expect,
// but it is a private generator, so the process-wide lrand48 sequence that
// other parts of the game use is left alone.
int ZubCreateRandomBytes(char* dst, int n);
// n (at most 8) random digits read as one decimal number; 0 when n > 8.
int ZubCreateRandomNumbers(long& value, int n);
// 31 characters: the hexadecimal text of 32 random digit characters, cut to 31.
// No terminator is written.
int ZubCreateUniqueID(char* dst);

// The clock behind the seeding; tests install their own. Null restores time().
void ZubSetClock(std::time_t (*clock)());
