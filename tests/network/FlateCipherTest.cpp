// Tests of the zlib wrapper, the AES cipher and their selectors.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "game/network/CEncrypter.h"
#include "game/network/CFlate.h"
#include "game/network/CRijndael.h"

namespace {

// Checks compression and encryption by round trips, by published vectors and against the system
// libraries. The flags argument joins an algorithm with a direction: 0x401 packs and 0x402 unpacks
// in CCompresser, 0x101 encrypts and 0x102 decrypts in CEncrypter. The helper run turns a Compress
// call into a plain vector, and unhex turns the vectors' hex text into bytes, ignoring an odd last
// digit.
std::vector<uint8_t> unhex(const std::string& h) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < h.size(); i += 2)
        out.push_back(static_cast<uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
    return out;
}

// Compress hands back an array that the caller must free with delete[]. Starting from null and 0
// means a call that yields nothing gives an empty vector and a harmless delete.
std::vector<uint8_t> run(CCompresser& c, const std::vector<uint8_t>& in, int flags, int* result = nullptr) {
    uint8_t* out = nullptr;
    uint32_t n = 0;
    int r = c.Compress(in.data(), static_cast<uint32_t>(in.size()), out, n, flags);
    if (result) *result = r;
    std::vector<uint8_t> v(out, out + n);
    delete[] out;
    return v;
}

TEST(CFlate, SyncFlushedStreamRoundTrip) {
    CCompresser c;
    std::vector<uint8_t> abc = {'a', 'b', 'c'};
    std::vector<uint8_t> packed = run(c, abc, ZUB_ALG_ZIP | ZUB_DIR_FORWARD);
    // Two header bytes plus the four-byte flush mark. This must hold before the last four bytes
    // are picked out below.
    ASSERT_GE(packed.size(), 6u);
    EXPECT_EQ(packed[0], 0x78);
    EXPECT_EQ(packed[1], 0x9C);
    // A sync flush ends with an empty stored block, which has these bytes. The stream is not
    // finished, so no checksum follows, and unpacking has to accept that.
    EXPECT_EQ(std::vector<uint8_t>(packed.end() - 4, packed.end()), (std::vector<uint8_t>{0, 0, 0xFF, 0xFF}));
    EXPECT_EQ(run(c, packed, ZUB_ALG_ZIP | ZUB_DIR_BACKWARD), abc);
}

TEST(CFlate, LargeInputsAndEmpty) {
    // A fixed seed gives the same input on every run.
    srand48(11);
    CCompresser c;
    std::vector<uint8_t> big(200000);
    for (auto& b : big) b = static_cast<uint8_t>(lrand48() % 7);  // compressible, many output pieces
    std::vector<uint8_t> packed = run(c, big, 0x401);
    EXPECT_EQ(run(c, packed, 0x402), big);
    EXPECT_TRUE(run(c, {}, 0x401).empty());
}

TEST(CFlate, FinishedStreamInflates) {
    std::string text(5000, 'q');
    // n goes into compress2 as the room available and comes out as the size used, hence the resize
    // afterwards.
    uLongf n = compressBound(text.size());
    std::vector<uint8_t> z(n);
    ASSERT_EQ(compress2(z.data(), &n, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9), Z_OK);
    z.resize(n);
    z.push_back(0x55);  // bytes after the end of the stream yield nothing
    CCompresser c;
    std::vector<uint8_t> out = run(c, z, 0x402);
    EXPECT_EQ(std::string(out.begin(), out.end()), text);
}

TEST(CFlate, DamagedStreamIsReported) {
    CCompresser c;
    std::vector<uint8_t> packed = run(c, std::vector<uint8_t>(100, 'x'), 0x401);
    // The low four bits of the first byte name the method and must be 8 for deflate; here they are
    // 1.
    packed[0] = 0x11;  // not a zlib header
    // Starts at a value other than 0, so the check proves that the call itself reported the
    // failure.
    int result = -1;
    EXPECT_TRUE(run(c, packed, 0x402, &result).empty());
    EXPECT_EQ(result, 0);
}

TEST(CFlate, ExpansionIsBounded) {
    // A long run of zeros packs very small, so it is the unpacked size, 4096 bytes past the limit,
    // that makes the second call fail.
    std::vector<uint8_t> zeros(kZubMaxInflated + 4096, 0);
    CCompresser c;
    std::vector<uint8_t> packed = run(c, zeros, 0x401);
    int result = -1;
    run(c, packed, 0x402, &result);
    EXPECT_EQ(result, 0);
}

TEST(CCompresser, Selectors) {
    CCompresser c;
    int result = -1;
    // A direction without an algorithm, an algorithm without a direction, and the cipher's
    // algorithm number given to the compressor.
    for (int flags : {0x001, 0x002, 0x400, 0x100 | 1}) {
        run(c, {'a'}, flags, &result);
        EXPECT_EQ(result, 0) << flags;
    }
}

TEST(CRijndael, Fips197Vectors) {
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
         "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
         "3925841d02dc09fbdc118597196a0b32"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
         "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases) {
        std::string cipherHex = c.cipher;
        cipherHex.erase(std::remove(cipherHex.begin(), cipherHex.end(), ' '), cipherHex.end());
        std::vector<uint8_t> key = unhex(c.key), plain = unhex(c.plain), expect = unhex(cipherHex);
        CRijndael aes;
        // The key length is given in bits: 16, 24 and 32 bytes become 128, 192 and 256.
        ASSERT_EQ(aes.set_key(key.data(), static_cast<int>(key.size() * 8)), 1);
        uint8_t out[16], back[16];
        aes.encrypt(plain.data(), out);
        EXPECT_EQ(std::vector<uint8_t>(out, out + 16), expect) << c.key;
        aes.decrypt(out, back);
        EXPECT_EQ(std::vector<uint8_t>(back, back + 16), plain);
    }
    EXPECT_STREQ(CRijndael().name(), "rijndael");
}

TEST(CEncrypter, SizeQueries) {
    CEncrypter e;
    uint8_t key[16] = {0};
    // With no destination the call only reports the size needed, (n / 16 + 1) * 16. So 15 gives
    // 16, but 16 gives 32: a whole number of blocks still gets one more.
    struct Case {
        uint32_t n, out;
    } cases[] = {{0, 16}, {1, 16}, {15, 16}, {16, 32}, {17, 32}, {32, 48}};
    for (const Case& c : cases) {
        uint32_t outLen = 0;
        EXPECT_EQ(e.Encrypt(key, 128, nullptr, c.n, nullptr, outLen, 0x101), 1);
        EXPECT_EQ(outLen, c.out) << c.n;
    }
    // An arbitrary mark that shows refused flags leave the length alone.
    uint32_t outLen = 77;
    EXPECT_EQ(e.Encrypt(key, 128, nullptr, 5, nullptr, outLen, 0x001), 0);
    EXPECT_EQ(e.Encrypt(key, 128, nullptr, 5, nullptr, outLen, 0x100), 0);
    EXPECT_EQ(outLen, 77u);
}

TEST(CEncrypter, WholeBlocksLeaveTheExtraBlockUnwritten) {
    CEncrypter e;
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) key[i] = static_cast<uint8_t>(i * 7);
    uint8_t src[16] = {1, 2, 3};
    // Cleared first, so the second half shows whether the call wrote there. The reported length is
    // 32 although only the first 16 bytes are filled.
    uint8_t dst[32] = {0};
    uint32_t outLen = 0;
    e.Encrypt(key, 128, src, 16, dst, outLen, 0x101);
    EXPECT_EQ(outLen, 32u);
    EXPECT_NE(std::vector<uint8_t>(dst, dst + 16), std::vector<uint8_t>(16, 0));
    EXPECT_EQ(std::vector<uint8_t>(dst + 16, dst + 32), std::vector<uint8_t>(16, 0));
}

TEST(CEncrypter, PaddedRoundTripMatchesLibraryEcb) {
    CEncrypter e;
    uint8_t key[16];
    for (int i = 0; i < 16; ++i) key[i] = static_cast<uint8_t>(0xA0 + i);
    uint8_t src[20];
    for (int i = 0; i < 20; ++i) src[i] = static_cast<uint8_t>(i + 1);
    uint8_t enc[32] = {0}, dec[32] = {0};
    uint32_t outLen = 0;
    e.Encrypt(key, 128, src, 20, enc, outLen, 0x101);
    ASSERT_EQ(outLen, 32u);
    e.Encrypt(key, 128, enc, 32, dec, outLen, 0x102);
    std::vector<uint8_t> expect(src, src + 20);
    expect.resize(32, 0);
    EXPECT_EQ(std::vector<uint8_t>(dec, dec + 32), expect);

    // The same bytes through the library's ECB with no padding: zero padding is ours.
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, key, nullptr);
    // Without padding, 32 bytes are exactly two blocks and the update call returns them all, so no
    // final call is needed.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    uint8_t ref[32];
    int got = 0;
    EVP_EncryptUpdate(ctx, ref, &got, expect.data(), 32);
    EVP_CIPHER_CTX_free(ctx);
    EXPECT_EQ(std::vector<uint8_t>(ref, ref + 32), std::vector<uint8_t>(enc, enc + 32));
}

}  // namespace
