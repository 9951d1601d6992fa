// The new account's name and password after a one-key registration (types 1 and 2) or a password
// reset (type 3); confirming closes it and logs in with them through the listener.
#pragma once

#include <string>

#include "game/ui/BaseLayer.h"

namespace eng {
class LabelTTF;
}
class LoginListener;

class SignupFinishLayer : public BaseLayer {
public:
    enum { kTypeRegistered = 2, kTypeReset = 3 };

    static SignupFinishLayer* create(int type, LoginListener* listener, const char* name,
                                     const char* password);
    bool init() override;

    void menuSubmitCallback(eng::Ref* sender);
    // The layer stays until confirmed.
    bool baseKeyBackClicked() override { return false; }

    int getType() const { return m_nType; }
    const std::string& getName() const { return m_sName; }
    const std::string& getPassword() const { return m_sPassword; }
    eng::LabelTTF* getNameLabel() const { return m_pNameLabel; }
    eng::LabelTTF* getPasswordLabel() const { return m_pPasswordLabel; }

protected:
    int m_nType = kTypeRegistered;
    LoginListener* m_pListener = nullptr;
    std::string m_sName;
    std::string m_sPassword;
    eng::LabelTTF* m_pNameLabel = nullptr;
    eng::LabelTTF* m_pPasswordLabel = nullptr;
};
