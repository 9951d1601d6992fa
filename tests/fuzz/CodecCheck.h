// The frame decoder targets' shared sink and property: every delivered message encodes and decodes back the
// same.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/network/CFlate.h"
#include "game/network/protobuf_codec.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

// The key of the seed corpus (tests/fuzz/make_seeds.py), so seeds reach the payload steps.
const uint8_t kCodecKey[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                               0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};

struct Delivered {
    int msgType = 0, requestId = 0, sessionId = 0;
    bool echo = false, hasPayload = false;
    std::string payload;
    bool operator==(const Delivered& o) const {
        return msgType == o.msgType && requestId == o.requestId && sessionId == o.sessionId &&
               echo == o.echo && hasPayload == o.hasPayload && payload == o.payload;
    }
};

class CodecSink : public qz::mobile_proxy::protobuf_codec_delegate {
public:
    void onProtobufDecodeSuccess(int msgType, CBuffer* payload, int requestId, int sessionId,
                                 bool echo) override {
        Delivered d;
        d.msgType = msgType;
        d.requestId = requestId;
        d.sessionId = sessionId;
        d.echo = echo;
        d.hasPayload = payload != nullptr;
        if (payload)
            d.payload.assign(reinterpret_cast<const char*>(payload->GetBuffer()), payload->GetBufferLen());
        delete payload;
        got.push_back(d);
    }
    void onProtobufEncodeSuccess(CBuffer* frame) override {
        frames.emplace_back(reinterpret_cast<const char*>(frame->GetBuffer()), frame->GetBufferLen());
        delete frame;
    }
    std::vector<Delivered> got;
    std::vector<std::string> frames;
};

// Decodes the bytes whole and in pieces of the given size; both ways deliver the same messages.
inline std::vector<Delivered> decodeBothWays(const uint8_t* data, size_t size, size_t piece) {
    CodecSink whole;
    {
        qz::mobile_proxy::protobuf_codec codec(&whole, kCodecKey);
        codec.decode(data, static_cast<int>(size));
    }
    CodecSink pieces;
    {
        qz::mobile_proxy::protobuf_codec codec(&pieces, kCodecKey);
        for (size_t pos = 0; pos < size; pos += piece) {
            size_t n = size - pos < piece ? size - pos : piece;
            if (codec.decode(data + pos, static_cast<int>(n)) < 0) break;
        }
    }
    // A stream that cannot be cut into frames stops both at the same frame.
    check(pieces.got.size() <= whole.got.size(), "pieces deliver no more than the whole");
    for (size_t i = 0; i < pieces.got.size(); ++i)
        check(pieces.got[i] == whole.got[i], "pieces deliver what the whole delivers");
    return whole.got;
}

// What was delivered, sent again by our own encoder, is delivered again unchanged.
inline void checkRoundTrip(const std::vector<Delivered>& got) {
    for (const Delivered& d : got) {
        check(d.payload.size() <= kZubMaxInflated, "a payload stays within the inflation bound");
        CodecSink sent;
        qz::mobile_proxy::protobuf_codec encoder(&sent, kCodecKey);
        const char* bytes = d.hasPayload ? d.payload.data() : nullptr;
        // An empty payload has no bytes to point at; any address stands for "present, empty".
        static const char kNothing = 0;
        if (d.hasPayload && d.payload.empty()) bytes = &kNothing;
        if (!encoder.encode(1, d.requestId, bytes, static_cast<int>(d.payload.size()), d.msgType, d.sessionId,
                            d.echo))
            continue;  // too large for one frame
        check(sent.frames.size() == 1, "one frame per message");
        CodecSink back;
        qz::mobile_proxy::protobuf_codec decoder(&back, kCodecKey);
        decoder.decode(sent.frames[0].data(), static_cast<int>(sent.frames[0].size()));
        check(back.got.size() == 1, "an encoded message decodes");
        check(back.got[0] == d, "an encoded message decodes to what was sent");
    }
}

}  // namespace fuzz
