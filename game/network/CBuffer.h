// Growable byte buffer: append at the end, consume from the front, prepend a header.
#pragma once

#include <cstdint>

// Storage grows in whole kilobytes and never shrinks; the stored bytes always
// start at the beginning of the storage, so a stream reader finds the next
// unread byte at offset 0.
class CBuffer {
public:
    CBuffer() = default;
    CBuffer(const CBuffer&) = delete;
    CBuffer& operator=(const CBuffer&) = delete;
    virtual ~CBuffer();

    uint32_t GetBufferLen() const;
    uint8_t* GetBuffer(uint32_t pos = 0) const { return begin_ + pos; }
    uint32_t GetMemSize() const { return capacity_; }

    uint32_t ReAllocateBuffer(uint32_t n);
    uint32_t DeAllocateBuffer(uint32_t n);
    uint32_t ClearBuffer();

    uint32_t Write(const void* src, uint32_t n);
    uint32_t WriteInt8(uint8_t byte);
    uint32_t WriteBeInt16(uint16_t v);
    uint32_t WriteBeInt32(uint32_t v);
    uint32_t WriteInt8(uint8_t byte, uint32_t pos);
    uint32_t WriteBeInt32(uint32_t v, uint32_t pos);

    void Copy(const CBuffer& other);
    uint32_t Insert(const void* src, uint32_t n);
    uint32_t Read(void* dst, uint32_t n);
    uint32_t Delete(uint32_t n);
    int Scan(const char* pattern, uint32_t from) const;

private:
    static uint32_t roundUp(uint32_t n);
    uint32_t grow(uint32_t n);

    uint8_t* begin_ = nullptr;
    uint8_t* end_ = nullptr;
    uint32_t capacity_ = 0;
};
