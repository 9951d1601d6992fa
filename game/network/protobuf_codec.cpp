// Frame codec: compress then encipher on the way out, check, decipher and inflate on the way in.
#include "game/network/protobuf_codec.h"

#include <cstring>
#include <memory>
#include <string>

#include "game/network/CCRC_32.h"
#include "game/network/qz_request.pb.h"

namespace qz {
namespace mobile_proxy {

namespace {

// Turns payloads into checksummed frames and a received byte stream back into payloads. encode()
// has package() compress and encipher the data into a Request, then puts the length and checksum
// in front and hands the frame to the delegate. decode() collects bytes in recv_, cuts off
// complete frames, checks them and has unpackage() undo the two steps in reverse order. The
// algorithm ids and original lengths travel in the Request, so the receiving side follows the
// message and not its own settings.
uint32_t readBe32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void replace(CBuffer& buffer, const uint8_t* bytes, uint32_t n) {
    // The old content goes first, so bytes must not point into this buffer.
    buffer.Delete(buffer.GetBufferLen());
    buffer.Write(bytes, n);
}

// A received algorithm id must name its algorithm and carry no direction bit:
// the selectors test the forward bit first, so 1025 would compress again.
bool receivedId(int id, int algorithm) {
    return (id & algorithm) && !(id & (ZUB_DIR_FORWARD | ZUB_DIR_BACKWARD));
}

}  // namespace

protobuf_codec::protobuf_codec(protobuf_codec_delegate* delegate, const uint8_t* key) : delegate_(delegate) {
    std::memset(key_, 0, sizeof(key_));
    if (key) std::memcpy(key_, key, kCipherKeyBytes);
}

protobuf_codec::~protobuf_codec() {
    std::memset(key_, 0, sizeof(key_));
}

void protobuf_codec::reset() {
    recv_.Delete(recv_.GetBufferLen());
    // decode() compares this counter to notice a reset made by the delegate during a delivery.
    ++resets_;
}

bool protobuf_codec::verifydata(const uint8_t* frame, uint32_t len, uint32_t crc) const {
    // The checksum field inside the frame must already be zero, as it was when the sender computed
    // the sum.
    return CCRC_32().CalcCRC(frame, len) == crc;
}

// Direction 1 compresses and 2 inflates; another direction, or an id of 0 when sending, leaves the
// buffer as it is and counts as success.
int protobuf_codec::compress(Request& request, CBuffer& buffer, int direction) {
    if (direction == 2) return compressBack(request, buffer);
    if (direction != 1 || compressId_ == 0) return 1;
    uint32_t before = buffer.GetBufferLen();
    uint8_t* out = nullptr;
    uint32_t outLen = 0;
    if (!compresser_.Compress(buffer.GetBuffer(), before, out, outLen, compressId_ | ZUB_DIR_FORWARD))
        return 0;
    // The id is recorded only after the step succeeded, since the receiver inflates whenever the
    // field is present.
    request.set_compress(compressId_);
    request.set_compress_origin_len(static_cast<int32_t>(before));
    replace(buffer, out, outLen);
    delete[] out;
    return 1;
}

int protobuf_codec::encrypt(Request& request, CBuffer& buffer, int direction) {
    if (direction == 2) return encryptBack(request, buffer);
    if (direction != 1 || encryptId_ == 0) return 1;
    uint32_t before = buffer.GetBufferLen();
    uint32_t outLen = 0;
    int flags = encryptId_ | ZUB_DIR_FORWARD;
    // The first call, with no output, only yields the size to allocate; the second one writes the
    // data.
    if (!encrypter_.Encrypt(key_, 128, buffer.GetBuffer(), before, nullptr, outLen, flags)) return 0;
    // Zero-filled: a whole number of blocks leaves the last block unwritten.
    std::unique_ptr<uint8_t[]> out(new uint8_t[outLen]());
    encrypter_.Encrypt(key_, 128, buffer.GetBuffer(), before, out.get(), outLen, flags);
    request.set_encrypt(encryptId_);
    // The enciphered data can be longer than the input, so the receiver needs this length to cut
    // the filling off again.
    request.set_encrypt_origin_len(static_cast<int32_t>(before));
    replace(buffer, out.get(), outLen);
    return 1;
}

int protobuf_codec::encryptBack(const Request& request, CBuffer& buffer) {
    // A message without the field was not enciphered and passes through unchanged.
    if (!request.has_encrypt()) return 1;
    if (!receivedId(request.encrypt(), ZUB_ALG_AES)) return 0;
    uint32_t n = buffer.GetBufferLen();
    uint32_t outLen = 0;
    int flags = request.encrypt() | ZUB_DIR_BACKWARD;
    if (!encrypter_.Encrypt(key_, 128, buffer.GetBuffer(), n, nullptr, outLen, flags)) return 0;
    std::unique_ptr<uint8_t[]> out(new uint8_t[outLen]());
    encrypter_.Encrypt(key_, 128, buffer.GetBuffer(), n, out.get(), outLen, flags);
    // Only the blocks that came in were deciphered; more than that cannot be taken.
    uint32_t deciphered = (n + 15) / 16 * 16;
    int32_t origin = request.encrypt_origin_len();
    // For 40 received bytes the limit is 48: an origin length of 45 is accepted, 60 or a negative
    // one rejects the message.
    if (origin < 0 || static_cast<uint32_t>(origin) > deciphered) return 0;
    replace(buffer, out.get(), static_cast<uint32_t>(origin));
    return 1;
}

int protobuf_codec::compressBack(const Request& request, CBuffer& buffer) {
    if (!request.has_compress()) return 1;
    if (!receivedId(request.compress(), ZUB_ALG_ZIP)) return 0;
    uint8_t* out = nullptr;
    uint32_t outLen = 0;
    if (!compresser_.Compress(buffer.GetBuffer(), buffer.GetBufferLen(), out, outLen,
                              request.compress() | ZUB_DIR_BACKWARD))
        return 0;
    replace(buffer, out, outLen);
    delete[] out;
    return 1;
}

int protobuf_codec::package(Request& request, const void* data, int len) {
    // Null data is no error: the Request goes out without raw_data, and the receiving delegate
    // gets a null payload.
    if (!data || len < 0) return 1;
    CBuffer buffer;
    buffer.Write(data, static_cast<uint32_t>(len));
    // Compression has to come first, because enciphered bytes hardly shrink.
    if (!compress(request, buffer, 1) || !encrypt(request, buffer, 1)) return 0;
    request.set_raw_data(reinterpret_cast<const char*>(buffer.GetBuffer()), buffer.GetBufferLen());
    return 1;
}

int protobuf_codec::unpackage(CBuffer*& payload, const Request& request) {
    payload = nullptr;
    // A null payload with result 1 means that the message carried no data; with result 0 it means
    // that undoing a step failed.
    if (!request.has_raw_data()) return 1;
    const std::string& raw = request.raw_data();
    std::unique_ptr<CBuffer> buffer(new CBuffer());
    buffer->Write(raw.data(), static_cast<uint32_t>(raw.size()));
    if (!encryptBack(request, *buffer) || !compressBack(request, *buffer)) return 0;
    // From here the caller owns the buffer.
    payload = buffer.release();
    return 1;
}

bool protobuf_codec::encode(int sysType, int requestId, const void* data, int len, int msgType, int sessionId,
                            bool echoWait) {
    Request request;
    if (!package(request, data, len)) return false;
    request.set_sys_type(sysType);
    request.set_session_id(sessionId);
    request.set_echo_wait(echoWait);
    request.set_msg_type(msgType);
    request.set_request(requestId);
    size_t size = request.ByteSizeLong();
    if (size + kFrameHead > kMaxFrame) return false;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    // This relies on the sizes cached by ByteSizeLong(), so the Request must not change between
    // the two calls.
    request.SerializeWithCachedSizesToArray(bytes.get());
    CBuffer* frame = new CBuffer();
    // The length counts the head too: a 100-byte message gives 108.
    frame->WriteBeInt32(static_cast<uint32_t>(size + kFrameHead));
    frame->WriteBeInt32(0);
    frame->Write(bytes.get(), static_cast<uint32_t>(size));
    // The sum covers the whole frame with a zero in the checksum field, then replaces that zero at
    // offset 4.
    frame->WriteBeInt32(CCRC_32().CalcCRC(frame->GetBuffer(), frame->GetBufferLen()), 4);
    delegate_->onProtobufEncodeSuccess(frame);
    return true;
}

int protobuf_codec::decode(const void* data, int len) {
    if (data && len > 0) recv_.Write(data, static_cast<uint32_t>(len));
    unsigned generation = resets_;
    while (recv_.GetBufferLen() >= 4) {
        uint32_t frameLen = readBe32(recv_.GetBuffer());
        // Checked before waiting for the rest, since a broken length would otherwise hold the
        // stream up for bytes that may never come. A length of exactly 8 is an empty message.
        if (frameLen < kFrameHead || frameLen > kMaxFrame) {
            reset();
            return -1;
        }
        // A partial frame stays in recv_ and is completed by later calls.
        if (recv_.GetBufferLen() < frameLen) break;
        uint8_t* frame = recv_.GetBuffer();
        // The received sum must be read before the field is zeroed for the check.
        uint32_t crc = readBe32(frame + 4);
        std::memset(frame + 4, 0, 4);
        if (!verifydata(frame, frameLen, crc)) {
            // Only this frame is dropped; its length was in range, so reading goes on at the next
            // one.
            recv_.Delete(frameLen);
            continue;
        }
        Request request;
        // Partial parse: missing required fields read as 0 or false, and nothing is logged.
        request.ParsePartialFromArray(frame + kFrameHead, static_cast<int>(frameLen - kFrameHead));
        // The Request has its own copy of the data, so the frame is removed before the delegate
        // runs and cannot be delivered twice.
        recv_.Delete(frameLen);
        CBuffer* payload = nullptr;
        // A message that cannot be deciphered or inflated is skipped without a report, and
        // decode() can still return 0.
        if (!unpackage(payload, request)) continue;
        delegate_->onProtobufDecodeSuccess(request.msg_type(), payload, request.request(),
                                           request.session_id(), request.echo_wait());
        // The delegate may have dropped the link; what is left belongs to no one.
        if (resets_ != generation) break;
    }
    return 0;
}

}  // namespace mobile_proxy
}  // namespace qz
