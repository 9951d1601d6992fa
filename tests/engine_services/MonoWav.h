// Mono 16-bit PCM WAV files made in tests, so that sound tests need no recorded files.
#pragma once

#include <cstdint>
#include <vector>

namespace engtest {

// A WAV at `rate` samples a second holding `samples` samples; sample(i) gives each one.
template <typename Sample>
std::vector<unsigned char> monoWav(std::uint32_t rate, std::uint32_t samples, Sample sample) {
    std::vector<unsigned char> out;
    // The whole file at once: no growth while the header is written.
    out.reserve(44 + samples * 2);
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.push_back(static_cast<unsigned char>(v));
        out.push_back(static_cast<unsigned char>(v >> 8));
    };
    auto tag = [&out](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(36 + samples * 2);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(1);  // PCM
    u16(1);  // one channel
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    tag("data");
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(sample(i))));
    return out;
}

}  // namespace engtest
