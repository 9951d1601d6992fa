// libFuzzer target: the picture loaders (PNG, JPEG, and the sheets named .pvr.ccz, which hold the same).
//
// A decoded picture has the size its header gives, and its pixels can be read.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include <SDL.h>

#include "engine/render/Texture2D.h"
#include "tests/fuzz/EngineFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// The size a PNG's header claims; false when the bytes are no PNG.
bool pngSize(const uint8_t* d, size_t n, uint32_t* w, uint32_t* h) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n < 24 || std::memcmp(d, kSignature, 8) != 0 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
    *w = be32(d + 16);
    *h = be32(d + 20);
    return true;
}

// The largest size a JPEG's frame headers claim (0 x 0 when none is found).
void jpegSize(const uint8_t* d, size_t n, uint32_t* w, uint32_t* h) {
    *w = *h = 0;
    for (size_t i = 2; i + 9 < n;) {
        if (d[i] != 0xFF) {
            ++i;
            continue;
        }
        uint8_t m = d[i + 1];
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            uint32_t fh = (uint32_t(d[i + 5]) << 8) | d[i + 6], fw = (uint32_t(d[i + 7]) << 8) | d[i + 8];
            if (fw * fh > *w * *h) {
                *w = fw;
                *h = fh;
            }
        }
        i += 2;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::startEngine();
    uint32_t w = 0, h = 0;
    const bool png = pngSize(data, size, &w, &h);
    if (!png) jpegSize(data, size, &w, &h);
    // Larger pictures only slow the target down (the loaders' refusal of huge ones from their
    // header has its own tests).
    if (static_cast<uint64_t>(w) * h > (1u << 18)) return 0;
    std::vector<unsigned char> bytes(data, data + size);
    SDL_Surface* s = eng::decodeImage(bytes, "fuzz");
    if (s) {
        if (png)
            fuzz::check(uint32_t(s->w) == w && uint32_t(s->h) == h, "a PNG has the size its header gives");
        fuzz::check(s->format->format == SDL_PIXELFORMAT_ARGB8888, "pictures are 32-bit ARGB");
        eng::Texture2D* t = eng::Texture2D::createWithSurface(s);
        fuzz::check(t != nullptr, "a decoded picture makes a texture");
        t->alphaAt(0, 0);
        t->alphaAt(t->pixelsWide() - 1, t->pixelsHigh() - 1);
        t->isOpaque(0, 0, t->pixelsWide(), t->pixelsHigh());
    }
    fuzz::endFrame();
    return 0;
}
