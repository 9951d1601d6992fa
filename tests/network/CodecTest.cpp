// Tests of the frame codec against frames made and checked by the independent Python peer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "game/network/CCRC_32.h"
#include "game/network/protobuf_codec.h"
#include "tests/network/PeerProcess.h"

namespace {

using qz::mobile_proxy::protobuf_codec;
using qz::mobile_proxy::protobuf_codec_delegate;

// Drives one protobuf_codec in both directions: bytes fed to decode come out as delivered
// messages, and encode calls come out as frames. A Recorder is the codec's delegate and keeps both
// kinds of result for the tests to inspect. The peer process and its key file are shared by the
// whole suite, while the recorder and codec are new for each test. Both sides get the same key,
// without which neither could read the other's frames. Results pile up in the recorder, so tests
// that loop clear it between cases.
const char* kKeyHex = "000102030405060708090a0b0c0d0e0f";

// hasPayload keeps apart two messages whose text is equally empty: one that came with no payload
// at all and one that came with a payload of zero bytes.
struct Delivered {
    int msgType, requestId, sessionId;
    bool echo;
    bool hasPayload;
    std::string payload;
};

class Recorder : public protobuf_codec_delegate {
public:
    // The recorder owns the payload it is handed, so it copies the bytes out before deleting the
    // buffer. Null is a legal payload here and means the message had none.
    void onProtobufDecodeSuccess(int msgType, CBuffer* payload, int requestId, int sessionId,
                                 bool echo) override {
        Delivered d{msgType, requestId, sessionId, echo, payload != nullptr, ""};
        if (payload) d.payload.assign(reinterpret_cast<char*>(payload->GetBuffer()), payload->GetBufferLen());
        delete payload;
        got.push_back(d);
    }
    void onProtobufEncodeSuccess(CBuffer* frame) override {
        // The copy goes by length, so zero bytes inside the binary frame survive. It must come
        // before the delete, which ends the buffer's life.
        frames.emplace_back(reinterpret_cast<char*>(frame->GetBuffer()), frame->GetBufferLen());
        delete frame;
    }
    std::vector<Delivered> got;
    std::vector<std::string> frames;
};

class Codec : public ::testing::Test {
protected:
    // Runs once before the first test, so one peer process serves them all. The key file comes
    // first because the peer is started with its path.
    static void SetUpTestSuite() {
        config_ = new nettest::KeyConfig(kKeyHex);
        peer_ = new nettest::PeerProcess(config_->path());
    }
    static void TearDownTestSuite() {
        // Reverse order of creation, so the key configuration outlives the process that was given
        // its path.
        delete peer_;
        delete config_;
    }
    void SetUp() override {
        // A fatal failure here makes the framework skip the test body, so codec_ is not used while
        // it is still null.
        ASSERT_GT(peer_->port(), 0) << "the Python peer did not start";
        std::vector<unsigned char> key = nettest::fromHex(kKeyHex);
        codec_.reset(new protobuf_codec(&rec_, key.data()));
    }
    // A frame as the peer makes it.
    static std::string peerFrame(const std::string& args) {
        std::string line = peer_->command("encode " + args);
        // A non-fatal check, since the fatal kind cannot be used in a function that returns a
        // value. The prefix is nine characters long, so the hex digits start at index 9; a shorter
        // reply gives an empty frame instead of an exception from substr.
        EXPECT_EQ(line.rfind("OK FRAME ", 0), 0u) << line;
        std::vector<unsigned char> b = nettest::fromHex(line.size() > 9 ? line.substr(9) : "");
        return std::string(b.begin(), b.end());
    }
    // Messages completed by these bytes reach rec_ before this returns. The tests expect 0 while
    // the stream is usable and -1 once a length makes it unreadable.
    int feed(const std::string& bytes) {
        return codec_->decode(bytes.data(), static_cast<int>(bytes.size()));
    }

    static nettest::KeyConfig* config_;
    static nettest::PeerProcess* peer_;
    // Declared before codec_ and therefore destroyed after it, so the codec's delegate pointer
    // stays valid for the codec's whole life.
    Recorder rec_;
    std::unique_ptr<protobuf_codec> codec_;
};

nettest::KeyConfig* Codec::config_ = nullptr;
nettest::PeerProcess* Codec::peer_ = nullptr;

// Golden frames: the peer's bytes for fixed payloads decode to the same payloads.
TEST_F(Codec, PeerFramesDecodeToTheirPayloads) {
    // The first three numbers in args are the type, request and session expected back. The last
    // item is the payload in hex, where - stands for none and = for an empty one. The first
    // payload begins with a zero byte, so its string needs an explicit length.
    struct Case {
        const char* args;
        int msgType, request, session;
        bool hasPayload;
        std::string payload;
    } cases[] = {
        {"2 10 5 0 00010203040506070809", 2, 10, 5, true, std::string("\0\1\2\3\4\5\6\7\x8\x9", 10)},
        {"3 500190 0 0 -", 3, 500190, 0, false, ""},
        {"3 7 0 1 =", 3, 7, 0, true, ""},
        {"2 -1 2 0 616263", 2, -1, 2, true, "abc"},
    };
    for (const Case& c : cases) {
        rec_.got.clear();
        EXPECT_EQ(feed(peerFrame(c.args)), 0);
        ASSERT_EQ(rec_.got.size(), 1u) << c.args;
        EXPECT_EQ(rec_.got[0].msgType, c.msgType);
        EXPECT_EQ(rec_.got[0].requestId, c.request);
        EXPECT_EQ(rec_.got[0].sessionId, c.session);
        EXPECT_EQ(rec_.got[0].hasPayload, c.hasPayload);
        EXPECT_EQ(rec_.got[0].payload, c.payload);
    }
    // Whole frames leave nothing behind in the codec's input buffer.
    EXPECT_EQ(codec_->buffered(), 0u);
}

// Our frames are accepted by the peer, which reads them with its own code.
TEST_F(Codec, OurFramesAreAcceptedByThePeer) {
    std::string big(4000, 'x');
    // Fills the block with a repeating pattern that starts 0, 31, 62 and includes zero bytes, so a
    // text-based copy would be caught.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 % 251);
    // In the expected reply the third number follows echo, the fifth is the request id and the
    // last item is the payload in hex, or - when none was given.
    struct Case {
        const char* data;
        int len;
        bool echo;
        std::string expect;
    } cases[] = {
        {"0123456789", 10, true, "OK REQ 1 1 1 1 240010 30313233343536373839"},
        {nullptr, 0, false, "OK REQ 1 1 0 1 240010 -"},
        {"0123456789abcdef", 16, true, "OK REQ 1 1 1 1 240010 30313233343536373839616263646566"},
        {big.data(), 4000, false, "OK REQ 1 1 0 1 240010 " + nettest::toHex(big.data(), big.size())},
    };
    for (const Case& c : cases) {
        rec_.frames.clear();
        ASSERT_TRUE(codec_->encode(1, 240010, c.data, c.len, 1, 1, c.echo));
        ASSERT_EQ(rec_.frames.size(), 1u);
        const std::string& f = rec_.frames[0];
        EXPECT_EQ(peer_->command("decode " + nettest::toHex(f.data(), f.size())), c.expect);
    }
}

TEST_F(Codec, FrameLayout) {
    ASSERT_TRUE(codec_->encode(1, 77, "0123456789", 10, 1, 3, true));
    std::string f = rec_.frames.at(0);
    const uint8_t* p = reinterpret_cast<const uint8_t*>(f.data());
    // Big-endian, and it counts the whole frame, including these four bytes. The cast on the first
    // byte keeps the shift by 24 out of the sign bit of an int.
    uint32_t len = (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    EXPECT_EQ(len, f.size());
    uint32_t crc = (uint32_t(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
    std::string zeroed = f;
    // The checksum is taken with its own four bytes set to zero, so they are cleared in a copy
    // before recomputing it.
    std::memset(&zeroed[4], 0, 4);
    EXPECT_EQ(CCRC_32().CalcCRC(zeroed.data(), static_cast<uint32_t>(zeroed.size())), crc);
    // Fields 1 to 10 in order: keys 08 10 18 20 28 30 38 40 48 52.
    std::vector<uint8_t> keys;
    // Walks the fields after the 8-byte head. The low three bits of a key are the wire type and
    // the rest is the field number: 0x52 is field 10 with type 2, a length followed by bytes.
    for (size_t i = 8; i < f.size();) {
        uint8_t key = p[i++];
        keys.push_back(key);
        if ((key & 7) == 0) {
            // A varint goes on while the top bit is set, so this stops just past its last byte.
            while (p[i++] & 0x80) {
            }
        } else {
            size_t n = p[i++];  // the payload here is shorter than 128 bytes
            i += n;
            // Encryption works in 16-byte blocks, so even a short payload fills at least one.
            EXPECT_EQ(n % 16, 0u);
            EXPECT_GE(n, 16u);
        }
    }
    EXPECT_EQ(keys, (std::vector<uint8_t>{0x08, 0x10, 0x18, 0x20, 0x28, 0x30, 0x38, 0x40, 0x48, 0x52}));
    // Varints hold seven bits per byte, lowest first: 80 02 is 0 + 2 * 128 = 256, and 80 08 is 8 *
    // 128 = 1024. The search starts at 8 to skip the head.
    EXPECT_NE(f.find("\x30\x80\x02", 8), std::string::npos);          // encrypt = 256
    EXPECT_NE(f.find("\x40\x80\x08\x48\x0a", 8), std::string::npos);  // compress = 1024, origin 10

    rec_.frames.clear();
    ASSERT_TRUE(codec_->encode(1, 77, nullptr, 0, 1, 3, false));
    // With no payload the transform fields are left out too. The five values are all below 128, so
    // each field takes one key byte and one value byte.
    EXPECT_EQ(rec_.frames.at(0).size(), 8u + 10u);  // fields 1 to 5 only
}

TEST_F(Codec, PiecesAndJoinedFrames) {
    std::string a = peerFrame("3 1 0 0 6161"), b = peerFrame("3 2 0 0 6262");
    std::string ab = a + b;
    EXPECT_EQ(feed(ab), 0);
    ASSERT_EQ(rec_.got.size(), 2u);
    EXPECT_EQ(rec_.got[0].requestId, 1);
    EXPECT_EQ(rec_.got[1].requestId, 2);

    rec_.got.clear();
    size_t third = a.size() / 3;
    feed(a.substr(0, 2));  // not even a length yet
    feed(a.substr(2, third));
    EXPECT_TRUE(rec_.got.empty());
    // Everything but the last byte of a: 2 + third + (size - 3 - third) = size - 1. The next feed
    // completes a and starts b within one call.
    feed(a.substr(2 + third, a.size() - 3 - third));
    EXPECT_TRUE(rec_.got.empty());
    feed(a.substr(a.size() - 1) + b.substr(0, 5));
    ASSERT_EQ(rec_.got.size(), 1u);
    EXPECT_EQ(rec_.got[0].payload, "aa");
    feed(b.substr(5));
    EXPECT_EQ(rec_.got.size(), 2u);
}

TEST_F(Codec, DamagedAndRefusedMessagesAreDropped) {
    std::string good = peerFrame("3 9 0 0 676f6f64");
    std::string flipped = peerFrame("3 8 0 0 626164");
    flipped[flipped.size() - 3] ^= 0x10;
    // Each bad frame still has a true length, so the codec can find where the next one starts.
    // That is why feeding it together with a good frame returns 0 and delivers only "good".
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"flipped bit", flipped},
        {"bad crc", peerFrame("3 8 0 0 626164 badcrc")},
        {"encrypt 0", peerFrame("3 8 0 0 626164 encrypt=0")},
        {"encrypt 257", peerFrame("3 8 0 0 626164 encrypt=257")},
        {"compress 1025", peerFrame("3 8 0 0 626164 compress=1025")},
        {"origin past the blocks", peerFrame("3 8 0 0 626164 origin=17")},
        {"origin negative", peerFrame("3 8 0 0 626164 origin=-1")},
        {"not compressed", peerFrame("3 8 0 0 626164 plain compress=1024")},
    };
    for (const Case& c : cases) {
        rec_.got.clear();
        EXPECT_EQ(feed(c.bytes + good), 0) << c.name;
        ASSERT_EQ(rec_.got.size(), 1u) << c.name;
        EXPECT_EQ(rec_.got[0].payload, "good") << c.name;
    }
    rec_.got.clear();
    feed(peerFrame("3 8 0 0 626164 plain"));  // no transform fields: delivered as it stands
    ASSERT_EQ(rec_.got.size(), 1u);
    EXPECT_EQ(rec_.got[0].payload, "bad");
}

TEST_F(Codec, ImpossibleLengthsBreakTheStream) {
    // In turn: zero, 5 which is less than the 8-byte head, a value with the top bit set, and
    // 0x100001. The same codec takes every case without a reset, so a refusal must also empty the
    // buffer.
    struct Case {
        std::string head;
    } cases[] = {
        {std::string("\0\0\0\0", 4)},
        {std::string("\0\0\0\x05\x01\x02\x03", 7)},
        {std::string("\x80\0\0\0", 4)},
        {std::string("\0\x10\0\x01", 4)},  // one byte past the bound
    };
    for (const Case& c : cases) {
        rec_.got.clear();
        EXPECT_EQ(feed(c.head), -1);
        EXPECT_EQ(codec_->buffered(), 0u);
        EXPECT_TRUE(rec_.got.empty());
    }
    // The largest allowed length is kept, waiting for its bytes.
    EXPECT_EQ(feed(std::string("\0\x10\0\0", 4)), 0);
    EXPECT_EQ(codec_->buffered(), 4u);
    codec_->reset();
    EXPECT_EQ(codec_->buffered(), 0u);
}

TEST_F(Codec, MissingRequiredFieldsReadAsZero) {
    // Only field 5 (request = 42) and an empty raw_data: a partial message.
    std::string body = std::string("\x28\x2a\x52\x00", 4);
    std::string frame(8, '\0');
    // 8 + 4 = 12 fits in the lowest length byte. The length must be in place before the checksum
    // is taken, while bytes 4 to 7 must still be zero.
    frame[3] = static_cast<char>(8 + body.size());
    frame += body;
    uint32_t crc = CCRC_32().CalcCRC(frame.data(), static_cast<uint32_t>(frame.size()));
    for (int i = 0; i < 4; ++i) frame[4 + i] = static_cast<char>(crc >> (24 - 8 * i));
    EXPECT_EQ(feed(frame), 0);
    ASSERT_EQ(rec_.got.size(), 1u);
    EXPECT_EQ(rec_.got[0].requestId, 42);
    EXPECT_EQ(rec_.got[0].msgType, 0);
    EXPECT_EQ(rec_.got[0].sessionId, 0);
    // Field 10 is present with length 0, which counts as an empty payload and not as a missing
    // one.
    EXPECT_TRUE(rec_.got[0].hasPayload);
}

TEST_F(Codec, OversizedPayloadIsRefused) {
    std::vector<char> huge(qz::mobile_proxy::kMaxFrame, 0);
    // Zeros would compress to far less than the bound. With both choices at 0 the payload keeps
    // its size, which fills the bound and leaves no room for the head.
    codec_->setAlgorithms(0, 0);
    EXPECT_FALSE(codec_->encode(1, 1, huge.data(), static_cast<int>(huge.size()), 1, 1, false));
    EXPECT_TRUE(rec_.frames.empty());
}

}  // namespace
