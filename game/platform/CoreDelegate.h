// The identity provider over the Java bridge and the session record.
#pragma once

#include "game/platform/ICoreDelegate.h"
#include "game/platform/Singleton.h"

class CoreDelegate : public ICoreDelegate, public Singleton<CoreDelegate> {
public:
    void getSystemIdQK(char* dst) override;
    void getImeiQK(char* dst) override;
    void getSystemId(char* dst) override;
    void getDeviceId(char* dst) override;
    void getLine1Number(char* dst) override;
    std::string getMacAddess() override;
    std::string getImei() override;
    std::string getImsi() override;
    std::string getSystemId() override;
    std::string getSimSerialNumber() override;
    // The session's user id, account name, nickname and sign; 0 / "" before the session exists.
    int getUserId() override;
    const char* getUserName() override;
    const char* getNickName() override;
    const char* getTicket() override;
    std::string getCommonFilePath() override;
    std::string getCommonUslPath() override;
};
