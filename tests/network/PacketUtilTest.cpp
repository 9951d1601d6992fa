// Tests of the packet library helpers: request records, hex text, random digits, unique ids and MD5.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstring>
#include <string>

#include "game/network/CEncrypter.h"
#include "game/network/MCCipherKey.h"
#include "game/network/ZubMD5.h"
#include "game/network/ZubRequest.h"
#include "game/network/ZubUtil.h"

namespace {

// Checks the helpers against published values, the crypto library and the C library's generator.
// This one shows the order MD5 needs: Init, Update, Final, then the digest is read from the
// context; a null init means the standard starting state. Tests that depend on time install a
// fixed clock with ZubSetClock and pass nullptr at the end, so that the next test does not inherit
// it.
std::string md5Hex(const std::string& text, const uint32_t* init = nullptr) {
    MD5_CTX ctx;
    ZubMD5Init(&ctx, init);
    ZubMD5Update(&ctx, text.data(), static_cast<uint32_t>(text.size()));
    ZubMD5Final(&ctx);
    std::string hex;
    ZubConvertHexToStr(ctx.digest, 16, hex);
    return hex;
}

TEST(ZubMD5, Rfc1321Vectors) {
    struct Case {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) EXPECT_EQ(md5Hex(c.text), c.digest) << c.text;
}

TEST(ZubMD5, PiecewiseUpdatesMatchTheLibrary) {
    srand48(3);
    std::string data(1000, '\0');
    for (char& ch : data) ch = static_cast<char>(lrand48());
    MD5_CTX ctx;
    ZubMD5Init(&ctx, nullptr);
    for (size_t pos = 0; pos < data.size();) {
        // Pieces of 0 to 129 bytes, so updates can be empty, stop inside a 64-byte block or run
        // across several. The min keeps the last piece within the data.
        size_t n = std::min<size_t>(static_cast<size_t>(lrand48() % 130), data.size() - pos);
        ZubMD5Update(&ctx, data.data() + pos, static_cast<uint32_t>(n));
        pos += n;
    }
    ZubMD5Final(&ctx);
    uint8_t ref[16];
    unsigned int refLen = 0;
    EVP_Digest(data.data(), data.size(), ref, &refLen, EVP_md5(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(ctx.digest), 16),
              std::string(reinterpret_cast<char*>(ref), 16));
}

TEST(ZubMD5, InitialState) {
    // MD5's usual starting words, so passing them must equal passing null. Any other state gives a
    // different but repeatable digest.
    const uint32_t standard[4] = {0x67452301u, 0xEFCDAB89u, 0x98BADCFEu, 0x10325476u};
    const uint32_t other[4] = {1, 2, 3, 4};
    EXPECT_EQ(md5Hex("abc", standard), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_NE(md5Hex("abc", other), md5Hex("abc"));
    EXPECT_EQ(md5Hex("abc", other), md5Hex("abc", other));

    CEncrypter e;
    char dst[40] = {0};
    int len = 10;
    // len is the number of hex digits wanted and the result is the number given: 10 cuts the
    // digest short, while 64 is more than exists and yields 32.
    EXPECT_EQ(e.EncodePassword(nullptr, "abc", 3, dst, len), 10);
    EXPECT_EQ(std::string(dst), "900150983c");
    len = 64;
    EXPECT_EQ(e.EncodePassword(nullptr, "abc", 3, dst, len), 32);
}

TEST(ZubUtil, HexText) {
    std::string text = "x";
    ZubConvertHexToStr("\x00\x0F\xA0", 3, text);
    // The digits are appended to what the string already holds, in lower case and with leading
    // zeros kept.
    EXPECT_EQ(text, "x000fa0");
}

std::time_t fixedClock() {
    return 1700000000;
}
std::time_t laterClock() {
    return 1700000001;
}

TEST(ZubUtil, RandomDigitsDependOnTheSecondOnly) {
    ZubSetClock(fixedClock);
    // One place more than the 32 digits, left at zero so that the text is terminated.
    char a[33] = {0}, b[33] = {0};
    ASSERT_EQ(ZubCreateRandomBytes(a, 32), 1);
    ASSERT_EQ(ZubCreateRandomBytes(b, 32), 1);
    EXPECT_STREQ(a, b);
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(a[i] >= '0' && a[i] <= '9');

    // The digits are those of srand48(seconds) and lrand48, without touching that generator.
    srand48(99);
    // The first number after seed 99. Seeding again and calling the helper must leave this as the
    // next number, or the helper has disturbed the shared generator.
    long before = lrand48();
    srand48(1700000000);
    std::string expect;
    for (int i = 0; i < 32; ++i) expect += static_cast<char>('0' + lrand48() % 10);
    EXPECT_EQ(std::string(a), expect);
    srand48(99);
    ZubCreateRandomBytes(a, 5);
    EXPECT_EQ(lrand48(), before);

    EXPECT_EQ(ZubCreateRandomBytes(a, 33), 0);
    long value = -1;
    EXPECT_EQ(ZubCreateRandomNumbers(value, 9), 0);
    EXPECT_EQ(ZubCreateRandomNumbers(value, 8), 1);
    // In the same second the digits start from the same place, so the number is made of the first
    // eight of them.
    EXPECT_EQ(value, std::stol(expect.substr(0, 8)));

    ZubSetClock(laterClock);
    ZubCreateRandomBytes(b, 32);
    EXPECT_STRNE(a, b);
    ZubSetClock(nullptr);
}

TEST(ZubUtil, UniqueIdShape) {
    ZubSetClock(fixedClock);
    char id[40];
    std::memset(id, 0, sizeof(id));
    id[31] = '\0';
    // A mark just past the 31 characters and their terminator, to catch a write that goes too far.
    id[32] = 'Z';
    ASSERT_EQ(ZubCreateUniqueID(id), 1);
    EXPECT_EQ(std::strlen(id), 31u);
    EXPECT_EQ(id[32], 'Z');  // nothing written past 31 characters
    for (int i = 0; i < 31; ++i) {
        EXPECT_TRUE(id[i] >= '0' && id[i] <= '9');
        // The id is the hex text of ASCII digits, whose codes run from 0x30 to 0x39. Every even
        // position therefore holds a 3, including the last one, index 30, whose partner is cut
        // off.
        if (i % 2 == 0) {
            EXPECT_EQ(id[i], '3') << i;
        }
    }
    char again[40] = {0};
    ZubCreateUniqueID(again);
    EXPECT_STREQ(id, again);
    ZubSetClock(nullptr);
}

TEST(ZubRequest, ClearAndCopy) {
    ZubClearRequest(nullptr);
    REQUEST r{};
    r.nKind = 2;
    r.nRequestID = 10;
    r.nDataLen = 3;
    r.pData = new char[3]{'a', 'b', 'c'};
    REQUEST copy{};
    ZubCopyRequest(&copy, &r);
    EXPECT_EQ(copy.nKind, 2);
    EXPECT_EQ(copy.nRequestID, 10);
    // The copy has its own bytes, so each request can be cleared without harming the other.
    ASSERT_NE(copy.pData, r.pData);
    EXPECT_EQ(std::string(copy.pData, 3), "abc");
    ZubClearRequest(&r);
    EXPECT_EQ(r.pData, nullptr);
    ZubClearRequest(&copy);

    REQUEST empty{};
    // Only a non-null address is needed here. It was not allocated, so this request must not be
    // passed to ZubClearRequest.
    empty.pData = reinterpret_cast<char*>(&copy);  // a length of 0 copies no bytes
    REQUEST emptyCopy{};
    ZubCopyRequest(&emptyCopy, &empty);
    EXPECT_EQ(emptyCopy.pData, nullptr);
    EXPECT_EQ(sizeof(_tagCONTEXT_HEAD), 24u);
}

}  // namespace

namespace {

TEST(MCCipherKey, ReadsThirtyTwoHexDigitsOnly) {
    uint8_t key[16] = {0};
    // The failing values are empty, two digits short, two digits long, and of the right length but
    // with letters that are not hex. The good one mixes upper-case digits in and decodes to bytes
    // 0 to 15.
    struct Case {
        const char* value;
        bool ok;
    } cases[] = {{"", false},  // missing
                 {"000102030405060708090A0B0C0D0E0F", true},
                 {"000102030405060708090a0b0c0d0e", false},
                 {"000102030405060708090a0b0c0d0e0f00", false},
                 {"zz0102030405060708090a0b0c0d0e0f", false}};
    for (const Case& c : cases) {
        // Filled with a known byte before each case, so a refused value can be seen to leave the
        // key as it was.
        std::memset(key, 0xEE, sizeof(key));
        EXPECT_EQ(MCParseCipherKey(c.value, key), c.ok) << c.value;
        if (c.ok) {
            for (int i = 0; i < 16; ++i) EXPECT_EQ(key[i], i);
        } else {
            EXPECT_EQ(key[0], 0xEE);  // untouched
        }
    }
}

}  // namespace
