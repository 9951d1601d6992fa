// The stacked login dialog: name and password boxes filled from the remembered accounts, the
// drop-down of remembered accounts, login, one-key registration and the lost-password reset.
#pragma once

#include "game/ui/BaseLayer.h"

class LoginListener;

class LoginLayer : public BaseLayer {
public:
    static LoginLayer* create(LoginListener* listener);
    bool init() override;

    // Verify mode with the name filled in: the service asked this name for a verification code.
    void ShowVerify(const char* name);

    LoginListener* getListener() const { return m_pListener; }

protected:
    LoginListener* m_pListener = nullptr;
};
