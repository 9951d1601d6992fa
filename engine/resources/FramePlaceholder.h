// The marked stand-in picture shown where code names a sprite frame that no loaded sheet holds.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace eng {

class SpriteFrame;
class Texture2D;

// A box with a magenta border and diagonal cross over a dark translucent fill, the missing name
// written small inside it: visible on any background and readable in a screenshot, so a missing
// picture is found by looking instead of by a layout that silently collapsed.
//
// The texture is drawn in pixels (points times the content scale factor) from integer arithmetic
// and the one installed font, so it is the same on every run. It is made once per name and pixel
// size and kept in the director's texture cache under a key no file can have.
class FramePlaceholder {
public:
    // Side of the box when the caller knows no size, in points.
    static constexpr float kDefaultSide = 64;
    // A side beyond this is clamped: a size taken from outside data must not allocate gigabytes.
    static constexpr float kMaxSide = 2048;

    // The size a placeholder takes for a caller's wish: a side of 0 or less (or not a number)
    // takes the default, others are clamped to [1, kMaxSide].
    static Size sizeFor(const Size& asked);
    // Never null unless the memory for a picture cannot be had.
    static Texture2D* texture(const std::string& name, const Size& points = Size());
    // A new autoreleased frame over the whole placeholder texture.
    static SpriteFrame* frame(const std::string& name, const Size& points = Size());
    // The name fit for one log line: control bytes and bytes outside UTF-8 become \xNN, and
    // the result is cut at 200 bytes with "..." so a pathological name cannot flood the log.
    static std::string printable(const std::string& name);
    // The key in the texture cache (tests and the cache dump).
    static std::string cacheKey(const std::string& name, int pixelsWide, int pixelsHigh);
};

}  // namespace eng
