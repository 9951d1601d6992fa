// Wrapper of the account-login plug-in "UserSDK": its results become the notifications that the
// scene base observes. Nothing in the game creates it, so the plug-in is never loaded.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "sdk/plugins/ProtocolUser.h"

// The plug-in's login user id, session id and nickname, posted with a successful login.
class UserSDKInfo : public eng::Ref {
public:
    static UserSDKInfo* create() { return eng::createAutoreleased<UserSDKInfo>(); }
    bool init() { return true; }
    std::string Uin;
    std::string SessionID;
    std::string NickName;
};

// Code 0 posts "MyUserSDKActionResult::onLoginSucceed" with a UserSDKInfo, 1
// "MyUserSDKActionResult::onLoginFailed", 2 "MyUserActionResult::onLogoutSucceed"; others nothing.
class MyUserSDKActionResult : public plugins::UserActionListener {
public:
    void onActionResult(plugins::ProtocolUser* plugin, plugins::UserActionResultCode code,
                        const char* message) override;
};

class UserSDK {
public:
    // Made on first use, which loads the plug-in.
    static UserSDK* sharedUserSDK();
    // Deletes the instance (unloading the plug-in); tests.
    static void purgeUserSDK();
    ~UserSDK();

    void loadPlugin();
    void unloadPlugin();
    void loginByMode();
    void logoutByMode();
    void switchByMode();
    bool isLoginedByMode();
    plugins::ProtocolUser* plugin() const { return m_pUser; }

    static UserSDK* s_pUserSDK;

private:
    UserSDK() = default;
    plugins::ProtocolUser* m_pUser = nullptr;
    MyUserSDKActionResult* m_pListener = nullptr;
};
