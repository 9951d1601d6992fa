// Packet library helpers: request records, hexadecimal text, random digits and unique ids.
#include "game/network/ZubUtil.h"

#include <cstdlib>
#include <cstring>

#include "game/network/ZubRequest.h"

namespace {

// Copies and frees request records, writes bytes as hexadecimal text and makes decimal digits and
// ids. The number and id helpers both build on ZubCreateRandomBytes(), which seeds a local
// generator from g_clock on each call, so an equal clock reading gives equal digits.
std::time_t systemClock() {
    return std::time(nullptr);
}

std::time_t (*g_clock)() = systemClock;

// The state srand48(seconds) would give, so the digits equal lrand48's.
void seedFromClock(unsigned short xsubi[3]) {
    uint32_t seed = static_cast<uint32_t>(g_clock());
    xsubi[0] = 0x330E;
    // A seed of 0x65432100 gives 0x2100 here and 0x6543 in the next word.
    xsubi[1] = static_cast<unsigned short>(seed & 0xFFFF);
    xsubi[2] = static_cast<unsigned short>(seed >> 16);
}

}  // namespace

void ZubSetClock(std::time_t (*clock)()) {
    g_clock = clock ? clock : systemClock;
}

void ZubClearRequest(REQUEST* request) {
    if (!request) return;
    delete[] request->pData;
    request->pData = nullptr;
}

// The payload pointer dst held before is overwritten, not freed, so dst must be new or cleared.
void ZubCopyRequest(REQUEST* dst, const REQUEST* src) {
    if (!dst || !src || dst == src) return;
    *dst = *src;
    // Without this, a record with no payload to copy could share src's pointer, and clearing both
    // would free it twice.
    dst->pData = nullptr;
    if (src->nDataLen > 0 && src->pData) {
        dst->pData = new char[src->nDataLen];
        std::memcpy(dst->pData, src->pData, static_cast<size_t>(src->nDataLen));
    }
}

void ZubConvertHexToStr(const void* data, uint32_t n, std::string& text) {
    static const char digits[] = "0123456789abcdef";
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (uint32_t i = 0; i < n; ++i) {
        text += digits[p[i] >> 4];
        text += digits[p[i] & 0xF];
    }
}

int ZubCreateRandomBytes(char* dst, int n) {
    if (!dst || n < 0 || n > 32) return 0;
    unsigned short xsubi[3];
    seedFromClock(xsubi);
    for (int i = 0; i < n; ++i) dst[i] = static_cast<char>('0' + nrand48(xsubi) % 10);
    return 1;
}

int ZubCreateRandomNumbers(long& value, int n) {
    if (n < 0 || n > 8) return 0;
    char digits[8];
    ZubCreateRandomBytes(digits, n);
    value = 0;
    // Leading zeros vanish: the digits 0, 0, 4, 2 give 42.
    for (int i = 0; i < n; ++i) value = value * 10 + (digits[i] - '0');
    return 1;
}

int ZubCreateUniqueID(char* dst) {
    if (!dst) return 0;
    char digits[32];
    ZubCreateRandomBytes(digits, 32);
    std::string hex;
    ZubConvertHexToStr(digits, 32, hex);
    // Digit characters are 0x30 to 0x39, so 4 and 7 become "3437"; the cut drops the second half
    // of the last digit.
    std::memcpy(dst, hex.data(), 31);
    return 1;
}
