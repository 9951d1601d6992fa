// Abstract 16-byte block cipher.
#pragma once

#include <cstdint>

// Lets callers set a key once and then cipher single 16-byte blocks in either direction through
// one interface.
class CAes {
public:
    virtual ~CAes() = default;
    virtual int set_key(const uint8_t* key, int keyBits) = 0;
    virtual void encrypt(const uint8_t in[16], uint8_t out[16]) = 0;
    virtual void decrypt(const uint8_t in[16], uint8_t out[16]) = 0;
};
