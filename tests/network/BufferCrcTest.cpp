// Tests of the byte buffer and CRC-32.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/network/CBuffer.h"
#include "game/network/CCRC_32.h"

namespace {

// Checks the byte buffer's growth, positioned writes, reads from the front and search, then the
// CRC-32 against fixed values and against its own running form. Tests build their own objects, so
// no buffer or CRC state passes between them. This helper copies the held bytes by length instead
// of stopping at a zero, so contents with zero bytes inside can be compared.
std::string contents(const CBuffer& b) {
    return std::string(reinterpret_cast<char*>(b.GetBuffer()), b.GetBufferLen());
}

TEST(CBuffer, NewAndClear) {
    CBuffer b;
    EXPECT_EQ(b.GetBufferLen(), 0u);
    EXPECT_EQ(b.GetMemSize(), 0u);
    EXPECT_EQ(b.ClearBuffer(), 1024u);
    EXPECT_EQ(b.GetMemSize(), 1024u);

    CBuffer big;
    std::string data(3000, 'x');
    big.Write(data.data(), 3000);
    EXPECT_EQ(big.GetMemSize(), 3072u);
    big.ReAllocateBuffer(4096);
    big.ClearBuffer();
    EXPECT_EQ(big.GetBufferLen(), 0u);
    EXPECT_EQ(big.GetMemSize(), 4096u);
}

TEST(CBuffer, GrowsInWholeKilobytes) {
    // Capacity is the written size rounded up to a multiple of 1024: 1024 bytes still fit one
    // step, while 1025 need 2048.
    struct Case {
        uint32_t write;
        uint32_t capacity;
    } cases[] = {{1, 1024}, {1024, 1024}, {1025, 2048}, {2048, 2048}, {2049, 3072}};
    for (const Case& c : cases) {
        CBuffer b;
        std::string data(c.write, 'a');
        EXPECT_EQ(b.Write(data.data(), c.write), c.write);
        EXPECT_EQ(b.GetMemSize(), c.capacity) << c.write;
    }
    CBuffer b;
    std::string data(1025, 'a');
    b.Write(data.data(), 1025);
    // 1025 bytes sit in 2048 of capacity, so one more byte must fit without moving the storage.
    uint8_t* storage = b.GetBuffer();
    b.WriteInt8('z');
    EXPECT_EQ(b.GetBuffer(), storage);
    EXPECT_EQ(b.GetMemSize(), 2048u);
}

TEST(CBuffer, BigEndianWritesAndOverwrites) {
    CBuffer b;
    b.WriteBeInt32(0x01020304);
    b.WriteBeInt16(0x0102);
    EXPECT_EQ(contents(b), std::string("\x01\x02\x03\x04\x01\x02", 6));
    // Position 2 replaces bytes 2 to 5, the last four of six, so the length stays 6.
    EXPECT_EQ(b.WriteBeInt32(0xA0B0C0D0, 2), 4u);
    EXPECT_EQ(contents(b), std::string("\x01\x02\xA0\xB0\xC0\xD0", 6));
    EXPECT_EQ(b.WriteBeInt32(1, 3), 0u);  // would pass the end
    EXPECT_EQ(b.WriteInt8(9, 6), 0u);
    EXPECT_EQ(b.WriteInt8(9, 5), 1u);
    EXPECT_EQ(b.GetBufferLen(), 6u);
}

TEST(CBuffer, ReadAndDeleteConsumeFromTheFront) {
    CBuffer b;
    b.Write("0123456789", 10);
    char dst[2000] = {0};
    EXPECT_EQ(b.Read(dst, 2000), 0u);  // more than the capacity: nothing happens
    EXPECT_EQ(b.GetBufferLen(), 10u);
    EXPECT_EQ(b.Delete(2000), 0u);
    EXPECT_EQ(b.Read(dst, 3), 3u);
    EXPECT_EQ(std::string(dst, 3), "012");
    EXPECT_EQ(contents(b), "3456789");
    EXPECT_EQ(b.Delete(2), 2u);
    EXPECT_EQ(contents(b), "56789");
    // 100 is above the 5 bytes left but within the capacity, so the read is cut short rather than
    // refused.
    EXPECT_EQ(b.Read(dst, 100), 5u);
    EXPECT_EQ(b.GetBufferLen(), 0u);
    EXPECT_EQ(b.Read(dst, 1), 0u);
}

TEST(CBuffer, InsertCopyScan) {
    CBuffer b;
    b.Write("abc", 3);
    b.Insert("\x00\x00\x00\x07", 4);
    // The literal is split because a hex escape takes every hex digit after it: "\x07abc" would be
    // read as one oversized character.
    EXPECT_EQ(contents(b), std::string("\x00\x00\x00\x07"
                                       "abc",
                                       7));

    CBuffer c;
    c.Write("zz", 2);
    c.Copy(b);
    EXPECT_EQ(contents(c), contents(b));

    CBuffer s;
    s.Write("hello world", 11);
    // A match gives the position just past it: "wor" starts at 6 and is 3 long, hence 9. No match
    // gives 0, and a start beyond the length gives -1.
    EXPECT_EQ(s.Scan("wor", 0), 9);
    EXPECT_EQ(s.Scan("xyz", 0), 0);
    EXPECT_EQ(s.Scan("lo", 4), 0);
    EXPECT_EQ(s.Scan("o", 11), 0);
    EXPECT_EQ(s.Scan("o", 12), -1);
    CBuffer z;
    z.Write("ab\0cd", 5);
    EXPECT_EQ(z.Scan("cd", 0), 0);  // the search stops at a zero byte
}

TEST(CCRC_32, StandardValues) {
    CCRC_32 crc;
    EXPECT_EQ(crc.CalcCRC("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(crc.CalcCRC("abc", 3), 0x352441C2u);
    EXPECT_EQ(crc.CalcCRC("abc", 0), 0u);
    EXPECT_EQ(crc.CalcCRC(nullptr, 5), 0u);
    EXPECT_EQ(CCRC_32::Reflect(0x1, 8), 0x80u);
    EXPECT_EQ(CCRC_32::Reflect(0x04C11DB7u, 32), 0xEDB88320u);
}

TEST(CCRC_32, TableRunMatchesWholeValue) {
    srand48(7);
    CCRC_32 crc;
    for (int round = 0; round < 20; ++round) {
        uint8_t data[300];
        uint32_t n = static_cast<uint32_t>(lrand48() % 300) + 1;
        for (uint32_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(lrand48());
        uint32_t running = 0xFFFFFFFFu;
        crc.Calculate(data, n, running);
        // The running value starts as all ones and is left uncomplemented, so it must be inverted
        // to equal CalcCRC's result.
        EXPECT_EQ(~running, crc.CalcCRC(data, n));
    }
}

}  // namespace
