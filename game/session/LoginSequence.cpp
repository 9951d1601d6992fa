// The login sequence the login screens share.
#include "game/session/LoginSequence.h"

#include <json/value.h>

#include "game/session/UserManage.h"
#include "game/session/WebService.h"

namespace account {

// Drives login as two chained requests and registration as a single one. logIn leads to
// loginAnswered, which sends enterGame with the sign from the reply, and enterGameAnswered ends
// with the user logged in; a registration stops at onRegistered. In each answer the listener is
// asked first whether to go on, then the reply is read, then accepted. The listener is called
// without a null test, so it must be set and outlive the sequence.
LoginSequence::LoginSequence(eng::Ref* screen, LoginSequenceListener* listener, Completions completions)
    : screen_(screen), listener_(listener), completions_(completions) {}

void LoginSequence::logIn(const std::string& name, const std::string& password, const std::string& code) {
    name_ = name;
    password_ = password;
    web::get(loginUrl(name, password, code), screen_, completions_.login);
}

void LoginSequence::registerAccount() {
    web::get(registrationUrl(), screen_, completions_.registration);
}

void LoginSequence::enterGame(const std::string& accountSign) {
    web::get(enterGameUrl(accountSign), screen_, completions_.enterGame);
    listener_->LoginSequenceListener_onEnteringGame();
}

// A reply the readers refuse is a failed step like an unreadable one.
static int failureOf(int result) {
    // A successful result gets here only when the record was refused, so it turns into a failure;
    // other results, such as no response, pass unchanged.
    return result == web::kResultSuccess ? web::kResultFailure : result;
}

void LoginSequence::loginAnswered(eng::HttpResponse* response) {
    markAnswered();
    std::string password;
    // Emptied before anything can return, so the member does not keep the password after a failed
    // reply or a closed screen.
    password.swap(password_);
    if (!listener_->LoginSequenceListener_onReply(LoginStep::kLogin)) return;
    Json::Value data;
    std::string message;
    const int result = web::readReply(response, data, message);
    AccountReply reply;
    // acceptLogin runs only on a successful result; the order of the test keeps a failed reply
    // from reaching it.
    if (result != web::kResultSuccess || !acceptLogin(data, password, reply)) {
        listener_->LoginSequenceListener_onFailed(LoginStep::kLogin, failureOf(result), message);
        return;
    }
    enterGame(reply.Sign);
}

void LoginSequence::enterGameAnswered(eng::HttpResponse* response) {
    if (!listener_->LoginSequenceListener_onReply(LoginStep::kEnterGame)) return;
    Json::Value data;
    std::string message;
    const int result = web::readReply(response, data, message);
    // The user record is offered to UserManage only after a successful reply, and a refusal there
    // is reported as a failed step.
    if (result != web::kResultSuccess || !UserManage::instance()->getAllInfoByValue(data)) {
        listener_->LoginSequenceListener_onFailed(LoginStep::kEnterGame, failureOf(result), message);
        return;
    }
    listener_->LoginSequenceListener_onLoggedIn();
}

void LoginSequence::registrationAnswered(eng::HttpResponse* response) {
    markAnswered();
    if (!listener_->LoginSequenceListener_onReply(LoginStep::kRegistration)) return;
    Json::Value data;
    std::string message;
    const int result = web::readReply(response, data, message);
    AccountReply reply;
    if (result != web::kResultSuccess || !acceptRegistration(data, reply)) {
        listener_->LoginSequenceListener_onFailed(LoginStep::kRegistration, failureOf(result), message);
        return;
    }
    // The sequence does not enter the game from here; the screen does so by calling enterGame with
    // the reply's sign.
    listener_->LoginSequenceListener_onRegistered(reply);
}

}  // namespace account
