// The new account's name and password after a one-key registration (types 1 and 2) or a password
// reset (type 3); confirming logs in with them through the listener.
#pragma once

#include <string>

#include "game/ui/BaseLayer.h"

class LoginListener;

class SignupFinishLayer : public BaseLayer {
public:
    enum { kTypeRegistered = 2, kTypeReset = 3 };

    static SignupFinishLayer* create(int type, LoginListener* listener, const char* name, const char* password);
    bool init() override;

    int getType() const { return m_nType; }
    const std::string& getName() const { return m_sName; }
    const std::string& getPassword() const { return m_sPassword; }

protected:
    int m_nType = kTypeRegistered;
    LoginListener* m_pListener = nullptr;
    std::string m_sName;
    std::string m_sPassword;
};
