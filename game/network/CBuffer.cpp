// Growable byte buffer.
#include "game/network/CBuffer.h"

#include <cstring>

// Keeps its bytes contiguous from the start of one owned heap block: writes append at the end,
// while reads and deletes take from the front and slide the rest down. Writes and inserts ask for
// room first, and growing replaces the block together with both pointers and the capacity. A
// pointer from GetBuffer therefore goes stale once a growing call replaces the block.
CBuffer::~CBuffer() {
    delete[] begin_;
}

uint32_t CBuffer::GetBufferLen() const {
    return begin_ ? static_cast<uint32_t>(end_ - begin_) : 0;
}

// The sum is made in 64 bits so that adding 1023 cannot wrap: 1 gives 1024, 1025 gives 2048, and 0
// stays 0.
uint32_t CBuffer::roundUp(uint32_t n) {
    return static_cast<uint32_t>((static_cast<uint64_t>(n) + 1023) / 1024 * 1024);
}

uint32_t CBuffer::grow(uint32_t n) {
    uint32_t size = roundUp(n);
    uint32_t len = GetBufferLen();
    uint8_t* storage = new uint8_t[size];
    // The old bytes must be copied before their block is freed; end_ is then rebuilt from the
    // saved length.
    if (len) std::memcpy(storage, begin_, len);
    delete[] begin_;
    begin_ = storage;
    end_ = storage + len;
    capacity_ = size;
    return size;
}

uint32_t CBuffer::ReAllocateBuffer(uint32_t n) {
    if (capacity_ >= n) return 0;
    return grow(n);
}

uint32_t CBuffer::DeAllocateBuffer(uint32_t n) {
    if (GetBufferLen() >= n || roundUp(n) <= capacity_) return 0;
    return grow(n);
}

uint32_t CBuffer::ClearBuffer() {
    // Emptying keeps the storage. On a fresh buffer the next call allocates the first 1024 bytes,
    // so GetBuffer is not null afterwards.
    end_ = begin_;
    return DeAllocateBuffer(1024);
}

uint32_t CBuffer::Write(const void* src, uint32_t n) {
    if (n == 0) return 0;
    ReAllocateBuffer(GetBufferLen() + n);
    std::memcpy(end_, src, n);
    end_ += n;
    return n;
}

uint32_t CBuffer::WriteInt8(uint8_t byte) {
    return Write(&byte, 1);
}

uint32_t CBuffer::WriteBeInt16(uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return Write(b, 2);
}

uint32_t CBuffer::WriteBeInt32(uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    return Write(b, 4);
}

uint32_t CBuffer::WriteInt8(uint8_t byte, uint32_t pos) {
    if (pos >= GetBufferLen()) return 0;
    begin_[pos] = byte;
    return 1;
}

uint32_t CBuffer::WriteBeInt32(uint32_t v, uint32_t pos) {
    // Patches stored bytes and never extends them; the 64-bit sum keeps a pos near the 32-bit
    // limit from wrapping past the check.
    if (static_cast<uint64_t>(pos) + 4 > GetBufferLen()) return 0;
    begin_[pos] = static_cast<uint8_t>(v >> 24);
    begin_[pos + 1] = static_cast<uint8_t>(v >> 16);
    begin_[pos + 2] = static_cast<uint8_t>(v >> 8);
    begin_[pos + 3] = static_cast<uint8_t>(v);
    return 4;
}

void CBuffer::Copy(const CBuffer& other) {
    if (&other == this) return;
    // Emptied first, so that growing does not carry over bytes about to be replaced.
    end_ = begin_;
    ReAllocateBuffer(other.GetMemSize());
    Write(other.GetBuffer(), other.GetBufferLen());
}

uint32_t CBuffer::Insert(const void* src, uint32_t n) {
    if (n == 0) return 0;
    uint32_t len = GetBufferLen();
    ReAllocateBuffer(len + n);
    // The ranges overlap when n is less than len, hence memmove.
    std::memmove(begin_ + n, begin_, len);
    std::memcpy(begin_, src, n);
    end_ += n;
    return n;
}

uint32_t CBuffer::Read(void* dst, uint32_t n) {
    // Asking beyond the capacity yields nothing, while asking beyond the stored bytes is clipped:
    // with 10 bytes in 1024, n = 100 reads 10 and n = 2000 reads 0.
    if (n > capacity_) return 0;
    uint32_t len = GetBufferLen();
    if (n > len) n = len;
    if (n == 0) return 0;
    std::memcpy(dst, begin_, n);
    std::memmove(begin_, begin_ + n, len - n);
    end_ -= n;
    DeAllocateBuffer(len - n);
    return n;
}

uint32_t CBuffer::Delete(uint32_t n) {
    if (n > capacity_) return 0;
    uint32_t len = GetBufferLen();
    if (n > len) n = len;
    if (n == 0) return 0;
    std::memmove(begin_, begin_ + n, len - n);
    end_ -= n;
    DeAllocateBuffer(len - n);
    return n;
}

// Returns the offset just past the match: "b" in "abc" gives 2. No match or an empty pattern gives
// 0, a start past the end gives -1, and a zero byte ends the search.
int CBuffer::Scan(const char* pattern, uint32_t from) const {
    uint32_t len = GetBufferLen();
    if (len < from) return -1;
    size_t plen = pattern ? std::strlen(pattern) : 0;
    if (plen == 0) return 0;
    for (uint32_t i = from; i + plen <= len; ++i) {
        if (begin_[i] == 0) break;
        if (std::memcmp(begin_ + i, pattern, plen) == 0) return static_cast<int>(i + plen);
    }
    return 0;
}
