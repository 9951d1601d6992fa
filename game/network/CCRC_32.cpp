// CRC-32: the whole-buffer value comes from zlib; the table serves running values.
#include "game/network/CCRC_32.h"

#include <zlib.h>

namespace {

struct Table {
    uint32_t entry[256];
    Table() {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = CCRC_32::Reflect(i, 8) << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : (r << 1);
            entry[i] = CCRC_32::Reflect(r, 32);
        }
    }
};

// Built once per process: the codec makes a calculator for every frame.
const Table& sharedTable() {
    static const Table table;
    return table;
}

}  // namespace

CCRC_32::CCRC_32() : table_(sharedTable().entry) {}

uint32_t CCRC_32::Reflect(uint32_t value, int bits) {
    uint32_t out = 0;
    for (int i = 0; i < bits; ++i) {
        if (value & (1u << i)) out |= 1u << (bits - 1 - i);
    }
    return out;
}

void CCRC_32::Calculate(const uint8_t* data, uint32_t len, uint32_t& crc) const {
    for (uint32_t i = 0; i < len; ++i) crc = (crc >> 8) ^ table_[(crc & 0xFF) ^ data[i]];
}

uint32_t CCRC_32::CalcCRC(const void* data, uint32_t len) const {
    if (len == 0 || data == nullptr) return 0;
    return static_cast<uint32_t>(crc32(0L, static_cast<const Bytef*>(data), len));
}
