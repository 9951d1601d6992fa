// The older packet format.
#include "game/network/CPackager.h"

#include <cstring>
#include <memory>

#include "game/network/CEncrypter.h"
#include "game/network/CFlate.h"

namespace {

// Packs a buffer by compressing and then enciphering it, each step putting its own head in front,
// and unpacks by peeling the heads off in reverse. The work is done on a copy, which replaces the
// caller's buffer once both steps succeed. The free functions cut bytes into length-prefixed
// pieces, join them again, and rebuild a request by joining, unpacking and splitting the record
// into words and payload. Ids and lengths are copied in host byte order, so both ends must share
// it.
constexpr uint32_t kBlock = 16;
constexpr uint32_t kHead = kBlock + 4;

// Lays out the id at offset 0, zeros up to 16, the length at 16 and the body at 20. bytes must not
// point into buffer, which is emptied before the body is written.
void put(CBuffer& buffer, int algorithm, uint32_t length, const uint8_t* bytes, uint32_t n) {
    uint8_t head[kHead] = {0};
    std::memcpy(head, &algorithm, sizeof(algorithm));
    std::memcpy(head + kBlock, &length, sizeof(length));
    buffer.Delete(buffer.GetBufferLen());
    buffer.Write(head, kHead);
    buffer.Write(bytes, n);
}

}  // namespace

CPackager::CPackager(const uint8_t* key, int keyBits, int encryptAlgorithm, int compressAlgorithm) {
    SetParam(key, keyBits, encryptAlgorithm, compressAlgorithm);
}

void CPackager::SetParam(const uint8_t* key, int keyBits, int encryptAlgorithm, int compressAlgorithm) {
    std::memset(key_, 0, sizeof(key_));
    // A size outside 1..256 falls back to 128, which keeps the copy below within the 32 bytes of
    // key_.
    keyBits_ = keyBits > 0 && keyBits <= 256 ? keyBits : 128;
    // Reads the bit count rounded up to bytes, 16 for 128 bits, so key must hold at least that
    // many.
    if (key) std::memcpy(key_, key, static_cast<size_t>((keyBits_ + 7) / 8));
    encrypt_ = encryptAlgorithm;
    compress_ = compressAlgorithm;
}

int CPackager::forward(CBuffer& buffer, int algorithm, bool cipher) {
    uint32_t n = buffer.GetBufferLen();
    std::unique_ptr<uint8_t[]> copy(new uint8_t[n ? n : 1]);
    if (n) std::memcpy(copy.get(), buffer.GetBuffer(), n);
    // Algorithm 0 leaves the bytes as they are but still writes a head, because unpacking expects
    // one for each step.
    if (algorithm == 0) {
        put(buffer, 0, n, copy.get(), n);
        return 1;
    }
    if (cipher) {
        uint32_t outLen = 0;
        CEncrypter e;
        if (!e.Encrypt(key_, keyBits_, copy.get(), n, nullptr, outLen, algorithm | ZUB_DIR_FORWARD)) return 0;
        // Zero-filled because the cipher writes just n bytes when n is a whole number of blocks:
        // for n = 32, outLen is 48 and the last 16 bytes would otherwise be undefined.
        std::unique_ptr<uint8_t[]> out(new uint8_t[outLen]());
        e.Encrypt(key_, keyBits_, copy.get(), n, out.get(), outLen, algorithm | ZUB_DIR_FORWARD);
        // The head records the length before padding, which lets backward cut the padding off
        // again.
        put(buffer, algorithm, n, out.get(), outLen);
        return 1;
    }
    uint8_t* out = nullptr;
    uint32_t outLen = 0;
    if (!CCompresser().Compress(copy.get(), n, out, outLen, algorithm | ZUB_DIR_FORWARD)) return 0;
    put(buffer, algorithm, n, out, outLen);
    delete[] out;
    return 1;
}

// Takes the algorithm from the head, so the configured encrypt_ and compress_ ids play no part in
// unpacking.
int CPackager::backward(CBuffer& buffer, bool cipher) {
    uint32_t n = buffer.GetBufferLen();
    if (n < kHead) return 0;
    int algorithm = 0;
    uint32_t length = 0;
    std::memcpy(&algorithm, buffer.GetBuffer(), sizeof(algorithm));
    std::memcpy(&length, buffer.GetBuffer(kBlock), sizeof(length));
    const uint8_t* body = buffer.GetBuffer(kHead);
    uint32_t bodyLen = n - kHead;
    if (algorithm == 0) {
        if (length != bodyLen) return 0;
        buffer.Delete(kHead);
        return 1;
    }
    if (cipher) {
        uint32_t outLen = 0;
        CEncrypter e;
        if (!e.Encrypt(key_, keyBits_, body, bodyLen, nullptr, outLen, algorithm | ZUB_DIR_BACKWARD))
            return 0;
        // Only the body rounded up to whole blocks is deciphered: a 48-byte body allows a length
        // up to 48, although outLen is 64.
        if (length > (bodyLen + 15) / 16 * 16) return 0;
        std::unique_ptr<uint8_t[]> out(new uint8_t[outLen]());
        e.Encrypt(key_, keyBits_, body, bodyLen, out.get(), outLen, algorithm | ZUB_DIR_BACKWARD);
        // body points into buffer, so emptying has to wait until the cipher has read it.
        buffer.Delete(n);
        buffer.Write(out.get(), length);
        return 1;
    }
    uint8_t* out = nullptr;
    uint32_t outLen = 0;
    if (!CCompresser().Compress(body, bodyLen, out, outLen, algorithm | ZUB_DIR_BACKWARD)) return 0;
    // Inflate accepts a stream that stops early, so this comparison is what catches missing bytes.
    int ok = outLen == length;
    if (ok) {
        buffer.Delete(n);
        buffer.Write(out, outLen);
    }
    delete[] out;
    return ok;
}

int CPackager::Package(CBuffer& buffer, int direction) {
    CBuffer work;
    work.Copy(buffer);
    int ok = 0;
    if (direction == 1)
        ok = forward(work, compress_, false) && forward(work, encrypt_, true);
    else if (direction == 2)
        ok = backward(work, true) && backward(work, false);
    if (ok) buffer.Copy(work);
    return ok;
}

// Appends to dst without clearing it. Ten bytes with maxPiece 4 give pieces of 4, 4 and 2, which
// take 22 bytes with their lengths.
int ZubComposePacket(const CBuffer& src, CBuffer& dst, int maxPiece) {
    if (maxPiece <= 0) return 0;
    uint32_t n = src.GetBufferLen();
    int pieces = 0;
    for (uint32_t pos = 0; pos < n; pos += static_cast<uint32_t>(maxPiece)) {
        uint32_t len = n - pos < static_cast<uint32_t>(maxPiece) ? n - pos : static_cast<uint32_t>(maxPiece);
        dst.Write(&len, sizeof(len));
        dst.Write(src.GetBuffer(pos), len);
        ++pieces;
    }
    return pieces;
}

int ZubDecomposePacket(const CBuffer& src, CBuffer& dst, int maxPiece) {
    uint32_t n = src.GetBufferLen();
    // Joined here first, so a bad piece leaves dst untouched.
    CBuffer out;
    for (uint32_t pos = 0; pos < n;) {
        uint32_t len = 0;
        if (n - pos < sizeof(len)) return 0;
        std::memcpy(&len, src.GetBuffer(pos), sizeof(len));
        pos += sizeof(len);
        // Comparing with n - pos avoids a sum that could wrap; pos cannot exceed n at this point.
        if (maxPiece <= 0 || len > static_cast<uint32_t>(maxPiece) || len > n - pos) return 0;
        out.Write(src.GetBuffer(pos), len);
        pos += len;
    }
    dst.Write(out.GetBuffer(), out.GetBufferLen());
    return 1;
}

int ZubConstructRequest(const void* packet, int n, _tagCONTEXT_HEAD& head, REQUEST& request,
                        const uint8_t* key, int keyBits, int encryptAlgorithm, int compressAlgorithm,
                        int maxPiece) {
    if (!packet || n < static_cast<int>(sizeof(head))) return 0;
    const uint8_t* p = static_cast<const uint8_t*>(packet);
    CBuffer pieces, record;
    pieces.Write(p + sizeof(head), static_cast<uint32_t>(n) - sizeof(head));
    if (!ZubDecomposePacket(pieces, record, maxPiece)) return 0;
    CPackager packager(key, keyBits, encryptAlgorithm, compressAlgorithm);
    if (!packager.Package(record, 2)) return 0;
    int words[8];
    if (record.GetBufferLen() < sizeof(words)) return 0;
    std::memcpy(words, record.GetBuffer(), sizeof(words));
    int len = words[7];
    // The sign is tested before the cast, and the size check above keeps the subtraction from
    // wrapping. Bytes after the payload are tolerated.
    if (len < 0 || static_cast<uint32_t>(len) > record.GetBufferLen() - sizeof(words)) return 0;
    // The outputs are filled after the last check, so a failure leaves head and request as they
    // were.
    std::memcpy(&head, p, sizeof(head));
    std::memset(&request, 0, sizeof(request));
    request.nKind = words[0];
    request.nReserved0 = words[1];
    request.nRequestID = words[2];
    for (int i = 0; i < 4; ++i) request.nReserved[i] = words[3 + i];
    request.nDataLen = len;
    // The caller receives pData as a new[] array; it stays null for an empty payload.
    if (len > 0) {
        request.pData = new char[len];
        std::memcpy(request.pData, record.GetBuffer(sizeof(words)), static_cast<size_t>(len));
    }
    return 1;
}
