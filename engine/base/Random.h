// A seeded 48-bit linear congruential generator with the same sequence as srand48/lrand48.
#pragma once

#include <cstdint>

namespace eng {

// One shared instance serves the game (the rules' shuffles and the screens' decorations), so a
// test that seeds it replays a whole hand. Instances of its own are fine too.
class Random48 {
public:
    static Random48& shared();
    explicit Random48(long seed = 0) { seed48(seed); }
    // Same state as srand48(seed).
    void seed48(long seed) {
        state_ = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(seed)) << 16) | 0x330E;
    }
    // Like lrand48: 0 .. 2^31 - 1.
    long next() {
        advance();
        return static_cast<long>(state_ >> 17);
    }
    // Like drand48: [0, 1).
    double nextDouble() {
        advance();
        return static_cast<double>(state_) / 281474976710656.0;
    }
    // Uniform in [-1, 1): particle variances.
    float minusOneToOne() { return static_cast<float>(nextDouble() * 2.0 - 1.0); }

private:
    void advance() { state_ = (state_ * 0x5DEECE66DULL + 0xB) & ((1ULL << 48) - 1); }
    std::uint64_t state_ = 0;
};

}  // namespace eng
