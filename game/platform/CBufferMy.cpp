// Growable byte buffer written at the end and read from the front.
#include "game/platform/CBufferMy.h"

#include <cstdlib>
#include <cstring>

namespace {

// Keeps unread bytes in one heap block, always starting at begin_ and ending at end_. Write grows
// the block when needed and appends; reads copy from the front and move the rest down, so pointers
// from GetBuffer do not survive either.
constexpr uint32_t kStep = 1024;

// Works in 64 bits so that rounding near the 32-bit limit cannot wrap; 1025 becomes 2048.
uint64_t roundUp(uint64_t n) {
    return (n + kStep - 1) / kStep * kStep;
}

}  // namespace

CBufferMy::~CBufferMy() {
    std::free(begin_);
}

uint32_t CBufferMy::ReAllocateBuffer(uint32_t n) {
    if (capacity_ >= n) return capacity_;
    const uint64_t size = roundUp(n);
    if (size > UINT32_MAX) return 0;
    auto* storage = static_cast<uint8_t*>(std::malloc(static_cast<std::size_t>(size)));
    if (!storage) return 0;
    // The length comes from the old pointers, so it must be taken before they are replaced.
    const uint32_t length = GetBufferLen();
    if (length) std::memcpy(storage, begin_, length);
    std::free(begin_);
    begin_ = storage;
    end_ = storage + length;
    capacity_ = static_cast<uint32_t>(size);
    return capacity_;
}

uint32_t CBufferMy::DeAllocateBuffer(uint32_t n) {
    if (GetBufferLen() >= n || roundUp(n) <= capacity_) return capacity_;
    return ReAllocateBuffer(n);
}

uint32_t CBufferMy::Write(const void* src, uint32_t n) {
    if (n == 0) return 0;
    const uint64_t needed = static_cast<uint64_t>(GetBufferLen()) + n;
    if (!src || needed > UINT32_MAX || ReAllocateBuffer(static_cast<uint32_t>(needed)) == 0) return 0;
    std::memcpy(end_, src, n);
    end_ += n;
    return n;
}

// n must not exceed the stored length, or the subtraction wraps.
void CBufferMy::consume(uint32_t n) {
    const uint32_t rest = GetBufferLen() - n;
    if (rest) std::memmove(begin_, begin_ + n, rest);
    end_ = begin_ + rest;
    DeAllocateBuffer(rest);
}

uint32_t CBufferMy::Read(void* dst, uint32_t n) {
    if (!dst || n == 0) return 0;
    const uint32_t length = GetBufferLen();
    const uint32_t copied = n < length ? n : length;
    if (copied) std::memcpy(dst, begin_, copied);
    if (copied < n) std::memset(static_cast<uint8_t*>(dst) + copied, 0, n - copied);
    if (copied) consume(copied);
    return copied;
}

uint32_t CBufferMy::ReadNoCheck(void* dst, uint32_t n) {
    return Read(dst, n);
}

int32_t CBufferMy::ReadString() {
    int32_t length = 0;
    Read(&length, sizeof(length));
    const uint32_t stored = GetBufferLen();
    // A negative length skips everything stored. A length of 10 with 5 bytes left skips 5 but
    // still returns 10.
    const uint32_t wanted = length < 0 ? stored : static_cast<uint32_t>(length);
    const uint32_t skipped = wanted < stored ? wanted : stored;
    if (skipped) consume(skipped);
    return length;
}
