// The password reset of a one-key account: the account name, a new password and the device's ids.
#pragma once

#include "game/ui/BaseLayer.h"

class LoginListener;

class LostPwdLayer : public BaseLayer {
public:
    static LostPwdLayer* create(LoginListener* listener, const char* accountName);
    bool init() override;

protected:
    LoginListener* m_pListener = nullptr;
};
