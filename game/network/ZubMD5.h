// MD5 over a byte stream, optionally from a given initial state.
#pragma once

#include <cstdint>

struct MD5_CTX {
    uint32_t count[2];  // bit count, low word first
    uint32_t state[4];
    uint8_t buffer[64];
    uint8_t digest[16];  // filled by ZubMD5Final
};

// With initState null the standard initial words are used (RFC 1321); with
// four given words the result is standard MD5 only for the standard words.
void ZubMD5Init(MD5_CTX* ctx, const uint32_t* initState);
void ZubMD5Update(MD5_CTX* ctx, const void* data, uint32_t n);
void ZubMD5Final(MD5_CTX* ctx);
