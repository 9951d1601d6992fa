// The facade for device identity, the logged-in user and the checks of names and passwords typed in.
#pragma once

#include <string>

class ICoreDelegate;

class ICore {
public:
    static ICore* sharedCore();
    virtual ~ICore() = default;

    // The start scene installs the provider; until then the forwarders answer "" / 0 / nothing.
    void init(ICoreDelegate* provider) { provider_ = provider; }

    void getSystemIdQK(char* dst);
    void getImeiQK(char* dst);
    void getSystemId(char* dst);
    void getDeviceId(char* dst);
    void getLine1Number(char* dst);
    std::string getMacAddess();
    std::string getImei();
    std::string getImsi();
    std::string getSystemId();
    std::string getSimSerialNumber();
    int getUserId();
    const char* getUserName();
    const char* getTicket();
    std::string getCommonFilePath();
    std::string getCommonUslPath();

    // 31 characters into dst (no terminator): the first available of MAC, shared-list IMEI, IMSI
    // and SIM serial, padded with "0"; kept once found, tried again while none is available.
    void getHardId(char* dst);

    // 1 valid, 0 invalid with msg set to the text to show (left alone when valid). The name
    // checks take the text's GBK form and the text as typed (UTF-8); checkPassword takes the
    // GBK form of the user name and the password as typed.
    int checkNickName(const char* gbk, const char* utf8, const char*& msg);
    int checkLoginName(const char* gbk, const char* utf8, const char*& msg);
    int checkLoginPwd(const char* gbk, const char* utf8, const char*& msg);
    int checkSignUpName(const char* gbk, const char* utf8, const char*& msg);
    int checkPassword(const char* userName, const char* password, const char*& msg);

    // Forgets the hardware id found so far (tests).
    static void resetHardId();

private:
    static ICore* s_Instance;
    ICoreDelegate* provider_ = nullptr;
};
