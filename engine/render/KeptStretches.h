// Parts of one picture stretched by nearest pixel, kept while they are drawn at the same size frame after
// frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace eng {

// A stretch as SDL's software renderer makes it (the same source pixel for every target pixel), with what
// blending it can skip or copy: per row, the columns [first, end) outside which every pixel is transparent,
// and the longest run of opaque pixels [opaqueFirst, opaqueEnd) (empty when there is none).
struct KeptStretch {
    SDL_Surface* pixels = nullptr;  // 32-bit ARGB, toWidth x toHeight
    std::vector<std::uint16_t> firstColumn, endColumn, opaqueFirst, opaqueEnd;
};

class KeptStretches {
public:
    KeptStretches() = default;
    ~KeptStretches();
    KeptStretches(const KeptStretches&) = delete;
    KeptStretches& operator=(const KeptStretches&) = delete;

    // The rectangle (x, y, w, h) of `picture` (32-bit ARGB) stretched to toWidth x toHeight. Made the second
    // time it is asked for among the recent requests (a background scaled to the view, a sheet's frames drawn
    // at the view's scale) and kept while it is asked for; null the first time, for a rectangle not wholly
    // inside the picture and for one larger than everything kept may be. The least recently used stretches
    // make room for new ones. `frame` is the caller's frame number, for dropUnusedBefore.
    const KeptStretch* get(SDL_Surface* picture, int x, int y, int w, int h, int toWidth, int toHeight,
                           unsigned long frame = 0);
    // Lets go of the large stretches (kLargePixels and more) last asked for before `frame`: a screen's
    // background after the screen is left. Small ones stay until the allowance needs their room: dropped
    // and made again as a hand goes, their memory would fragment the heap.
    void dropUnusedBefore(unsigned long frame);
    // Lets go of every stretch, small ones too, last asked for before `frame`: once a screen is left for
    // another, what only it drew would otherwise stay as long as its picture does (a sheet the next screen
    // shares), one more each time it drew a part it had not drawn before.
    void dropAllUnusedBefore(unsigned long frame);
    void clear();
    std::size_t keptPixels() const { return keptPixels_; }

    // Everything kept for one picture stays under this many pixels (32 MB).
    static constexpr std::size_t kMaxPixels = 8u << 20;
    // A stretch this large (256 KB) has memory of its own from the system, given back when it goes.
    static constexpr std::size_t kLargePixels = 256 * 256;

private:
    struct Key {
        int x = 0, y = 0, w = 0, h = 0, toWidth = 0, toHeight = 0;
        bool operator==(const Key& o) const {
            return x == o.x && y == o.y && w == o.w && h == o.h && toWidth == o.toWidth &&
                   toHeight == o.toHeight;
        }
    };
    struct Entry {
        Key key;
        KeptStretch stretch;
        std::uint64_t lastUse = 0;
        unsigned long lastFrame = 0;
    };
    static bool make(SDL_Surface* picture, const Key& key, KeptStretch* out);
    void dropUnused(unsigned long frame, std::size_t fromPixels);

    std::vector<Entry> kept_;
    std::vector<Key> asked_;  // asked once, oldest first
    std::size_t keptPixels_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace eng
