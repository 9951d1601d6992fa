// The user (account login) protocol of the plug-in framework and its result listener.
#pragma once

#include <string>

#include "sdk/plugins/PluginProtocol.h"

namespace plugins {

enum UserActionResultCode { kLoginSucceed = 0, kLoginFailed = 1, kLogoutSucceed = 2 };

class ProtocolUser;

class UserActionListener {
public:
    virtual ~UserActionListener() = default;
    virtual void onActionResult(ProtocolUser* plugin, UserActionResultCode code, const char* message) = 0;
};

// The desktop stand-in answers every login at once, as the setting "plugin_user_result" says:
// "success" (the default), "failure" or "cancel" (reported as a failure).
class ProtocolUser : public PluginProtocol {
public:
    explicit ProtocolUser(std::string name) : name_(std::move(name)) {}
    std::string getPluginName() const override { return name_; }

    void setActionListener(UserActionListener* listener) { listener_ = listener; }
    UserActionListener* getActionListener() const { return listener_; }

    virtual void login();
    virtual void logout();
    virtual void switchUser();
    virtual bool isLogined() const { return logined_; }

    const std::string& getLoginUin() const { return uin_; }
    const std::string& getSessionID() const { return session_; }
    const std::string& getLoginNickName() const { return nick_; }

protected:
    void report(UserActionResultCode code, const char* message);

    std::string name_;
    UserActionListener* listener_ = nullptr;
    bool logined_ = false;
    std::string uin_, session_, nick_;
};

}  // namespace plugins
