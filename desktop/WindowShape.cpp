// The desktop window's size rule.
#include "desktop/WindowShape.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Fits a requested window size to the scene's proportions. KeptWindowSize first picks the side
// that leads, then applies the screen's bound and last the smallest width, with the helpers
// deriving the other side by rounding.
int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

WindowSize byWidth(int width, WindowSize shape) {
    return {width, rounded(static_cast<double>(width) * shape.height / shape.width)};
}

WindowSize byHeight(int height, WindowSize shape) {
    return {rounded(static_cast<double>(height) * shape.width / shape.height), height};
}

// The largest size of the shape inside the box.
WindowSize inside(WindowSize box, WindowSize shape) {
    const WindowSize wide = byWidth(box.width, shape);
    return wide.height <= box.height ? wide : byHeight(box.height, shape);
}

}  // namespace

WindowSize KeptWindowSize(WindowSize shown, WindowSize asked, WindowSize shape, WindowSize bound) {
    if (shape.width <= 0 || shape.height <= 0 || asked.width <= 0 || asked.height <= 0) return asked;
    // Within a pixel: what rounding leaves of the shape at any size.
    const long off = std::labs(static_cast<long>(asked.width) * shape.height -
                               static_cast<long>(asked.height) * shape.width);
    WindowSize kept = asked;
    // Cross products avoid a division. For shape 1280 x 720, a request of 1000 x 563 is off by 640
    // and stays, while 1000 x 600 is off by 48000 and is corrected.
    if (off > std::max(shape.width, shape.height)) {
        if (asked.height == shown.height)
            kept = byWidth(asked.width, shape);
        else if (asked.width == shown.width)
            kept = byHeight(asked.height, shape);
        else
            kept = inside(asked, shape);
    }
    if (bound.width > 0 && bound.height > 0 && (kept.width > bound.width || kept.height > bound.height))
        kept = inside(bound, shape);
    // Comes last, so the smallest width wins even over a narrower bound.
    if (kept.width < kSmallestWindowWidth) kept = byWidth(kSmallestWindowWidth, shape);
    return kept;
}
