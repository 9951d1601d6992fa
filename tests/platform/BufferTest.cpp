// Tests of the payload buffer: front reads of whole, short and malformed payloads.
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "game/platform/CBufferMy.h"

namespace {

// Writes known byte runs into the buffer and checks what front reads return, what they leave
// behind and how they fill the target when too little is stored. The runs count up from 1, so a
// byte's value tells its position, wrapping after 255. A read takes at most what is stored,
// returns that number and sets the rest of the target to zero. Strings carry a four-byte length in
// front, and that length may disagree with the bytes that follow.
std::vector<uint8_t> sequence(int n) {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>(i + 1);
    return bytes;
}

TEST(CBufferMy, WriteThenReadFromTheFront) {
    CBufferMy buffer;
    EXPECT_EQ(buffer.GetCapacity(), 0u);
    const auto bytes = sequence(100);
    EXPECT_EQ(buffer.Write(bytes.data(), 100), 100u);
    // Nothing is allocated before the first write; 100 bytes then bring 1024.
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
    EXPECT_EQ(buffer.GetBufferLen(), 100u);
    uint8_t head[40];
    EXPECT_EQ(buffer.Read(head, 40), 40u);
    EXPECT_EQ(head[39], 40);
    EXPECT_EQ(buffer.GetBufferLen(), 60u);
    // Byte 41 is now at the front, and reading did not shrink the capacity.
    EXPECT_EQ(buffer.GetBuffer()[0], 41);
    EXPECT_EQ(buffer.GetCapacity(), 1024u);
}

TEST(CBufferMy, ShortPayloadLeavesTheRecordTailZeroAndTakesOnlyWhatArrived) {
    struct Record {
        int32_t a;
        int32_t b;
        char name[2000];
    };
    CBufferMy buffer;
    const auto bytes = sequence(1500);
    buffer.Write(bytes.data(), 1500);
    Record record;
    // The nonzero fill proves that the zeros found later were written by Read().
    std::memset(&record, 0x55, sizeof(record));
    EXPECT_EQ(buffer.Read(&record, sizeof(record)), 1500u);
    EXPECT_EQ(record.a, 0x04030201);
    // Eight of the 1500 bytes go to a and b, so the name gets 1492 and its last one is at 1491.
    // Its value is 1500 modulo 256, which is 220.
    EXPECT_EQ(static_cast<uint8_t>(record.name[1491]), static_cast<uint8_t>(1500 & 0xFF));
    for (std::size_t i = 1492; i < sizeof(record.name); ++i) ASSERT_EQ(record.name[i], 0) << i;
    EXPECT_EQ(buffer.GetBufferLen(), 0u);
    int32_t after = 7;
    EXPECT_EQ(buffer.Read(&after, sizeof(after)), 0u);
    EXPECT_EQ(after, 0);
}

TEST(CBufferMy, ReadLargerThanTheCapacityStaysAligned) {
    CBufferMy buffer;
    const auto bytes = sequence(100);
    buffer.Write(bytes.data(), 100);
    // 2000 is more than the 1024 allocated as well as the 100 stored, so neither may be overrun.
    std::vector<uint8_t> big(2000, 0xAA);
    EXPECT_EQ(buffer.Read(big.data(), 2000), 100u);
    EXPECT_EQ(big[99], 100);
    EXPECT_EQ(big[100], 0);
    EXPECT_EQ(big[1999], 0);
    EXPECT_EQ(buffer.GetBufferLen(), 0u);
}

struct StringCase {
    const char* what;
    std::vector<uint8_t> payload;
    int32_t length;
    std::vector<uint8_t> left;
};

TEST(CBufferMy, ReadStringSkipsAtMostWhatIsStored) {
    // The announced length is returned as it stands, even when it is false: 00 10 00 00 gives 4096
    // with two bytes stored. A length that is too long or negative uses up everything left. The
    // cut prefix {2, 0} is filled with zeros and reads as 2.
    const StringCase cases[] = {
        {"three of four", {3, 0, 0, 0, 'a', 'b', 'c', 'd'}, 3, {'d'}},
        {"longer than stored", {9, 0, 0, 0, 'a', 'b'}, 9, {}},
        {"longer than the capacity", {0x00, 0x10, 0, 0, 'a', 'b'}, 4096, {}},
        {"negative", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}, -1, {}},
        {"cut length", {2, 0}, 2, {}},
        {"empty text", {0, 0, 0, 0, 'z'}, 0, {'z'}},
    };
    for (const StringCase& c : cases) {
        CBufferMy buffer;
        buffer.Write(c.payload.data(), static_cast<uint32_t>(c.payload.size()));
        EXPECT_EQ(buffer.ReadString(), c.length) << c.what;
        const std::vector<uint8_t> left(buffer.GetBuffer(), buffer.GetBuffer() + buffer.GetBufferLen());
        EXPECT_EQ(left, c.left) << c.what;
    }
}

TEST(CBufferMy, EmptyBufferReadsZeros) {
    CBufferMy buffer;
    int64_t value = -1;
    EXPECT_EQ(buffer.ReadNoCheck(&value, sizeof(value)), 0u);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(buffer.ReadString(), 0);
    EXPECT_EQ(buffer.Write(nullptr, 4), 0u);
}

}  // namespace
