// Tests of the older packet format: algorithm blocks, pieces and request records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/network/CPackager.h"

namespace {

// Takes records through the old format and back: Package with mode 1 packs a buffer in place and
// mode 2 undoes it, ZubComposePacket cuts the result into pieces, and ZubConstructRequest reverses
// the whole chain. Both directions must use the same key, algorithm choices and piece limit. The
// tests also check that refused input returns 0.
const uint8_t kKey[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

std::string text(const CBuffer& b) {
    return std::string(reinterpret_cast<char*>(b.GetBuffer()), b.GetBufferLen());
}

TEST(CPackager, RoundTripsForEveryAlgorithmChoice) {
    struct Case {
        int encrypt, compress;
    } cases[] = {{256, 1024}, {0, 1024}, {256, 0}, {0, 0}};
    std::string data = "a record of the older format, long enough to compress: aaaaaaaaaaaaaaaaaaaaaaaa";
    for (const Case& c : cases) {
        CPackager p(kKey, 128, c.encrypt, c.compress);
        CBuffer b;
        b.Write(data.data(), static_cast<uint32_t>(data.size()));
        ASSERT_EQ(p.Package(b, 1), 1);
        int outer = 0;
        // The packed buffer begins with the encryption choice as an int. It is copied out because
        // the buffer need not be aligned for one.
        std::memcpy(&outer, b.GetBuffer(), 4);
        EXPECT_EQ(outer, c.encrypt);
        ASSERT_EQ(p.Package(b, 2), 1) << c.encrypt << " " << c.compress;
        EXPECT_EQ(text(b), data);
    }
}

TEST(CPackager, MismatchedLengthsFailAndLeaveTheBuffer) {
    CPackager p(kKey, 128, 0, 0);
    CBuffer b;
    b.Write("abc", 3);
    ASSERT_EQ(p.Package(b, 1), 1);
    b.WriteInt8(0x7F, 16);  // outer length no longer matches
    // Taken after the extra bytes are added, to show that a failed unpack changes nothing.
    std::string before = text(b);
    EXPECT_EQ(p.Package(b, 2), 0);
    EXPECT_EQ(text(b), before);
    CBuffer shortBuffer;
    shortBuffer.Write("xy", 2);
    EXPECT_EQ(p.Package(shortBuffer, 2), 0);
    EXPECT_EQ(p.Package(shortBuffer, 3), 0);
    EXPECT_EQ(p.EncryptFile("any"), 1);
}

TEST(ZubPacket, ComposeAndDecompose) {
    CBuffer src, pieces, back;
    std::string data(25, 'k');
    src.Write(data.data(), 25);
    // Pieces of 10, 10 and 5 bytes, each with four more bytes of its own, make 37 in total.
    EXPECT_EQ(ZubComposePacket(src, pieces, 10), 3);
    EXPECT_EQ(pieces.GetBufferLen(), 25u + 3 * 4);
    EXPECT_EQ(ZubDecomposePacket(pieces, back, 10), 1);
    EXPECT_EQ(text(back), data);
    CBuffer refused;
    EXPECT_EQ(ZubDecomposePacket(pieces, refused, 9), 0);  // a piece longer than allowed
    CBuffer cut;
    cut.Write(pieces.GetBuffer(), pieces.GetBufferLen() - 1);
    EXPECT_EQ(ZubDecomposePacket(cut, refused, 10), 0);
    // Neither refusal left partial output, even though the cut input still held two whole pieces
    // before the damaged one.
    EXPECT_EQ(refused.GetBufferLen(), 0u);
}

TEST(ZubPacket, ConstructRequest) {
    // Eight ints come before the body: index 0 is the kind, index 2 the request id and index 7 the
    // length of the body.
    int words[8] = {2, 0, 10, 0, 0, 0, 0, 4};
    CBuffer record;
    record.Write(words, sizeof(words));
    record.Write("body", 4);
    CPackager p(kKey, 128, 256, 1024);
    // The order matters: the record is packed first, then cut into pieces, and the context head
    // goes in front unpacked.
    ASSERT_EQ(p.Package(record, 1), 1);
    CBuffer pieces;
    ZubComposePacket(record, pieces, 16);
    _tagCONTEXT_HEAD headIn = {0, 5, {0, 0, 0, 0}};
    std::string packet(reinterpret_cast<char*>(&headIn), sizeof(headIn));
    packet += text(pieces);

    _tagCONTEXT_HEAD head;
    REQUEST r;
    ASSERT_EQ(ZubConstructRequest(packet.data(), static_cast<int>(packet.size()), head, r, kKey, 128, 256,
                                  1024, 16),
              1);
    EXPECT_EQ(head.nSessionID, 5);
    EXPECT_EQ(r.nKind, 2);
    EXPECT_EQ(r.nRequestID, 10);
    ASSERT_EQ(r.nDataLen, 4);
    EXPECT_EQ(std::string(r.pData, 4), "body");
    ZubClearRequest(&r);

    // A data length past the record, or negative, is refused.
    for (int bad : {-1, 5}) {
        // Four body bytes follow, so 5 is one too many.
        words[7] = bad;
        CBuffer rec2, pieces2;
        rec2.Write(words, sizeof(words));
        rec2.Write("body", 4);
        p.Package(rec2, 1);
        ZubComposePacket(rec2, pieces2, 16);
        std::string pk(reinterpret_cast<char*>(&headIn), sizeof(headIn));
        pk += text(pieces2);
        EXPECT_EQ(
            ZubConstructRequest(pk.data(), static_cast<int>(pk.size()), head, r, kKey, 128, 256, 1024, 16),
            0);
    }
    // Ten bytes cannot even hold the context head.
    EXPECT_EQ(ZubConstructRequest(packet.data(), 10, head, r, kKey, 128, 256, 1024, 16), 0);
}

}  // namespace
