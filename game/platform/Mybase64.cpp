// Base64 decoder of the web service's compressed data.
#include "game/platform/Mybase64.h"

#include <cstdio>
#include <cstdlib>

namespace Mybase64 {

namespace {

// Turns Base64 text into bytes by collecting 6-bit values in groups of four. base64DecodeMy
// allocates the buffer, lets _base64DecodeMy fill it, and frees it again if that reports an error.
int valueOf(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

int _base64DecodeMy(const unsigned char* input, unsigned int n, unsigned char* output, unsigned int* outLen) {
    unsigned int made = 0;
    unsigned int group[4];
    int count = 0;
    bool padded = false;
    for (unsigned int i = 0; i < n; ++i) {
        if (input[i] == '=') {
            padded = true;
            break;
        }
        const int v = valueOf(input[i]);
        if (v < 0) continue;
        group[count++] = static_cast<unsigned int>(v);
        if (count == 4) {
            // "TWFu" has the values 19, 22, 5 and 46, which give the bytes 77, 97 and 110, "Man".
            output[made++] = static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4));
            output[made++] = static_cast<unsigned char>(((group[1] & 0xF) << 4) | (group[2] >> 2));
            output[made++] = static_cast<unsigned char>(((group[2] & 0x3) << 6) | group[3]);
            count = 0;
        }
    }
    if (count == 1) {
        std::fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
        *outLen = made;
        return 1;
    }
    // Two characters carry 12 bits, enough for one byte; three carry 18, enough for two. The spare
    // low bits are dropped.
    if (padded && count >= 2) {
        output[made++] = static_cast<unsigned char>((group[0] << 2) | (group[1] >> 4));
        if (count == 3)
            output[made++] = static_cast<unsigned char>(((group[1] & 0xF) << 4) | (group[2] >> 2));
    }
    *outLen = made;
    return 0;
}

int base64DecodeMy(const unsigned char* input, unsigned int n, unsigned char** output) {
    if (!output) return 0;
    *output = nullptr;
    if (!input) return 0;
    // Four characters give at most three bytes; the extra byte keeps the request above zero when n
    // is 0.
    auto* out = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(n) * 3 / 4 + 1));
    if (!out) return 0;
    unsigned int made = 0;
    if (_base64DecodeMy(input, n, out, &made) != 0) {
        std::fprintf(stderr, "Base64Utils: error decoding\n");
        std::free(out);
        return 0;
    }
    *output = out;
    // Input that decodes to nothing also returns 0, but with a non-null array that must still be
    // freed. Test the pointer, not the count, to detect an error.
    return static_cast<int>(made);
}

}  // namespace Mybase64
