// The software renderer's blend of stretched and modulated copies: four pixels at a time where the processor
// has SSE2, the invisible ends of each row skipped and, unmodulated, its opaque run copied.
#include "engine/render/SoftwareBlend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/KeptStretches.h"

namespace eng {

namespace {

// SDL's steps for every pixel, in its integer arithmetic (every division rounds down).
inline std::uint32_t blendPixel(std::uint32_t s, std::uint32_t d, std::uint32_t mr, std::uint32_t mg,
                                std::uint32_t mb, std::uint32_t ma) {
    // Arguments must be 0 to 255. Each product is divided on its own and rounds down: a source
    // alpha of 128 under a modulation of 128 gives 16384 / 255 = 64.
    std::uint32_t sa = (s >> 24) * ma / 255;
    std::uint32_t sr = ((s >> 16) & 0xFF) * mr / 255, sg = ((s >> 8) & 0xFF) * mg / 255,
                  sb = (s & 0xFF) * mb / 255;
    // Both early returns give what the full formula would: at 0 the frame's share is 255 / 255 of
    // it, at 255 it is nothing. They only save work.
    if (sa == 0) return d;
    if (sa == 255) return 0xFF000000u | sr << 16 | sg << 8 | sb;
    sr = sr * sa / 255;
    sg = sg * sa / 255;
    sb = sb * sa / 255;
    const std::uint32_t rest = 255 - sa;
    // A channel of the source's part is at most sa and the frame's at most 255 - sa, so no sum
    // passes 255 and carries into its neighbour. With sa 128, a red of 200 becomes 100, a frame
    // red of 50 adds 127 * 50 / 255 = 24, and the result is 124.
    const std::uint32_t da = sa + rest * (d >> 24) / 255;
    const std::uint32_t dr = sr + rest * ((d >> 16) & 0xFF) / 255;
    const std::uint32_t dg = sg + rest * ((d >> 8) & 0xFF) / 255;
    const std::uint32_t db = sb + rest * (d & 0xFF) / 255;
    return da << 24 | dr << 16 | dg << 8 | db;
}

#if defined(__SSE2__)
// x / 255, exact for every x up to 255 * 255, in 16-bit lanes.
inline __m128i div255(__m128i x) {
    // Computes (x + 1 + (x >> 8)) >> 8. For 254 that is 255 >> 8 = 0, for 255 it is 256 >> 8 = 1,
    // and for 65025 it is 65280 >> 8 = 255. The largest sum still fits 16 bits if taken as
    // unsigned, so the shifts must be the logical ones.
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels as 16-bit lanes (blue, green, red, alpha each): the same arithmetic as blendPixel. The colour is
// multiplied by the alpha, the alpha lane by 255 (which keeps it); the frame's share is (255 - alpha).
template <bool Modulate>
inline __m128i blendTwo(__m128i s, __m128i d, __m128i mod) {
    if (Modulate) s = div255(_mm_mullo_epi16(s, mod));
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i c255 = _mm_set1_epi16(255);
    // Copies lane 3 of each pixel, its alpha, over all four of its lanes. This comes after the
    // modulation, so the alpha used below is the modulated one.
    const __m128i a =
        _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    const __m128i by = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, c255));
    const __m128i own = div255(_mm_mullo_epi16(s, by));
    return _mm_add_epi16(own, div255(_mm_mullo_epi16(_mm_sub_epi16(c255, a), d)));
}

// Two pixels: a constant colour already multiplied by its alpha (the alpha lane holds the alpha), plus the
// frame's share.
inline __m128i fillTwo(__m128i own, __m128i rest, __m128i d) {
    // Needs own and rest to come from the same alpha: then the two parts add up to 255 at most and
    // the later packing to bytes never has to clip.
    return _mm_add_epi16(own, div255(_mm_mullo_epi16(rest, d)));
}
#endif

// Blends n pixels of in over out, with no alignment needed. An n of 0 does nothing, which
// blendOver relies on when a row has no blended part before or after its opaque run.
template <bool Modulate>
void blendRow(const std::uint32_t* in, std::uint32_t* out, int n, const Color3B& color, std::uint32_t alpha) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The intrinsic takes the highest lane first, so alpha, red, green, blue here lines up with
    // ARGB pixels widened from memory, whose lowest byte is blue.
    const __m128i mod = _mm_set_epi16(static_cast<short>(alpha), color.r, color.g, color.b,
                                      static_cast<short>(alpha), color.r, color.g, color.b);
    const __m128i opaque = _mm_set1_epi32(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        const __m128i sa = _mm_srli_epi32(s, 24);
        // Four transparent pixels leave the frame as it is (modulated or not); four opaque ones, unmodulated,
        // replace it.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;
        // Modulated pixels can't take this shortcut: an opaque source pixel still has to be tinted
        // or faded.
        if (!Modulate && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
        // Interleaving with zero widens each byte to 16 bits, room for a product of 255 * 255. The
        // low half holds the first two pixels and the high half the last two, and packing puts
        // them back in that order.
        const __m128i lo = blendTwo<Modulate>(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), mod);
        const __m128i hi = blendTwo<Modulate>(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), mod);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // The last one to three pixels, or the whole row without SSE2. Both paths must round alike, or
    // a picture's right edge would differ from the rest.
    for (; i < n; ++i) out[i] = blendPixel(in[i], out[i], color.r, color.g, color.b, alpha);
}

}  // namespace

// The result only points into the stretch, which must outlive it. fromWidth and fromHeight stay 0,
// so blendOver reads these pixels one to one.
BlendSource blendSource(const KeptStretch& stretch) {
    BlendSource s;
    s.pixels = static_cast<const std::uint32_t*>(stretch.pixels->pixels);
    s.pitch = stretch.pixels->pitch / 4;
    s.width = stretch.pixels->w;
    s.height = stretch.pixels->h;
    s.firstColumn = stretch.firstColumn.data();
    s.endColumn = stretch.endColumn.data();
    s.opaqueFirst = stretch.opaqueFirst.data();
    s.opaqueEnd = stretch.opaqueEnd.data();
    return s;
}

BlendSource blendSource(SDL_Surface* picture, int x, int y, int w, int h, int toWidth, int toHeight) {
    BlendSource s;
    s.pitch = picture->pitch / 4;
    // The pointer starts at the rectangle's corner, so blendOver counts rows and columns from 0.
    // The pitch stays that of the whole picture, to step from row to row.
    s.pixels =
        static_cast<const std::uint32_t*>(picture->pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch + x;
    s.width = toWidth;
    s.height = toHeight;
    // At equal sizes both stay 0 and blendOver reads the rows in place instead of gathering them.
    if (w != toWidth || h != toHeight) {
        s.fromWidth = w;
        s.fromHeight = h;
    }
    return s;
}

void blendOver(SDL_Surface* frame, int x, int y, const BlendSource& source, const Color3B& color,
               std::uint8_t alpha) {
    // For a source 50 wide at x = -10, x0 is 0 and x1 is 40, so source columns 10 to 49 are drawn.
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(frame->w, x + source.width), y1 = std::min(frame->h, y + source.height);
    if (x0 >= x1 || y0 >= y1) return;
    const bool modulate = alpha != 255 || !(color == Color3B::WHITE);
    const bool locked = SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) == 0;
    const int framePitch = frame->pitch / 4;
    // A stretch made row by row as it is drawn: SDL's steps through the source, in 16.16 fixed point from
    // half a step, and the visible columns of each row gathered.
    const bool stretch = source.fromWidth > 0 && source.fromHeight > 0;
    // The early return above has ruled out a width or height of 0, so the divisions can't fail.
    // Going from 100 to 200 columns the step is 32768, and columns 0, 1 and 2 read source columns
    // 0, 0 and 1. The arithmetic fits 32 bits while the source side is below 65536.
    const std::uint32_t stepX =
        stretch ? (static_cast<std::uint32_t>(source.fromWidth) << 16) / source.width : 0;
    const std::uint32_t stepY =
        stretch ? (static_cast<std::uint32_t>(source.fromHeight) << 16) / source.height : 0;
    std::vector<std::uint32_t> columns, gathered;
    if (stretch) {
        gathered.resize(static_cast<std::size_t>(source.width));
        // The column choice is the same for every row, so it is worked out once, starting at the
        // first visible column.
        for (int col = x0 - x; col < x1 - x; ++col) columns.push_back((stepX / 2 + stepX * col) >> 16);
    }
    for (int row = y0; row < y1; ++row) {
        const int sy = row - y;
        int from = x0 - x, to = x1 - x;  // source columns
        if (source.firstColumn) {
            from = std::max(from, static_cast<int>(source.firstColumn[sy]));
            to = std::min(to, static_cast<int>(source.endColumn[sy]));
        }
        if (from >= to) continue;
        const std::uint32_t* in = source.pixels + static_cast<std::ptrdiff_t>(sy) * source.pitch;
        if (stretch) {
            const std::uint32_t* line =
                source.pixels + static_cast<std::ptrdiff_t>((stepY / 2 + stepY * sy) >> 16) * source.pitch;
            // gathered is indexed by the drawn column, like an unstretched row, so the code below
            // needs no second case.
            for (int col = from; col < to; ++col) gathered[col] = line[columns[col - (x0 - x)]];
            in = gathered.data();
        }
        // Offset by x so that one column index serves both in and out. With a negative x, adding
        // from brings it back inside the row.
        std::uint32_t* out =
            static_cast<std::uint32_t*>(frame->pixels) + static_cast<std::ptrdiff_t>(row) * framePitch + x;
        if (modulate) {
            blendRow<true>(in + from, out + from, to - from, color, alpha);
            continue;
        }
        // Unmodulated, the opaque run replaces what is under it.
        int runFrom = to, runTo = to;
        // The run starts out empty at the end of the row, so without a known run the first blend
        // covers everything. With columns 10 to 50 and a run of 5 to 30, nothing is blended before
        // it, 20 pixels are copied and the last 20 blended.
        if (source.opaqueFirst && source.opaqueFirst[sy] < source.opaqueEnd[sy]) {
            runFrom = std::clamp(static_cast<int>(source.opaqueFirst[sy]), from, to);
            runTo = std::clamp(static_cast<int>(source.opaqueEnd[sy]), runFrom, to);
        }
        blendRow<false>(in + from, out + from, runFrom - from, color, 255);
        std::memcpy(out + runFrom, in + runFrom, static_cast<std::size_t>(runTo - runFrom) * 4);
        blendRow<false>(in + runTo, out + runTo, to - runTo, color, 255);
    }
    if (locked) SDL_UnlockSurface(frame);
}

void fillOver(SDL_Surface* frame, const SDL_Rect& rect, const Color4B& color) {
    const int x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const int x1 = std::min(frame->w, rect.x + rect.w), y1 = std::min(frame->h, rect.y + rect.h);
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t a = color.a, rest = 255 - a;
    // The colour is multiplied by its alpha once for the whole fill: alpha 128 and red 200 give
    // 100, to which each pixel adds 127 / 255 of its own red.
    const std::uint32_t r = color.r * a / 255, g = color.g * a / 255, b = color.b * a / 255;
    const bool locked = SDL_MUSTLOCK(frame) && SDL_LockSurface(frame) == 0;
    const int framePitch = frame->pitch / 4;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Same lane order as the widened frame pixels. The alpha lane holds the plain alpha, since
    // only the colour is multiplied by it.
    const __m128i own = _mm_set_epi16(static_cast<short>(a), static_cast<short>(r), static_cast<short>(g),
                                      static_cast<short>(b), static_cast<short>(a), static_cast<short>(r),
                                      static_cast<short>(g), static_cast<short>(b));
    const __m128i share = _mm_set1_epi16(static_cast<short>(rest));
#endif
    for (int row = y0; row < y1; ++row) {
        std::uint32_t* out =
            static_cast<std::uint32_t*>(frame->pixels) + static_cast<std::ptrdiff_t>(row) * framePitch;
        int col = x0;
#if defined(__SSE2__)
        for (; col + 4 <= x1; col += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + col));
            const __m128i lo = fillTwo(own, share, _mm_unpacklo_epi8(d, zero));
            const __m128i hi = fillTwo(own, share, _mm_unpackhi_epi8(d, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + col), _mm_packus_epi16(lo, hi));
        }
#endif
        // Finishes the columns that don't fill a group of four, with the same rounding as fillTwo.
        for (; col < x1; ++col) {
            const std::uint32_t d = out[col];
            out[col] = (a + rest * (d >> 24) / 255) << 24 | (r + rest * ((d >> 16) & 0xFF) / 255) << 16 |
                       (g + rest * ((d >> 8) & 0xFF) / 255) << 8 | (b + rest * (d & 0xFF) / 255);
        }
    }
    if (locked) SDL_UnlockSurface(frame);
}

}  // namespace eng
