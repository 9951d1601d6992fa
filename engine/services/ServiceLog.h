// Log lines of the engine services, routed to the engine's log sink.
#pragma once

namespace eng {
namespace services_detail {

// printf-style; one line per call, no trailing newline needed.
void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace services_detail
}  // namespace eng
