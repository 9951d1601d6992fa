// Formats service log lines and hands them to the engine's log sink.
#include "engine/services/ServiceLog.h"

#include <cstdarg>
#include <cstdio>

namespace eng {
namespace services_detail {

void logLine(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", line);
}

}  // namespace services_detail
}  // namespace eng
