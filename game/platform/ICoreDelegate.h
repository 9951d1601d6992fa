// The identity provider behind ICore: device identifiers, the logged-in user and the shared folders.
#pragma once

#include <string>

// The buffer forms copy at most 31 bytes into the caller's zeroed 32-byte buffer, without a
// terminator, and write nothing when the identifier is unavailable; texts are "" then.
class ICoreDelegate {
public:
    virtual void getSystemIdQK(char* dst) = 0;
    virtual void getImeiQK(char* dst) = 0;
    virtual void getSystemId(char* dst) = 0;
    virtual void getDeviceId(char* dst) = 0;
    virtual void getLine1Number(char* dst) = 0;
    virtual std::string getMacAddess() = 0;
    virtual std::string getImei() = 0;
    virtual std::string getImsi() = 0;
    virtual std::string getSystemId() = 0;
    virtual std::string getSimSerialNumber() = 0;
    virtual int getUserId() = 0;
    virtual const char* getUserName() = 0;
    virtual const char* getNickName() = 0;
    virtual const char* getTicket() = 0;
    virtual std::string getCommonFilePath() = 0;
    virtual std::string getCommonUslPath() = 0;

protected:
    ~ICoreDelegate() = default;
};
