// Payload of "NOTIFY_PATCH_RESULT": the Java side's result of applying an update patch.
#pragma once

#include "engine/base/Ref.h"

class PatchResultInfo : public eng::Ref {
public:
    static PatchResultInfo* create() { return eng::createAutoreleased<PatchResultInfo>(); }
    bool init() { return true; }

    int result = 0;
    char path[260] = {};  // NUL-terminated, zero-filled
};
