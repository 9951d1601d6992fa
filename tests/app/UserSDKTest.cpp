// The user-login plug-in wrapper: loading by name, configuration and the result notifications.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "game/app/UserSDK.h"
#include "sdk/plugins/PluginManager.h"
#include "tests/support/ScratchDir.h"

namespace {

// Runs the login wrapper against the plug-in it loads by name and listens for the notifications
// that come of its results. The listener notes each one as a word, in order, so a whole run of
// logins and logout is compared at once. The plug-in's outcome is steered by the stored setting
// plugin_user_result. Wrapper and plug-in manager are shared instances, so the fixture ends both
// after a test.
class Heard : public eng::Ref {
public:
    void ok(eng::Ref* o) {
        auto* info = dynamic_cast<UserSDKInfo*>(o);
        seen.push_back("ok:" + (info ? info->Uin : std::string("?")));
    }
    void failed(eng::Ref*) { seen.push_back("failed"); }
    void out(eng::Ref*) { seen.push_back("logout"); }
    std::vector<std::string> seen;
};

class UserSDKTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const ddztest::ScratchDir writable("ddz_app_usersdk");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
        nc.addObserver(&heard, &Heard::ok, "MyUserSDKActionResult::onLoginSucceed");
        nc.addObserver(&heard, &Heard::failed, "MyUserSDKActionResult::onLoginFailed");
        // Names match by exact text: the logout one has no SDK in it, unlike the two above.
        nc.addObserver(&heard, &Heard::out, "MyUserActionResult::onLogoutSucceed");
    }
    // Observers go first because heard dies with the fixture; the wrapper goes before the manager
    // that loaded its plug-in. The setting is put back because a test may leave it at failure.
    void TearDown() override {
        eng::NotificationCenter::getInstance().removeAllObservers(&heard);
        UserSDK::purgeUserSDK();
        plugins::PluginManager::end();
        eng::UserDefault::getInstance().setStringForKey("plugin_user_result", "success");
        eng::AutoreleasePool::current().drain();
    }
    Heard heard;
};

TEST_F(UserSDKTest, LoadsTheNamedPluginConfiguredForLandscape) {
    UserSDK* sdk = UserSDK::sharedUserSDK();
    ASSERT_NE(sdk->plugin(), nullptr);
    EXPECT_TRUE(plugins::PluginManager::getInstance()->isLoaded("UserSDK"));
    EXPECT_EQ(sdk->plugin()->developerInfo().at("DKOrientation"), "landscape");
    EXPECT_FALSE(sdk->plugin()->isDebugMode());
    UserSDK::purgeUserSDK();
    EXPECT_FALSE(plugins::PluginManager::getInstance()->isLoaded("UserSDK"));
}

TEST_F(UserSDKTest, ResultsBecomeNotifications) {
    UserSDK* sdk = UserSDK::sharedUserSDK();
    sdk->loginByMode();
    EXPECT_TRUE(sdk->isLoginedByMode());
    sdk->logoutByMode();
    // Takes effect at the next login without a reload: the plug-in already loaded changes its
    // answer.
    eng::UserDefault::getInstance().setStringForKey("plugin_user_result", "failure");
    sdk->loginByMode();
    EXPECT_EQ(heard.seen, (std::vector<std::string>{"ok:desktop", "logout", "failed"}));
}

}  // namespace
