// Bounded reading of a server's bytes: the one log line of a refused body.
#include "game/table/WireReader.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "game/table/CTableState.h"

namespace table::wire {

// Formats the reason first and then wraps it in the voice's words. A reason longer than 159
// characters is cut by vsnprintf, which still terminates it. The refuse functions both end here,
// so the log line has one shape.
bool vrefuse(const Voice& voice, const char* what, int len, const char* why, va_list args) {
    char reason[160];
    std::vsnprintf(reason, sizeof reason, why, args);
    eng::log("%s: %s of %d bytes %s%s%s", voice.who, what, len, voice.verdict, reason, voice.close);
    return false;
}

// Variadic arguments cannot be passed on directly, so they go to vrefuse as a va_list, which is
// closed before returning.
bool refuse(const Voice& voice, const char* what, int len, const char* why, ...) {
    va_list args;
    va_start(args, why);
    vrefuse(voice, what, len, why, args);
    va_end(args);
    return false;
}

bool Reader::refuse(const char* what, int len, const char* why, ...) const {
    va_list args;
    va_start(args, why);
    vrefuse(*voice_, what, len, why, args);
    va_end(args);
    return false;
}

bool isChair(int chair) {
    return CTableState::IsChair(chair);
}

bool chairOrNone(int chair) {
    return chair == -1 || CTableState::IsChair(chair);
}

// An empty list passes: with n at 0 no id is read.
bool cards(const int* ids, int n) {
    for (int i = 0; i < n; ++i)
        if (!CTableState::IsCard(ids[i])) return false;
    return true;
}

// -1 marks an empty place and is skipped; other ids must be cards.
bool cardsOrNone(const int* ids, int n) {
    for (int i = 0; i < n; ++i)
        if (ids[i] != -1 && !CTableState::IsCard(ids[i])) return false;
    return true;
}

}  // namespace table::wire
