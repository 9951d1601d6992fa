// Bounded formatting.
#include "engine/base/Format.h"

#include <cstdio>

namespace eng {

// Formats printf-style text through a fixed stack buffer, cutting longer results to its size less
// the terminator; a null format or a formatting error gives an empty string.
std::string boundedVFormat(const char* format, va_list args) {
    if (!format) return std::string();
    char buffer[kFormatBufferSize];
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (n < 0) return std::string();
    // vsnprintf returns the uncut length, which may exceed the buffer.
    std::size_t length =
        static_cast<std::size_t>(n) < sizeof buffer ? static_cast<std::size_t>(n) : sizeof buffer - 1;
    return std::string(buffer, length);
}

std::string boundedFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = boundedVFormat(format, args);
    va_end(args);
    return text;
}

}  // namespace eng
