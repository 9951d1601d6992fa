// libFuzzer target: the older packet format (algorithm blocks, pieces, request records); what reads back
// re-packs the same.
//
// Input: one byte that picks the largest piece, then the packet bytes, given to each reader.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/network/CPackager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// The key of the seed corpus (tests/fuzz/make_seeds.py).
const uint8_t kKey[16] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                          0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f};
// The reader and the packager get these same two values along with the key and the 128; if one
// side differed, the round trips below would fail.
constexpr int kCipher = 256, kZip = 1024;

// Copies by length, so zero bytes inside a packet stay in the comparison instead of ending the
// text.
std::string text(const CBuffer& b) {
    return std::string(reinterpret_cast<const char*>(b.GetBuffer()), b.GetBufferLen());
}

// Takes a packet apart, builds it again with the forward steps and reads it a second time. A
// packet the reader refuses ends the check early, since there is no record to rebuild.
void checkRequest(const uint8_t* packet, size_t n, int maxPiece) {
    _tagCONTEXT_HEAD head;
    REQUEST request;
    std::memset(&request, 0, sizeof(request));
    if (!ZubConstructRequest(packet, static_cast<int>(n), head, request, kKey, 128, kCipher, kZip, maxPiece))
        return;
    fuzz::check(request.nDataLen >= 0 && (request.pData != nullptr) == (request.nDataLen > 0),
                "a request's payload matches its length");
    // The same record packed again by the forward steps reads back the same.
    CBuffer record;
    // The record is eight ints in the order the reader expects, with the payload length last and
    // the payload straight after it. Five payload bytes after 32 bytes of ints make a record of
    // 37.
    int words[8] = {request.nKind,        request.nReserved0,   request.nRequestID,   request.nReserved[0],
                    request.nReserved[1], request.nReserved[2], request.nReserved[3], request.nDataLen};
    record.Write(words, sizeof(words));
    if (request.nDataLen) record.Write(request.pData, static_cast<uint32_t>(request.nDataLen));
    // Mode 1 packs the buffer in place and mode 2 unpacks it, so from here on record holds the
    // packed bytes that get cut into pieces.
    fuzz::check(CPackager(kKey, 128, kCipher, kZip).Package(record, 1) == 1, "a record packs");
    CBuffer pieces;
    ZubComposePacket(record, pieces, maxPiece);
    // The context head goes in front as it was read, neither packed nor cut; only the record
    // behind it passes through the packager.
    std::string again(reinterpret_cast<const char*>(&head), sizeof(head));
    again += text(pieces);
    _tagCONTEXT_HEAD head2;
    REQUEST back;
    std::memset(&back, 0, sizeof(back));
    fuzz::check(ZubConstructRequest(again.data(), static_cast<int>(again.size()), head2, back, kKey, 128,
                                    kCipher, kZip, maxPiece) == 1,
                "a re-packed request reads");
    fuzz::check(std::memcmp(&head, &head2, sizeof(head)) == 0, "the context head reads back");
    // The payloads are compared only when the length is not zero, because an empty payload has a
    // null pData that memcmp must not be given.
    fuzz::check(back.nKind == request.nKind && back.nRequestID == request.nRequestID &&
                    back.nReserved0 == request.nReserved0 &&
                    std::memcmp(back.nReserved, request.nReserved, sizeof(back.nReserved)) == 0 &&
                    back.nDataLen == request.nDataLen &&
                    (request.nDataLen == 0 ||
                     std::memcmp(back.pData, request.pData, static_cast<size_t>(request.nDataLen)) == 0),
                "a re-packed request reads back the same");
    ZubClearRequest(&request);
    ZubClearRequest(&back);
}

// Compares unpacked bytes, not packed ones: the input's packed form need not be the one this
// packager would produce, but the plain bytes must survive another round.
void checkPackage(const uint8_t* bytes, size_t n) {
    CPackager packager(kKey, 128, kCipher, kZip);
    CBuffer buffer;
    buffer.Write(bytes, static_cast<uint32_t>(n));
    std::string before = text(buffer);
    if (!packager.Package(buffer, 2)) {
        fuzz::check(text(buffer) == before, "a refused package leaves the buffer");
        return;
    }
    std::string plain = text(buffer);
    fuzz::check(packager.Package(buffer, 1) == 1 && packager.Package(buffer, 2) == 1,
                "unpacked bytes pack again");
    fuzz::check(text(buffer) == plain, "unpacked bytes pack and unpack the same");
}

// Joins the input's pieces, then cuts and joins the result again with the same largest piece. Only
// the joined bytes are compared, so the input may have been cut differently.
void checkPieces(const uint8_t* bytes, size_t n, int maxPiece) {
    CBuffer src, joined;
    src.Write(bytes, static_cast<uint32_t>(n));
    if (!ZubDecomposePacket(src, joined, maxPiece)) return;
    CBuffer pieces, again;
    ZubComposePacket(joined, pieces, maxPiece);
    fuzz::check(ZubDecomposePacket(pieces, again, maxPiece) == 1 && text(again) == text(joined),
                "joined pieces cut and join the same");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // Runs from 1 (byte 0) to 2041 (byte 255), so the largest piece is never zero.
    int maxPiece = data[0] * 8 + 1;
    checkRequest(data + 1, size - 1, maxPiece);
    checkPackage(data + 1, size - 1);
    checkPieces(data + 1, size - 1, maxPiece);
    return 0;
}
