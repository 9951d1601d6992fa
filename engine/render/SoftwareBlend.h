// Blending into a frame of ours with the arithmetic of SDL's software renderer, for the copies its own
// blitter handles with a slow general per-pixel loop: stretched or tinted or faded pictures that blend.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"

struct SDL_Rect;
struct SDL_Surface;

namespace eng {

struct KeptStretch;

// Rows of 32-bit ARGB source pixels, width x height as drawn; with fromWidth and fromHeight set, the pixels
// hold a rectangle of that size, stretched as it is drawn by the nearest pixel as SDL picks it. Per row,
// where known (else null): the columns [first, end) outside which every pixel is transparent, and a run of
// opaque pixels [opaqueFirst, opaqueEnd).
struct BlendSource {
    const std::uint32_t* pixels = nullptr;
    int pitch = 0;  // in pixels
    int width = 0, height = 0;
    int fromWidth = 0, fromHeight = 0;
    const std::uint16_t* firstColumn = nullptr;
    const std::uint16_t* endColumn = nullptr;
    const std::uint16_t* opaqueFirst = nullptr;
    const std::uint16_t* opaqueEnd = nullptr;
};

BlendSource blendSource(const KeptStretch& stretch);
// The rectangle (x, y, w, h) of a 32-bit ARGB picture, which it must lie within, drawn at toWidth x toHeight.
BlendSource blendSource(SDL_Surface* picture, int x, int y, int w, int h, int toWidth, int toHeight);

// Blends `source` unscaled over `frame` (32-bit ARGB) at (x, y), cut to the frame, as SDL blends a copy with
// SDL_BLENDMODE_BLEND and the given colour and alpha modulation when the copy is stretched or modulated:
// colour, then alpha modulated, the colour multiplied by its alpha, then over the frame with the rest (a
// plain unscaled copy SDL blends with other rounding). Byte for byte the same as that blitter.
void blendOver(SDL_Surface* frame, int x, int y, const BlendSource& source, const Color3B& color,
               std::uint8_t alpha);

// Fills the rectangle (cut to the frame) with a colour over what is there, as SDL's blended fill of a 32-bit
// ARGB surface does: the colour multiplied by its alpha, plus the frame's share (255 - alpha). Byte for byte.
void fillOver(SDL_Surface* frame, const SDL_Rect& rect, const Color4B& color);

}  // namespace eng
