// Frame codec of the TCP links: payload -> compressed, enciphered qz.Request in a checksummed frame, and
// back.
#pragma once

#include <cstdint>

#include "game/network/CBuffer.h"
#include "game/network/CEncrypter.h"
#include "game/network/CFlate.h"

namespace qz {
class Request;

namespace mobile_proxy {

// Frame: [BE u32 L = 8 + message][BE u32 CRC-32 of the L bytes with this field zero][message].
constexpr uint32_t kFrameHead = 8;
// No message of the game comes near this; a larger L is a broken stream.
constexpr uint32_t kMaxFrame = 1u << 20;
constexpr int kCipherKeyBytes = 16;

class protobuf_codec_delegate {
public:
    virtual ~protobuf_codec_delegate() = default;
    // payload is null when the message had no raw_data; the delegate deletes it.
    virtual void onProtobufDecodeSuccess(int msgType, CBuffer* payload, int requestId, int sessionId,
                                         bool echoWait) = 0;
    // The delegate takes the frame.
    virtual void onProtobufEncodeSuccess(CBuffer* frame) = 0;
};

class protobuf_codec {
public:
    // key: the 16-byte AES-128 key shared with the servers (a setting).
    protobuf_codec(protobuf_codec_delegate* delegate, const uint8_t* key);
    ~protobuf_codec();
    protobuf_codec(const protobuf_codec&) = delete;
    protobuf_codec& operator=(const protobuf_codec&) = delete;

    // False when the frame would exceed kMaxFrame; nothing is handed over then.
    bool encode(int sysType, int requestId, const void* data, int len, int msgType, int sessionId,
                bool echoWait);
    // Delivers every complete frame. 0, or -1 when the stream cannot be cut
    // into frames any more (L below 8 or above kMaxFrame): the buffer is then
    // emptied and the link must be dropped.
    int decode(const void* data, int len);
    // Forgets a partial frame (a new connection starts, or the link was closed).
    void reset();
    uint32_t buffered() const { return recv_.GetBufferLen(); }

    int package(Request& request, const void* data, int len);
    int unpackage(CBuffer*& payload, const Request& request);
    int compress(Request& request, CBuffer& buffer, int direction);
    int encrypt(Request& request, CBuffer& buffer, int direction);
    bool verifydata(const uint8_t* frame, uint32_t len, uint32_t crc) const;

    // An algorithm id of 0 switches that step off when sending.
    void setAlgorithms(int compressId, int encryptId) {
        compressId_ = compressId;
        encryptId_ = encryptId;
    }

private:
    int compressBack(const Request& request, CBuffer& buffer);
    int encryptBack(const Request& request, CBuffer& buffer);

    CBuffer recv_;
    protobuf_codec_delegate* delegate_;
    int compressId_ = ZUB_ALG_ZIP;
    int encryptId_ = ZUB_ALG_AES;
    CCompresser compresser_;
    CEncrypter encrypter_;
    uint8_t key_[128];
    unsigned resets_ = 0;
};

}  // namespace mobile_proxy
}  // namespace qz
