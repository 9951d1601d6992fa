// Reading the TCP cipher key from its written form.
#include "game/network/MCCipherKey.h"

namespace {

// Turns 32 hexadecimal digits, in either case, into 16 bytes; a character that is no digit gives
// -1 here and makes the whole parse fail.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool MCParseCipherKey(const std::string& text, uint8_t key[16]) {
    if (text.size() != 32) return false;
    uint8_t out[16];
    for (int i = 0; i < 16; ++i) {
        int hi = hexValue(text[2 * i]);
        int lo = hexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        // The first digit of a pair is the high one: "3f" gives 3 * 16 + 15 = 63.
        out[i] = static_cast<uint8_t>(hi * 16 + lo);
    }
    for (int i = 0; i < 16; ++i) key[i] = out[i];
    return true;
}
