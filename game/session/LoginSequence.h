// The one login sequence of the login screens: login, entering the game, the stored user record; and the
// one-key registration. Each screen hears of it through its own listener and shows what it shows.
#pragma once

#include <string>

#include "engine/services/HttpRequest.h"
#include "game/session/AccountService.h"

namespace eng {
class HttpResponse;
}

namespace account {

enum class LoginStep { kLogin, kRegistration, kEnterGame };

// What the screen running the sequence is told. The sequence ends with a failure, a registration or the
// login itself.
class LoginSequenceListener {
public:
    // A reply of the step arrived, before it is read. False: the screen is gone, the reply changes
    // nothing and the sequence ends.
    virtual bool LoginSequenceListener_onReply(LoginStep step) = 0;
    // The step failed. result is readReply's (web::kNoResponse without a response); a reply whose
    // record the readers refuse reads web::kResultFailure. message: the service's message.
    virtual void LoginSequenceListener_onFailed(LoginStep step, int result, const std::string& message) = 0;
    // The enter-the-game request is under way (after a login, the account is stored and remembered).
    virtual void LoginSequenceListener_onEnteringGame() = 0;
    // The registration's account is stored and remembered with its password.
    virtual void LoginSequenceListener_onRegistered(const AccountReply& reply) = 0;
    // The user record that entered the game is stored: the user is logged in.
    virtual void LoginSequenceListener_onLoggedIn() = 0;

protected:
    ~LoginSequenceListener() = default;
};

// The requests complete on the screen's own completions (the screen stays retained while one is under way),
// which hand their response to the matching *Answered operation.
class LoginSequence {
public:
    struct Completions {
        eng::SEL_HttpResponse login;
        eng::SEL_HttpResponse enterGame;
        eng::SEL_HttpResponse registration;
    };
    LoginSequence(eng::Ref* screen, LoginSequenceListener* listener, Completions completions);

    // The login with a verification code ("" when none is asked for); the password is kept for the reply
    // only, to be remembered with the account.
    void logIn(const std::string& name, const std::string& password, const std::string& code);
    void registerAccount();
    // Entering the game alone, with an account sign already stored.
    void enterGame(const std::string& accountSign);

    void loginAnswered(eng::HttpResponse* response);
    void enterGameAnswered(eng::HttpResponse* response);
    void registrationAnswered(eng::HttpResponse* response);

    // The name of the last login sent.
    const std::string& name() const { return name_; }

private:
    eng::Ref* screen_;
    LoginSequenceListener* listener_;
    Completions completions_;
    std::string name_;
    std::string password_;
};

}  // namespace account
