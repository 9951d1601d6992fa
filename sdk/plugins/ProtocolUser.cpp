// The desktop user plug-in.
#include "sdk/plugins/ProtocolUser.h"

#include "engine/services/UserDefault.h"

namespace plugins {

// Answers logins on the spot from a settings key: the listener is called before login or logout
// returns. A successful login fills in a fixed account and logout empties it.
void ProtocolUser::report(UserActionResultCode code, const char* message) {
    if (listener_) listener_->onActionResult(this, code, message);
}

void ProtocolUser::login() {
    std::string answer = eng::UserDefault::getInstance().getStringForKey("plugin_user_result", "success");
    if (answer == "success") {
        // The account is filled in before the report, so the listener can already read it.
        logined_ = true;
        uin_ = "desktop";
        session_ = "desktop-session";
        nick_ = "desktop";
        report(kLoginSucceed, "login succeeded");
    } else {
        report(kLoginFailed, answer == "cancel" ? "login cancelled" : "login failed");
    }
}

void ProtocolUser::logout() {
    logined_ = false;
    uin_.clear();
    session_.clear();
    nick_.clear();
    report(kLogoutSucceed, "logout succeeded");
}

void ProtocolUser::switchUser() {
    logout();
    login();
}

}  // namespace plugins
