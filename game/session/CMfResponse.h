// The one lobby request whose reply is awaited: its session number and its kind (1 = idle).
#pragma once

#include "game/platform/Singleton.h"

class CMfResponse : public Singleton<CMfResponse> {
public:
    void Reset() {
        session_ = 0;
        status_ = 1;
    }
    int GetSession() const { return session_; }
    void SetSession(int session) { session_ = session; }
    int GetStatus() const { return status_; }
    void SetStatus(int status) { status_ = status; }
    bool IsIdle() const { return status_ == 1; }

private:
    int session_ = 0;
    int status_ = 1;
};
