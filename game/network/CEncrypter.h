// Cipher selector of the packet library (AES-128 ECB with zero padding), and the password digest.
#pragma once

#include <cstdint>

class CEncrypter {
public:
    virtual ~CEncrypter() = default;
    // flags = ZUB_ALG_AES | a direction bit, else 0 and outLen untouched. With
    // dst null only outLen is set (n rounded down to whole blocks, plus 16).
    int Encrypt(const uint8_t* key, int keyBits, const uint8_t* src, uint32_t n, uint8_t* dst,
                uint32_t& outLen, int flags);
    // MD5 of n bytes from initState as lower-case hex; min(32, dstLen) characters
    // go to dst, and that count is stored in dstLen and returned.
    int EncodePassword(const uint32_t* initState, const void* text, uint32_t n, char* dst, int& dstLen);
};
