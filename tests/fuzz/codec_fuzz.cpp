// libFuzzer target: arbitrary received bytes through the frame decoder, whole and in pieces.
#include <cstddef>
#include <cstdint>

#include "game/network/protobuf_codec.h"

namespace {

// The key of the seed corpus (tests/fuzz/make_seeds.py), so seeds reach the payload steps.
const uint8_t kKey[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                          0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};

class Sink : public qz::mobile_proxy::protobuf_codec_delegate {
public:
    void onProtobufDecodeSuccess(int, CBuffer* payload, int, int, bool) override {
        if (payload && payload->GetBufferLen()) bytes += payload->GetBuffer()[0];
        delete payload;
    }
    void onProtobufEncodeSuccess(CBuffer* frame) override { delete frame; }
    unsigned bytes = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        Sink sink;
        qz::mobile_proxy::protobuf_codec codec(&sink, kKey);
        codec.decode(data, static_cast<int>(size));
    }
    if (size > 1) {
        // The same bytes in pieces whose size the first byte picks.
        Sink sink;
        qz::mobile_proxy::protobuf_codec codec(&sink, kKey);
        size_t piece = data[0] % 61 + 1;
        for (size_t pos = 1; pos < size; pos += piece) {
            size_t n = size - pos < piece ? size - pos : piece;
            codec.decode(data + pos, static_cast<int>(n));
        }
    }
    return 0;
}
