// Bounded reading of a server's bytes: the one log line of a refused body.
#include "game/table/WireReader.h"

#include <cstdio>

#include "engine/base/Log.h"

namespace table::wire {

bool vrefuse(const Voice& voice, const char* what, int len, const char* why, va_list args) {
    char reason[160];
    std::vsnprintf(reason, sizeof reason, why, args);
    eng::log("%s: %s of %d bytes %s%s%s", voice.who, what, len, voice.verdict, reason, voice.close);
    return false;
}

bool refuse(const Voice& voice, const char* what, int len, const char* why, ...) {
    va_list args;
    va_start(args, why);
    vrefuse(voice, what, len, why, args);
    va_end(args);
    return false;
}

}  // namespace table::wire
