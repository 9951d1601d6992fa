// What the platform services read and write of the session record.
#include "game/platform/SessionRecord.h"

namespace {

// Remembers the last network state and passes it to the session record whenever an accessor is
// installed.
SessionRecordAccessor s_accessor = nullptr;
int s_networkState = 0;

}  // namespace

void SessionRecord_install(SessionRecordAccessor accessor) {
    s_accessor = accessor;
    // The accessor must be stored first, because SessionRecord_get reads it.
    if (ISessionRecord* record = SessionRecord_get()) record->setNetworkState(s_networkState);
}

ISessionRecord* SessionRecord_get() {
    return s_accessor ? s_accessor() : nullptr;
}

int SessionRecord_networkState() {
    return s_networkState;
}

void SessionRecord_setNetworkState(int state) {
    s_networkState = state;
    if (ISessionRecord* record = SessionRecord_get()) record->setNetworkState(state);
}
