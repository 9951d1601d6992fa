// The desktop game headless against the test web service and the lobby server run in their serve modes, as
// a player at the mouse and keyboard would use it: the login dialog with a typed name, the hall, one offline
// hand from its entry and back, the settings dialog from the tool bar, the online entries (the League through
// the club guide) and the exit dialog; then a second process that starts from the saved ticket and reaches
// the hall without the dialog.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>

#include <chrono>
#include <string>
#include <vector>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/EditBox.h"
#include "engine/widgets/MenuItem.h"
#include "game/config/GameConfig.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/ClubGuideScene.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/SettingLayer.h"
#include "game/lobby/SignOutLayer.h"
#include "game/modes/offline/table/CGameSceneEx.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/session/UserData.h"
#include "game/table/CGameRequest.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/UpgradeLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/TaskLayer.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

extern char** environ;

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";
// The session ticket of the test web service's user record.
const char* const kTicket = "ticket-abc+/=";

// Runs the second start on the data folder and waits for its end: its exit status, or -1 when it did not
// end within the bound (it is killed then).
int runResume(const std::string& dataDir, int timeoutMs) {
    std::vector<char*> argv = {const_cast<char*>(DDZ_DESKTOP_RESUME), const_cast<char*>(dataDir.c_str()),
                               nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, DDZ_DESKTOP_RESUME, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        struct timespec pause = {0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string toastOn(eng::Node* node) {
    auto* toast = node ? dynamic_cast<Toast*>(node->getChildByTag(ui::kTagToast)) : nullptr;
    return toast ? toast->getText() : "<none>";
}

using ddztest::settle;

class DesktopHall : public ::testing::Test {
protected:
    void golden(const std::string& name) { ddztest::expectGoldenFrame("desktop", name); }
};

// One process, one host (the application is made once per process, as on a phone). The goldens guard
// against change; each was looked at when it was made.
TEST_F(DesktopHall, LoginTheHallAnOfflineHandAndBackThenASecondStartByTheTicket) {
    const ddztest::ScratchDir dir("ddz_desktop_hall");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    const std::string data = dir.file("data");
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, data));
        ASSERT_EQ(cfg::GameConfig::shared().source(), services.config());
        // A device where someone registered before, and no ticket: the login dialog, not a registration.
        eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
        eng::UserDefault::getInstance().flush();
        srand48(20261227);  // the deal and the computer players draw from this seed
        DesktopDriver driver(host, 0.05f);

        // Start screen, hall, login dialog.
        LoginLayer* login = ddztest::waitForLoginDialog(driver);
        ASSERT_NE(login, nullptr) << "no login dialog";
        EXPECT_FALSE(Global::instance()->IsLogin());
        EXPECT_EQ(login->getNameBox()->getText(), "");

        // Name and password typed into the boxes, each focused by a click.
        ASSERT_TRUE(ddztest::typeLogin(driver, login, kName, kPassword));
        EXPECT_EQ(login->getNameBox()->getText(), kName);
        EXPECT_EQ(login->getPasswordBox()->getText(), kPassword);
        golden("login_typed_name");

        // The login button: the dialog closes, the hall has its user.
        driver.click(login->getLoginButton());
        login = nullptr;  // the dialog goes with its close
        ASSERT_TRUE(driver.stepUntil(
            [&] { return driver.hall() && Global::instance()->IsLogin() && !driver.find<LoginLayer>(); },
            2000))
            << "the login did not reach the hall";
        EXPECT_EQ(Global::instance()->Ticket, kTicket);
        EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Ticket", ""), kTicket);
        int count = 0;
        _tagUSERLIST_USER20 accounts[UserData::kMaxUsers] = {};
        UserData::getUserList(count, accounts);
        ASSERT_EQ(count, 1);
        EXPECT_STREQ(accounts[0].name, kName);
        EXPECT_STREQ(accounts[0].password, kPassword);
        // The lobby link logs in by itself, and the daily task comes after it.
        ASSERT_TRUE(driver.stepUntil(
            [&] { return MainScene::lobbyLinkOpen() && Global::instance()->TaskInfo.TaskSortID != 0; }, 2000))
            << "the lobby link did not log in";

        // The day's first visit opens the task panel by itself, once the last of the replies it waits for
        // has come; the player closes it.
        ASSERT_TRUE(driver.stepUntil([&] { return driver.find<TaskLayer>() != nullptr; }, 2000))
            << "the day's task panel did not open";
        ASSERT_TRUE(driver.closeHallPanels());

        // The offline entry, one hand by mouse, leave and confirm: the hall again.
        ASSERT_TRUE(driver.enterOffline(600)) << "the offline entry did not start a hand";
        EXPECT_TRUE(CGameRequest::instance()->IsOffline());
        ASSERT_NE(driver.playHand(DesktopDriver::Seat::Hints, 4000), nullptr) << "the hand did not end";
        ASSERT_TRUE(settle(driver, 20));
        ASSERT_TRUE(driver.leaveTable(600)) << "leaving the table did not reach the hall";
        EXPECT_EQ(GameOffline::InstalledGameServer(), 0);
        EXPECT_FALSE(CGameRequest::instance()->IsOffline());
        EXPECT_TRUE(Global::instance()->IsLogin());
        MainScene* hall = driver.hall();
        ASSERT_NE(hall, nullptr);
        // Back in the hall the user's wealth is fetched again; the service's title is higher than the one of
        // the user record, so the hall tells the player of the new title. "知道了" closes it.
        UpPriceTitleLayer* title = nullptr;
        eng::MenuItem* know = nullptr;
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                title = driver.find<UpPriceTitleLayer>();
                know = DesktopDriver::findIn<eng::MenuItem>(title);
                return DesktopDriver::pressable(know);
            },
            200))
            << "no new title told";
        ASSERT_TRUE(settle(driver, 20));
        driver.click(know);
        ASSERT_TRUE(driver.stepUntil([&] { return !driver.find<UpPriceTitleLayer>(); }, 100));
        ASSERT_TRUE(settle(driver, 20));
        golden("hall");

        // The tool bar unfolds; its settings button opens the dialog, with sign-out.
        driver.click(hall->getArrowDown());
        ASSERT_TRUE(settle(driver, 10));
        ASSERT_TRUE(hall->isToolBarShown());
        const std::vector<eng::MenuItem*> tools = ddztest::toolBarButtons(hall->getToolBar());
        ASSERT_EQ(tools.size(), 5u);
        driver.click(tools[1]);
        ASSERT_TRUE(settle(driver, 20));
        auto* settings =
            hall->getStack().empty() ? nullptr : dynamic_cast<SettingLayer*>(hall->getStack().back());
        ASSERT_NE(settings, nullptr) << "the settings button opened no settings dialog";
        EXPECT_TRUE(settings->getSignOutButton()->isVisible());
        golden("hall_settings");
        // A click beside the dialog closes it; leaving writes the sound settings.
        eng::UserDefault::getInstance().deleteValueForKey("background_vol");
        driver.click(eng::Point(40, 40));
        ASSERT_TRUE(settle(driver, 20));
        EXPECT_TRUE(hall->getStack().empty());
        EXPECT_GE(eng::UserDefault::getInstance().getDoubleForKey("background_vol", -1), 0);

        // The online entries whose servers the login named not tell the player so, and the next tap works
        // again.
        struct Entry {
            int target;
            const char* failureKey;
        } const entries[] = {
            {MainScene::kTargetChallenge, "Enter_TZGame_Failure"},
            {MainScene::kTargetVersus, "Enter_CbGame_Failure"},
            {MainScene::kTargetChallenge, "Enter_TZGame_Failure"},
        };
        for (const Entry& e : entries) {
            SCOPED_TRACE(e.failureKey);
            if (hall->isToolBarShown()) {
                driver.click(hall->getArrowUp());
                ASSERT_TRUE(settle(driver, 10));
            }
            Toast::dismiss(hall);
            driver.click(hall->getEntryPicture(e.target));
            // The refusal may wait on the servers, on the wall clock: frames are stepped until it is told.
            const std::string refusal = StringUtils::getStringByKey(e.failureKey);
            EXPECT_TRUE(driver.stepUntil([&] { return toastOn(hall) == refusal; }, 600)) << toastOn(hall);
            EXPECT_FALSE(hall->isEntering());
            EXPECT_EQ(driver.hall(), hall);
        }

        // The League for a player without a club: the club guide takes the hall's place with the clubs, and
        // its back key leads to the hall again.
        if (hall->isToolBarShown()) {
            driver.click(hall->getArrowUp());
            ASSERT_TRUE(settle(driver, 10));
        }
        driver.click(hall->getEntryPicture(MainScene::kTargetLeague));
        hall = nullptr;  // it goes with the slide
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                auto* guide = driver.find<ClubGuideScene>();
                return guide && guide->getSelectedClub() && !driver.find<MainScene>();
            },
            600))
            << "the League entry without a club showed no club guide";
        driver.pressKey(SDLK_ESCAPE);
        ASSERT_TRUE(driver.stepUntil([&] { return driver.hall() != nullptr; }, 600))
            << "the guide's back key did not lead to the hall";
        hall = driver.hall();
        ASSERT_TRUE(settle(driver, 20));
        // The hall entered again opens the day's sign-in by itself (the first visit showed none); the player
        // closes it.
        ASSERT_NE(ddztest::waitForDailySignin(driver), nullptr) << "the hall entered again showed no sign-in";
        ASSERT_TRUE(driver.closeHallPanels());

        // The back key in the hall: the exit dialog, its reminders readable on its board; continue stays.
        ASSERT_TRUE(settle(driver, 50));  // the last toast has gone
        driver.pressKey(SDLK_ESCAPE);
        ASSERT_TRUE(settle(driver, 20));
        auto* exit =
            hall->getStack().empty() ? nullptr : dynamic_cast<SignOutLayer*>(hall->getStack().back());
        ASSERT_NE(exit, nullptr) << "the back key opened no exit dialog";
        golden("hall_exit");
        driver.click(exit->getContinueButton());
        ASSERT_TRUE(settle(driver, 20));
        EXPECT_TRUE(hall->getStack().empty());
        EXPECT_FALSE(host.ended());
    }

    // A second process from the saved ticket: the hall without the dialog.
    EXPECT_EQ(runResume(data, 120000), 0);
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
