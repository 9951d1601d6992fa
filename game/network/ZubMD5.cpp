// MD5: our context and padding around libcrypto's block transform.
#define OPENSSL_SUPPRESS_DEPRECATED
// libcrypto's own context type has the same name as ours; keep it apart.
#define MD5_CTX OSSL_MD5_CTX
#include <openssl/md5.h>
#undef MD5_CTX

#include "game/network/ZubMD5.h"

#include <cstring>

namespace {

// Runs the library's transform of one 64-byte block on our state words.
void transform(uint32_t state[4], const uint8_t* block) {
    // A temporary context carries just the four state words in and out; buffering and bit counting
    // stay with our own context.
    OSSL_MD5_CTX c;
    std::memset(&c, 0, sizeof(c));
    c.A = state[0];
    c.B = state[1];
    c.C = state[2];
    c.D = state[3];
    MD5_Transform(&c, block);
    state[0] = c.A;
    state[1] = c.B;
    state[2] = c.C;
    state[3] = c.D;
}

}  // namespace

void ZubMD5Init(MD5_CTX* ctx, const uint32_t* initState) {
    std::memset(ctx, 0, sizeof(*ctx));
    static const uint32_t standard[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    std::memcpy(ctx->state, initState ? initState : standard, sizeof(ctx->state));
}

void ZubMD5Update(MD5_CTX* ctx, const void* data, uint32_t n) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // The count is in bits: after 70 bytes it is 560, and 560 / 8 mod 64 gives 6 bytes waiting in
    // the buffer.
    uint32_t used = (ctx->count[0] >> 3) & 0x3F;
    uint32_t bits = n << 3;
    ctx->count[0] += bits;
    if (ctx->count[0] < bits) ctx->count[1]++;
    // n << 3 loses the top three bits of n; they belong to the high word.
    ctx->count[1] += n >> 29;
    uint32_t room = 64 - used;
    uint32_t i = 0;
    if (n >= room) {
        std::memcpy(ctx->buffer + used, p, room);
        transform(ctx->state, ctx->buffer);
        // Whole blocks are hashed straight from the input. With 6 bytes waiting and n = 130, 58
        // fill the buffer, 64 are hashed here and 8 are kept.
        for (i = room; i + 63 < n; i += 64) transform(ctx->state, p + i);
        used = 0;
    }
    std::memcpy(ctx->buffer + used, p + i, n - i);
}

void ZubMD5Final(MD5_CTX* ctx) {
    uint8_t length[8];
    // The length is saved before padding, because the padding updates change the count.
    for (int i = 0; i < 8; ++i) length[i] = static_cast<uint8_t>(ctx->count[i / 4] >> (8 * (i % 4)));
    uint32_t used = (ctx->count[0] >> 3) & 0x3F;
    // Padding is 1 to 64 bytes and ends at 56 mod 64, leaving room for the length: 55 used gives
    // 1, 56 gives 64.
    uint32_t pad = used < 56 ? 56 - used : 120 - used;
    static const uint8_t padding[64] = {0x80};
    ZubMD5Update(ctx, padding, pad);
    ZubMD5Update(ctx, length, 8);
    for (int i = 0; i < 16; ++i) ctx->digest[i] = static_cast<uint8_t>(ctx->state[i / 4] >> (8 * (i % 4)));
}
