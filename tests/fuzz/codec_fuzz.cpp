// libFuzzer target: arbitrary received bytes through the frame decoder, whole and in pieces.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/CodecCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the size of the pieces the rest arrives in.
    size_t piece = data[0] % 61 + 1;
    fuzz::checkRoundTrip(fuzz::decodeBothWays(data + 1, size - 1, piece));
    return 0;
}
