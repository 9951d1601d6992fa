// Bounded printf-style formatting: output is cut to fit a 1000-byte buffer (999 bytes + NUL).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace eng {

constexpr std::size_t kFormatBufferSize = 1000;

// At most kFormatBufferSize - 1 bytes; a longer result is cut there (even inside a UTF-8 sequence,
// like the fixed buffers the screens were written against). A bad format answers "".
std::string boundedFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string boundedVFormat(const char* format, va_list args);

}  // namespace eng
