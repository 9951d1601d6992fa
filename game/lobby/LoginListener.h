// What the login dialog, the sign-up result and the password reset tell the hall.
#pragma once

class LoginListener {
public:
    // The user is logged in and has entered the game: the hall starts its services.
    virtual void onLogin_Success() = 0;
    // Log in with this name and password (the hall sends the login and enters the game).
    virtual void onLogin_UserPwd(const char* user, const char* password) = 0;
    virtual void onLogin_Error() = 0;

protected:
    ~LoginListener() = default;
};
