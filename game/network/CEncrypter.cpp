// Cipher selector and password digest.
#include "game/network/CEncrypter.h"

#include <cstring>
#include <string>

#include "game/network/CFlate.h"
#include "game/network/CRijndael.h"
#include "game/network/ZubMD5.h"
#include "game/network/ZubUtil.h"

// Offers an AES pass steered by flag bits and an MD5 digest written as hex text. A caller of the
// AES pass first asks for the size with a null dst, allocates that much and calls again with the
// same n. The cipher and digest contexts live on the stack, so calls share no state.
int CEncrypter::Encrypt(const uint8_t* key, int keyBits, const uint8_t* src, uint32_t n, uint8_t* dst,
                        uint32_t& outLen, int flags) {
    if (!(flags & ZUB_ALG_AES)) return 0;
    if (!(flags & (ZUB_DIR_FORWARD | ZUB_DIR_BACKWARD))) return 0;
    if (!dst) {
        // A size query needs no key schedule.
        outLen = n - n % 16 + 16;
        return 1;
    }
    CRijndael aes;
    aes.set_key(key, keyBits);
    // Forward wins when both direction bits are set.
    if (flags & ZUB_DIR_FORWARD)
        aes.AesEncrypt(src, n, dst, outLen);
    else
        aes.AesDecrypt(src, n, dst, outLen);
    return 1;
}

int CEncrypter::EncodePassword(const uint32_t* initState, const void* text, uint32_t n, char* dst,
                               int& dstLen) {
    MD5_CTX ctx;
    ZubMD5Init(&ctx, initState);
    ZubMD5Update(&ctx, text, n);
    ZubMD5Final(&ctx);
    std::string hex;
    ZubConvertHexToStr(ctx.digest, 16, hex);
    // Clamped to 0..32: a dstLen of 40 gives 32 and -1 gives 0. No terminating zero is written.
    int count = dstLen < 32 ? (dstLen < 0 ? 0 : dstLen) : 32;
    if (dst) std::memcpy(dst, hex.data(), static_cast<size_t>(count));
    dstLen = count;
    return count;
}
