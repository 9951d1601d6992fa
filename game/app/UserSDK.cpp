// The user-login plug-in wrapper.
#include "game/app/UserSDK.h"

#include "engine/services/NotificationCenter.h"
#include "sdk/plugins/PluginManager.h"

// Holds the single wrapper that loads the login plug-in, passes calls to it and turns its results
// into notifications. The first sharedUserSDK() creates it and loads the plug-in with a listener
// the wrapper owns; results then reach observers through the notification center, not through
// return values.
UserSDK* UserSDK::s_pUserSDK = nullptr;

namespace {
const char* const kPluginName = "UserSDK";
}

void MyUserSDKActionResult::onActionResult(plugins::ProtocolUser* plugin, plugins::UserActionResultCode code,
                                           const char*) {
    // Autoreleased, so an observer that needs it later must retain it. Without a plug-in its
    // strings stay empty.
    UserSDKInfo* info = UserSDKInfo::create();
    if (plugin) {
        info->Uin = plugin->getLoginUin();
        info->SessionID = plugin->getSessionID();
        info->NickName = plugin->getLoginNickName();
    }
    eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
    switch (code) {
        case plugins::kLoginSucceed:
            nc.postNotification("MyUserSDKActionResult::onLoginSucceed", info);
            break;
        case plugins::kLoginFailed:
            nc.postNotification("MyUserSDKActionResult::onLoginFailed");
            break;
        case plugins::kLogoutSucceed:
            nc.postNotification("MyUserActionResult::onLogoutSucceed");
            break;
    }
}

UserSDK* UserSDK::sharedUserSDK() {
    if (!s_pUserSDK) {
        s_pUserSDK = new UserSDK();
        s_pUserSDK->loadPlugin();
    }
    return s_pUserSDK;
}

// Harmless when there is no instance; the next sharedUserSDK() builds a new one and loads the
// plug-in again.
void UserSDK::purgeUserSDK() {
    delete s_pUserSDK;
    s_pUserSDK = nullptr;
}

UserSDK::~UserSDK() {
    // The plug-in was given a plain pointer to the listener, so it is unloaded before the listener
    // is deleted.
    unloadPlugin();
    delete m_pListener;
}

void UserSDK::loadPlugin() {
    if (!m_pListener) m_pListener = new MyUserSDKActionResult();
    m_pUser =
        dynamic_cast<plugins::ProtocolUser*>(plugins::PluginManager::getInstance()->loadPlugin(kPluginName));
    // Null when the plug-in is absent or is not a user plug-in; login, logout and switch then do
    // nothing, and isLoginedByMode() answers false.
    if (!m_pUser) return;
    m_pUser->setDebugMode(false);
    m_pUser->configDeveloperInfo({{"DKOrientation", "landscape"}});
    m_pUser->setActionListener(m_pListener);
}

void UserSDK::unloadPlugin() {
    plugins::PluginManager::getInstance()->unloadPlugin(kPluginName);
    m_pUser = nullptr;
}

void UserSDK::loginByMode() {
    if (m_pUser) m_pUser->login();
}

void UserSDK::logoutByMode() {
    if (m_pUser) m_pUser->logout();
}

void UserSDK::switchByMode() {
    if (m_pUser) m_pUser->switchUser();
}

bool UserSDK::isLoginedByMode() {
    return m_pUser && m_pUser->isLogined();
}
