// AES (FIPS-197) block cipher with the packet library's ECB mode and zero padding.
#pragma once

#include <cstdint>

#include "game/network/CAes.h"

struct evp_cipher_ctx_st;

class CRijndael : public CAes {
public:
    CRijndael();
    ~CRijndael() override;
    CRijndael(const CRijndael&) = delete;
    CRijndael& operator=(const CRijndael&) = delete;

    // Nk = (keyBits + 31) / 32 words; 128, 192 and 256 bits are supported.
    // Returns 1, or 0 for another size (the cipher then leaves blocks as zeros).
    int set_key(const uint8_t* key, int keyBits) override;
    void encrypt(const uint8_t in[16], uint8_t out[16]) override;
    void decrypt(const uint8_t in[16], uint8_t out[16]) override;

    // outLen = n rounded down to whole blocks plus one block, also for a size
    // query (dst null). A partial tail is zero-padded to a block; when n is a
    // whole number of blocks, only n bytes are written, so callers that send
    // outLen bytes pass a zero-filled dst.
    void AesEncrypt(const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t& outLen);
    void AesDecrypt(const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t& outLen);

    const char* name() const { return "rijndael"; }

private:
    void run(bool forward, const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t& outLen);
    void blocks(bool forward, const uint8_t* in, uint8_t* out, int len);
    bool ready(bool forward);

    int nk_ = 0;
    uint8_t key_[32] = {0};
    bool encReady_ = false;
    bool decReady_ = false;
    evp_cipher_ctx_st* enc_ = nullptr;
    evp_cipher_ctx_st* dec_ = nullptr;
};
