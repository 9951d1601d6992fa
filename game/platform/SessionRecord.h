// What the platform services read and write of the session record, which lives in a layer above them.
#pragma once

// The session record (Global) implements this and installs its accessor at start-up; the bridge
// and the identity provider reach the session only through it.
class ISessionRecord {
public:
    virtual int sessionUserId() = 0;
    virtual const char* sessionUserName() = 0;
    virtual const char* sessionNickName() = 0;
    virtual const char* sessionTicket() = 0;
    virtual void setNetworkState(int state) = 0;

protected:
    ~ISessionRecord() = default;
};

// The accessor creates the record on first use (Singleton<Global>::instance).
using SessionRecordAccessor = ISessionRecord* (*)();

// Installing hands over a network state reported before the record existed. Main thread only.
void SessionRecord_install(SessionRecordAccessor accessor);
// The record, created by the accessor if needed; null while none is installed.
ISessionRecord* SessionRecord_get();
// The last network state the Java side reported (kept here too, so nothing is lost before install).
int SessionRecord_networkState();
void SessionRecord_setNetworkState(int state);
