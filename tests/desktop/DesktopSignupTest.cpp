// The desktop game's first start on a new device against the test web service and the lobby server in their
// serve modes, as a new user meets it: one-key registration by itself, the new account's name and password
// shown, confirmed by a click, the hall, and the offline table from its entry and back.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/SignupFinishLayer.h"
#include "game/session/Global.h"
#include "game/session/UserData.h"
#include "game/ui/widgets/TaskLayer.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/support/ScratchDir.h"

namespace {

// One process, one host (the application is made once per process, as on a phone).
TEST(DesktopSignup, AFirstStartRegistersByOneKeyAndReachesTheHall) {
    const ddztest::ScratchDir dir("ddz_desktop_signup");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    const std::string data = dir.file("data");
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, data));
        DesktopDriver driver(host, 0.05f);

        // Nobody registered on this device and no account remembered: the registration runs by itself.
        SignupFinishLayer* result = nullptr;
        eng::MenuItem* confirm = nullptr;
        bool dialog = false;
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                dialog = dialog || driver.find<LoginLayer>();
                result = driver.find<SignupFinishLayer>();
                confirm = DesktopDriver::findIn<eng::MenuItem>(result);
                return DesktopDriver::pressable(confirm);
            },
            2000))
            << "no sign-up result";
        EXPECT_FALSE(dialog) << "a login dialog before the registration";
        EXPECT_EQ(result->getName(), "guest0001");
        const std::string password = result->getPassword();
        EXPECT_FALSE(password.empty());
        EXPECT_TRUE(eng::UserDefault::getInstance().getBoolForKey("ExistsReg", false));
        int count = 0;
        _tagUSERLIST_USER20 accounts[UserData::kMaxUsers] = {};
        UserData::getUserList(count, accounts);
        ASSERT_EQ(count, 1);
        EXPECT_STREQ(accounts[0].name, "guest0001");
        EXPECT_EQ(accounts[0].password, password);

        // Confirmed: logged in with the new account, the hall.
        driver.click(confirm);
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                return driver.hall() && Global::instance()->IsLogin() && !driver.find<SignupFinishLayer>() &&
                       !driver.find<LoginLayer>();
            },
            2000))
            << "the confirmed account did not reach the hall";
        EXPECT_EQ(Global::instance()->AccountInfo->AccountName, "guest0001");

        // Offline play from the hall's entry and back to the hall, still logged in.
        // The day's first visit opens the task panel by itself; the player closes it.
        ASSERT_TRUE(driver.stepUntil([&] { return driver.find<TaskLayer>() != nullptr; }, 2000));
        ASSERT_TRUE(driver.closeHallPanels());
        ASSERT_TRUE(driver.enterOffline(600));
        ASSERT_TRUE(driver.leaveTable(600));
        EXPECT_TRUE(Global::instance()->IsLogin());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
