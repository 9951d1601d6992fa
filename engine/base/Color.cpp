// Colour constants and conversions.
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace eng {

// Defines the named colours and converts float colours to bytes, channel by channel through
// toByte().
const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GRAY(166, 166, 166);

namespace {
std::uint8_t toByte(float v) {
    // NaN fails every ordered comparison, so the negated test catches it where v <= 0 would not.
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    // 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(v * 255.f));
}
}  // namespace

Color4B toColor4B(const Color4F& c) {
    return Color4B(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
}

}  // namespace eng
