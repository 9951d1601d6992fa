// The worth ranking, the code and help dialogs and the feedback page of the desktop game headless against
// the test web service and the lobby server in their serve modes, every step a mouse click or typed text:
// hall → ranking; tool bar → code; tool bar → help → feedback → a message sent and answered.
#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "game/lobby/MainScene.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/TourHelpSteps.h"
#include "tests/desktop/TourSteps.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";

// One process, one host. The goldens guard against change; each was looked at when it was made.
TEST(HelpDesktop, RankingCodeHelpAndAMessageToTheService) {
    const ddztest::ScratchDir dir("ddz_desktop_help");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;
        ASSERT_TRUE(driver.closeHallPanels());
        ASSERT_TRUE(ddztest::settle(driver, 20));
        ddztest::Album album;
        ddztest::helpTour(driver, album, true);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(album.count(), 4u);
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
