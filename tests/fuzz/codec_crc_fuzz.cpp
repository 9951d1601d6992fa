// libFuzzer target: mutated messages framed with a correct checksum, so that deciphering and inflating run.
//
// Input: one byte of options, then a serialised qz.Request. Bit 0: the raw data is plain
// (compressed) bytes and is enciphered here with the codec's key when the message says it is
// enciphered, so the mutations reach the inflater; without it the raw data is deciphered as it
// stands. The other bits pick the size of the pieces the frame arrives in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "game/network/CCRC_32.h"
#include "game/network/CEncrypter.h"
#include "game/network/qz_request.pb.h"
#include "tests/fuzz/CodecCheck.h"

namespace {

std::string encipher(const std::string& plain) {
    CEncrypter e;
    uint32_t outLen = 0;
    const auto* src = reinterpret_cast<const uint8_t*>(plain.data());
    auto n = static_cast<uint32_t>(plain.size());
    if (!e.Encrypt(fuzz::kCodecKey, 128, src, n, nullptr, outLen, ZUB_ALG_AES | ZUB_DIR_FORWARD))
        return plain;
    std::unique_ptr<uint8_t[]> out(new uint8_t[outLen]());
    e.Encrypt(fuzz::kCodecKey, 128, src, n, out.get(), outLen, ZUB_ALG_AES | ZUB_DIR_FORWARD);
    return std::string(reinterpret_cast<const char*>(out.get()), outLen);
}

void putBe32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (24 - 8 * i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > qz::mobile_proxy::kMaxFrame - 64) return 0;
    const uint8_t options = data[0];
    std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    if (options & 1) {
        qz::Request request;
        if (!request.ParsePartialFromString(body)) return 0;
        if (request.has_raw_data() && request.has_encrypt())
            request.set_raw_data(encipher(request.raw_data()));
        body = request.SerializePartialAsString();
    }
    std::string frame(8, '\0');
    frame += body;
    if (frame.size() > qz::mobile_proxy::kMaxFrame) return 0;
    putBe32(frame, 0, static_cast<uint32_t>(frame.size()));
    putBe32(frame, 4, CCRC_32().CalcCRC(frame.data(), static_cast<uint32_t>(frame.size())));
    // A second frame behind it shows that a dropped message leaves the stream in step.
    std::string stream = frame + frame;
    size_t piece = (options >> 1) * 7 + 1;
    auto got = fuzz::decodeBothWays(reinterpret_cast<const uint8_t*>(stream.data()), stream.size(), piece);
    fuzz::check(got.size() == 0 || got.size() == 2, "a checked frame decodes the same each time");
    fuzz::checkRoundTrip(got);
    return 0;
}
