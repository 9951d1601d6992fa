// zlib streams over CBuffer.
#include "game/network/CFlate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

// Converts between raw bytes and zlib streams by draining an input CBuffer, piece by piece, into a
// newly allocated output buffer. The array wrappers load the input into such a buffer, run one
// stream and copy the result into an array of exact size, and the selector picks a wrapper by flag
// bits. The wrappers free the intermediate buffer, while the array passes to the caller.
constexpr uint32_t kBigPiece = 32768;
constexpr uint32_t kSmallPiece = 4096;

}  // namespace

int CFlate::Deflate(CBuffer*& out, CBuffer& in) {
    out = new CBuffer();
    out->ClearBuffer();
    z_stream s;
    // Null allocator fields make zlib use its own default allocation functions.
    std::memset(&s, 0, sizeof(s));
    if (deflateInit(&s, Z_DEFAULT_COMPRESSION) != Z_OK) return Z_STREAM_ERROR;
    uint8_t piece[kBigPiece];
    uint8_t produced[kSmallPiece];
    for (;;) {
        uint32_t n = in.Read(piece, std::min(kBigPiece, in.GetBufferLen()));
        if (n == 0) break;
        s.next_in = piece;
        s.avail_in = n;
        do {
            s.next_out = produced;
            s.avail_out = kSmallPiece;
            // The sync flush pushes out what this input produced up to a byte boundary, so a
            // receiver can inflate it although the stream never finishes. A completely filled
            // piece means more may be pending, so the call is repeated.
            if (deflate(&s, Z_SYNC_FLUSH) != Z_OK) break;
            uint32_t got = kSmallPiece - s.avail_out;
            if (got == 0) break;
            out->Write(produced, got);
        } while (s.avail_out == 0);
    }
    // An unfinished stream ends with Z_DATA_ERROR from deflateEnd; that is the intended form.
    deflateEnd(&s);
    return Z_OK;
}

int CFlate::Inflate(CBuffer*& out, CBuffer& in) {
    out = new CBuffer();
    out->ClearBuffer();
    z_stream s;
    std::memset(&s, 0, sizeof(s));
    if (inflateInit(&s) != Z_OK) return Z_STREAM_ERROR;
    uint8_t piece[kSmallPiece];
    uint8_t produced[kBigPiece];
    int status = Z_OK;
    bool ended = false;
    for (;;) {
        uint32_t n = in.Read(piece, std::min(kSmallPiece, in.GetBufferLen()));
        if (n == 0) break;
        if (ended || status != Z_OK) continue;  // the rest of the input is drained unread
        s.next_in = piece;
        s.avail_in = n;
        for (;;) {
            s.next_out = produced;
            s.avail_out = kBigPiece;
            int r = inflate(&s, Z_SYNC_FLUSH);
            uint32_t got = kBigPiece - s.avail_out;
            if (r == Z_OK || r == Z_STREAM_END) {
                // Checked before the write, so out never holds more than the limit; reaching it
                // exactly is still accepted.
                if (out->GetBufferLen() + static_cast<uint64_t>(got) > kZubMaxInflated) {
                    status = Z_BUF_ERROR;
                    break;
                }
                out->Write(produced, got);
                if (r == Z_STREAM_END) {
                    ended = true;
                    break;
                }
                // Spare output room means this input is used up. A full piece asks for another
                // round, which may report Z_BUF_ERROR when nothing is left.
                if (s.avail_out != 0) break;
            } else {
                // Z_BUF_ERROR only says no progress was possible with this input;
                // everything else means the stream is damaged.
                if (r != Z_BUF_ERROR) status = r;
                break;
            }
        }
    }
    inflateEnd(&s);
    // Deflate's own streams never reach Z_STREAM_END, so input that ends without it still counts
    // as success.
    return status;
}

namespace {

// Takes over result and deletes it. An empty result leaves out null, which delete[] accepts.
int toArray(CBuffer* result, uint8_t*& out, uint32_t& outLen) {
    outLen = result->GetBufferLen();
    out = nullptr;
    if (outLen) {
        out = new uint8_t[outLen];
        std::memcpy(out, result->GetBuffer(), outLen);
    }
    delete result;
    return 1;
}

}  // namespace

int ZubCompressZip(const void* src, uint32_t n, uint8_t*& out, uint32_t& outLen) {
    CBuffer in;
    in.Write(src, n);
    CBuffer* result = nullptr;
    CFlate::Deflate(result, in);
    return toArray(result, out, outLen);
}

int ZubDecompressZip(const void* src, uint32_t n, uint8_t*& out, uint32_t& outLen) {
    CBuffer in;
    in.Write(src, n);
    CBuffer* result = nullptr;
    if (CFlate::Inflate(result, in) != Z_OK) {
        // Inflate allocates its buffer before it can fail, so the failure path has to free it too.
        delete result;
        out = nullptr;
        outLen = 0;
        return 0;
    }
    return toArray(result, out, outLen);
}

int CCompresser::Compress(const void* src, uint32_t n, uint8_t*& out, uint32_t& outLen, int flags) {
    if (!(flags & ZUB_ALG_ZIP)) return 0;
    // Forward wins when both direction bits are set; with neither, out and outLen stay untouched.
    if (flags & ZUB_DIR_FORWARD) return ZubCompressZip(src, n, out, outLen);
    if (flags & ZUB_DIR_BACKWARD) return ZubDecompressZip(src, n, out, outLen);
    return 0;
}
