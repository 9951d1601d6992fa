// AES through OpenSSL's libcrypto; the ECB framing and padding are ours.
#include "game/network/CRijndael.h"

#include <openssl/evp.h>

#include <cstring>

namespace {

// Fetched once: an implicit fetch on every key set costs more than the cipher itself.
const EVP_CIPHER* cipherFor(int nk) {
    static EVP_CIPHER* aes128 = EVP_CIPHER_fetch(nullptr, "AES-128-ECB", nullptr);
    static EVP_CIPHER* aes192 = EVP_CIPHER_fetch(nullptr, "AES-192-ECB", nullptr);
    static EVP_CIPHER* aes256 = EVP_CIPHER_fetch(nullptr, "AES-256-ECB", nullptr);
    return nk == 4 ? aes128 : nk == 6 ? aes192 : nk == 8 ? aes256 : nullptr;
}

}  // namespace

CRijndael::CRijndael() = default;

CRijndael::~CRijndael() {
    EVP_CIPHER_CTX_free(enc_);
    EVP_CIPHER_CTX_free(dec_);
    std::memset(key_, 0, sizeof(key_));
}

int CRijndael::set_key(const uint8_t* key, int keyBits) {
    nk_ = 0;
    encReady_ = decReady_ = false;
    int nk = (keyBits + 31) / 32;
    if (!key || !cipherFor(nk)) return 0;
    std::memcpy(key_, key, static_cast<size_t>(nk) * 4);
    nk_ = nk;
    return 1;
}

// Each direction's schedule is made on its first use: a message is either
// enciphered or deciphered, never both.
bool CRijndael::ready(bool forward) {
    if (!nk_) return false;
    bool& done = forward ? encReady_ : decReady_;
    if (done) return true;
    evp_cipher_ctx_st*& ctx = forward ? enc_ : dec_;
    if (!ctx) ctx = EVP_CIPHER_CTX_new();
    if (!ctx) return false;
    int ok = forward ? EVP_EncryptInit_ex(ctx, cipherFor(nk_), nullptr, key_, nullptr)
                     : EVP_DecryptInit_ex(ctx, cipherFor(nk_), nullptr, key_, nullptr);
    if (ok != 1) return false;
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    done = true;
    return true;
}

void CRijndael::blocks(bool forward, const uint8_t* in, uint8_t* out, int len) {
    int got = 0;
    int ok = 0;
    if (ready(forward)) {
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
