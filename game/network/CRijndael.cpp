// AES through OpenSSL's libcrypto; the ECB framing and padding are ours.
#include "game/network/CRijndael.h"

#include <openssl/evp.h>

#include <cstring>

CRijndael::CRijndael() : enc_(EVP_CIPHER_CTX_new()), dec_(EVP_CIPHER_CTX_new()) {}

CRijndael::~CRijndael() {
    EVP_CIPHER_CTX_free(enc_);
    EVP_CIPHER_CTX_free(dec_);
}

int CRijndael::set_key(const uint8_t* key, int keyBits) {
    nk_ = 0;
    int nk = (keyBits + 31) / 32;
    const EVP_CIPHER* cipher = nk == 4   ? EVP_aes_128_ecb()
                               : nk == 6 ? EVP_aes_192_ecb()
                               : nk == 8 ? EVP_aes_256_ecb()
                                         : nullptr;
    if (!cipher || !key || !enc_ || !dec_) return 0;
    if (EVP_EncryptInit_ex(enc_, cipher, nullptr, key, nullptr) != 1 ||
        EVP_DecryptInit_ex(dec_, cipher, nullptr, key, nullptr) != 1)
        return 0;
    EVP_CIPHER_CTX_set_padding(enc_, 0);
    EVP_CIPHER_CTX_set_padding(dec_, 0);
    nk_ = nk;
    return 1;
}

void CRijndael::blocks(bool forward, const uint8_t* in, uint8_t* out, int len) {
    int got = 0;
    int ok = 0;
    if (nk_) {
        ok = forward ? EVP_EncryptUpdate(enc_, out, &got, in, len)
                     : EVP_DecryptUpdate(dec_, out, &got, in, len);
    }
    if (ok != 1 || got != len) std::memset(out, 0, static_cast<size_t>(len));
}

void CRijndael::encrypt(const uint8_t in[16], uint8_t out[16]) {
    blocks(true, in, out, 16);
}

void CRijndael::decrypt(const uint8_t in[16], uint8_t out[16]) {
    blocks(false, in, out, 16);
}

void CRijndael::run(bool forward, const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t& outLen) {
    uint32_t whole = n - n % 16;
    outLen = whole + 16;
    if (!dst) return;
    // Whole blocks in one call: ECB keeps no state between blocks.
    if (whole) blocks(forward, src, dst, static_cast<int>(whole));
    if (n % 16) {
        uint8_t block[16] = {0};
        std::memcpy(block, src + whole, n % 16);
        blocks(forward, block, dst + whole, 16);
    }
}

void CRijndael::AesEncrypt(const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t& outLen) {
    run(true, src, n, dst, outLen);
}

void CRijndael::AesDecrypt(const uint8_t* src, uint32_t n, uint8_t* dst, uint32_t& outLen) {
    run(false, src, n, dst, outLen);
}
