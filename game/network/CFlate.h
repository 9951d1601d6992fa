// zlib streams over CBuffer, the byte-array wrappers and the compression selector.
#pragma once

#include <cstdint>

#include "game/network/CBuffer.h"

// Algorithm ids and direction bits, passed together in one flags word.
enum {
    ZUB_DIR_FORWARD = 0x1,
    ZUB_DIR_BACKWARD = 0x2,
    ZUB_ALG_AES = 0x100,
    ZUB_ALG_ZIP = 0x400,
};

// Inflation stops with a failure past this many bytes: no payload of the game
// comes near it, and a small hostile stream must not expand without limit.
constexpr uint32_t kZubMaxInflated = 4u << 20;

class CFlate {
public:
    // Every payload is its own zlib stream, ended with a sync flush and never
    // finished, as the servers expect. out receives a new buffer (the caller
    // deletes it); in is consumed. Returns zlib's result of ending the stream.
    static int Deflate(CBuffer*& out, CBuffer& in);
    // Also inflates a finished stream. Returns 0, or a zlib error code when the
    // stream was damaged or grew past kZubMaxInflated (out then holds the bytes
    // produced before).
    static int Inflate(CBuffer*& out, CBuffer& in);
};

// Both return 1 and a new array (delete[]) of exactly the produced length in
// out (null when nothing was produced); ZubDecompressZip returns 0 and no
// array for a damaged stream.
int ZubCompressZip(const void* src, uint32_t n, uint8_t*& out, uint32_t& outLen);
int ZubDecompressZip(const void* src, uint32_t n, uint8_t*& out, uint32_t& outLen);

class CCompresser {
public:
    virtual ~CCompresser() = default;
    // flags = ZUB_ALG_ZIP | a direction bit; 0 for anything else.
    int Compress(const void* src, uint32_t n, uint8_t*& out, uint32_t& outLen, int flags);
};
