// Growable byte buffer written at the end and read from the front: how handlers take a payload apart.
#pragma once

#include <cstdint>

class CBufferMy {
public:
    CBufferMy() = default;
    CBufferMy(const CBufferMy&) = delete;
    CBufferMy& operator=(const CBufferMy&) = delete;
    virtual ~CBufferMy();

    // Grows the storage to hold n bytes, in whole KiB; returns the capacity, 0 on failure.
    uint32_t ReAllocateBuffer(uint32_t n);
    // Grows like ReAllocateBuffer unless the stored bytes or the capacity already cover n.
    uint32_t DeAllocateBuffer(uint32_t n);

    // Appends n bytes; returns n, or 0 when the storage cannot grow.
    uint32_t Write(const void* src, uint32_t n);

    // Takes a record of n bytes from the front. When fewer are stored, the stored bytes are copied,
    // the rest of dst is zero-filled and only the copied bytes are consumed: a short payload leaves
    // the record's tail zero and every later read stays aligned. Never reads past the payload.
    // Returns the bytes copied.
    uint32_t Read(void* dst, uint32_t n);
    // Same as Read: kept for handlers that have checked the size themselves.
    uint32_t ReadNoCheck(void* dst, uint32_t n);
    // Skips a text prefixed by its 4-byte length (at most the bytes stored); returns the length read.
    int32_t ReadString();

    uint32_t GetBufferLen() const { return static_cast<uint32_t>(end_ - begin_); }
    uint32_t GetCapacity() const { return capacity_; }
    const uint8_t* GetBuffer() const { return begin_; }

private:
    void consume(uint32_t n);

    uint8_t* begin_ = nullptr;
    uint8_t* end_ = nullptr;
    uint32_t capacity_ = 0;
};
