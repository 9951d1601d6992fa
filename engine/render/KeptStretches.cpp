// Stretches kept per picture: made on the second request, dropped least recently used first.
#include "engine/render/KeptStretches.h"

#include <SDL.h>

#include <algorithm>

namespace eng {

namespace {
// Requests remembered once (a table draws a few hundred parts of its sheets a frame); a stretch asked for
// again after this many other new ones starts afresh.
constexpr std::size_t kAskedMemory = 256;
}  // namespace

KeptStretches::~KeptStretches() {
    clear();
}

void KeptStretches::clear() {
    for (Entry& e : kept_) SDL_FreeSurface(e.stretch.pixels);
    kept_.clear();
    asked_.clear();
    keptPixels_ = 0;
}

void KeptStretches::dropUnusedBefore(unsigned long frame) {
    dropUnused(frame, kLargePixels);
}

void KeptStretches::dropAllUnusedBefore(unsigned long frame) {
    dropUnused(frame, 0);
}

void KeptStretches::dropUnused(unsigned long frame, std::size_t fromPixels) {
    for (auto it = kept_.begin(); it != kept_.end();) {
        const std::size_t pixels = static_cast<std::size_t>(it->stretch.pixels->w) * it->stretch.pixels->h;
        if (it->lastFrame >= frame || pixels < fromPixels) {
            ++it;
            continue;
        }
        keptPixels_ -= pixels;
        SDL_FreeSurface(it->stretch.pixels);
        it = kept_.erase(it);
    }
}

const KeptStretch* KeptStretches::get(SDL_Surface* picture, int x, int y, int w, int h, int toWidth,
                                      int toHeight, unsigned long frame) {
    // The renderer cuts a rectangle reaching outside the picture without cutting the destination, a blit cuts
    // both: only whole rectangles stretch alike.
    if (!picture || x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > picture->w || y + h > picture->h ||
        toWidth <= 0 || toHeight <= 0 || toWidth > 0xFFFF || toHeight > 0xFFFF)
        return nullptr;
    const std::size_t pixels = static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight);
    if (pixels > kMaxPixels) return nullptr;
    const Key key{x, y, w, h, toWidth, toHeight};
    ++uses_;
    for (Entry& e : kept_)
        if (e.key == key) {
            e.lastUse = uses_;
            e.lastFrame = frame;
            return &e.stretch;
        }
    auto asked = std::find(asked_.begin(), asked_.end(), key);
    if (asked == asked_.end()) {
        if (asked_.size() >= kAskedMemory) asked_.erase(asked_.begin());
        asked_.push_back(key);
        return nullptr;
    }
    asked_.erase(asked);
    while (!kept_.empty() && keptPixels_ + pixels > kMaxPixels) {
        auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                       [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
        keptPixels_ -= static_cast<std::size_t>(oldest->stretch.pixels->w) * oldest->stretch.pixels->h;
        SDL_FreeSurface(oldest->stretch.pixels);
        kept_.erase(oldest);
    }
    Entry entry;
    entry.key = key;
    entry.lastUse = uses_;
    entry.lastFrame = frame;
    if (!make(picture, key, &entry.stretch)) return nullptr;
    keptPixels_ += pixels;
    kept_.push_back(std::move(entry));
    return &kept_.back().stretch;
}

bool KeptStretches::make(SDL_Surface* picture, const Key& key, KeptStretch* out) {
    // A view of the pixels, so that the blend mode set for the stretch is not the picture's: without blending
    // or modulation SDL stretches by its plain nearest-pixel scaler, whose choice of source pixels is the one
    // its blending scaler makes too.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(picture->pixels, picture->w, picture->h, 32,
                                                           picture->pitch, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* stretched =
        SDL_CreateRGBSurfaceWithFormat(0, key.toWidth, key.toHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = false;
    if (view && stretched) {
        SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
        SDL_Rect from{key.x, key.y, key.w, key.h};
        ok = SDL_BlitScaled(view, &from, stretched, nullptr) == 0;
    }
    if (view) SDL_FreeSurface(view);
    if (!ok) {
        if (stretched) SDL_FreeSurface(stretched);
        return false;
    }
    out->pixels = stretched;
    const std::size_t rows = static_cast<std::size_t>(key.toHeight);
    for (auto* v : {&out->firstColumn, &out->endColumn, &out->opaqueFirst, &out->opaqueEnd})
        v->assign(rows, 0);
    for (std::size_t row = 0; row < rows; ++row) {
        const auto* px =
            reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(stretched->pixels) +
                                            static_cast<std::ptrdiff_t>(row) * stretched->pitch);
        int first = 0, end = key.toWidth;
        while (first < end && (px[first] >> 24) == 0) ++first;
        while (end > first && (px[end - 1] >> 24) == 0) --end;
        int bestFirst = 0, bestEnd = 0;
        for (int col = first; col < end;) {
            if ((px[col] >> 24) != 0xFF) {
                ++col;
                continue;
            }
            const int runFirst = col;
            while (col < end && (px[col] >> 24) == 0xFF) ++col;
            if (col - runFirst > bestEnd - bestFirst) {
                bestFirst = runFirst;
                bestEnd = col;
            }
        }
        out->firstColumn[row] = static_cast<std::uint16_t>(first);
        out->endColumn[row] = static_cast<std::uint16_t>(end);
        out->opaqueFirst[row] = static_cast<std::uint16_t>(bestFirst);
        out->opaqueEnd[row] = static_cast<std::uint16_t>(bestEnd);
    }
    return true;
}

}  // namespace eng
