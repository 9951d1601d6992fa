// CRC-32 (IEEE 802.3, as zlib computes it) of the TCP frames.
#pragma once

#include <cstdint>

class CCRC_32 {
public:
    CCRC_32();

    static uint32_t Reflect(uint32_t value, int bits);
    // Advances a running value over len bytes, with no initial or final step.
    void Calculate(const uint8_t* data, uint32_t len, uint32_t& crc) const;
    // 0 for empty input; else the standard CRC-32.
    uint32_t CalcCRC(const void* data, uint32_t len) const;

private:
    const uint32_t* table_;
};
