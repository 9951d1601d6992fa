// The daily sign-in of the desktop game headless against the test web service and the lobby server in their
// serve modes, as a player at the mouse meets it: the hall's tool bar, its sign-in button, the dialog with
// the streak's cells, the sign-in button, the award flying up over the hall and the dialog gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/text/LabelBMFont.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/signin/SigninLayer.h"
#include "game/session/Global.h"
#include "game/session/Signin.h"
#include "game/ui/AwardReceiveSprite.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/UpgradeLayer.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/TourSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";

using ddztest::settle;
using ddztest::topOf;

// One process, one host (the application is made once per process). The golden guards against change; it
// was looked at when it was made.
TEST(DesktopSignin, TheToolBarsSigninShowsTheStreakAndSignsIn) {
    const ddztest::ScratchDir dir("ddz_desktop_signin");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;
        ASSERT_TRUE(settle(driver, 20));

        // The tool bar unfolds; its first button is the sign-in.
        driver.click(hall->getArrowDown());
        ASSERT_TRUE(settle(driver, 10));
        const std::vector<eng::MenuItem*> tools = ddztest::toolBarButtons(hall->getToolBar());
        ASSERT_EQ(tools.size(), 5u);
        driver.click(tools[0]);
        SigninLayer* dialog = nullptr;
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                dialog =
                    hall->getStack().empty() ? nullptr : dynamic_cast<SigninLayer*>(hall->getStack().back());
                return dialog && dialog->getPanel() && !dialog->IsLoadingIconVisible();
            },
            400))
            << "the tool bar's sign-in showed no panel";
        EXPECT_EQ(dialog->getEntranceKind(), CTopLayer::kEntrancePop);
        // The service's streak of two days, today the third, with a week of awards: today's is 3 diamonds.
        ASSERT_EQ(dialog->getCells().size(), 5u);
        EXPECT_EQ(dialog->getCells()[2].day, 3);
        EXPECT_TRUE(dialog->getCells()[2].today);
        EXPECT_TRUE(dialog->getCells()[1].received);
        ASSERT_NE(dialog->getCells()[2].amount, nullptr);
        EXPECT_EQ(dialog->getCells()[2].amount->getString(), "X 3");
        ASSERT_TRUE(settle(driver, 20));
        ddztest::expectGoldenFrame("desktop", "signin");

        // The sign-in button: the wage flies up over the hall, the wealth is the service's answer's, the
        // dialog goes.
        ASSERT_TRUE(DesktopDriver::pressable(dialog->getSigninButton()));
        driver.click(dialog->getSigninButton());
        bool flew = false;
        auto signinShown = [&] {
            for (CTopLayer* layer : hall->getStack())
                if (dynamic_cast<SigninLayer*>(layer)) return true;
            return false;
        };
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                flew = flew || DesktopDriver::findIn<AwardReceiveSprite>(hall) != nullptr;
                return flew && !signinShown();
            },
            400))
            << "signing in showed no award (" << flew << ") or left the dialog";
        // The service's wealth carries a higher title than the login's: the hall tells of it, the player
        // closes it.
        EXPECT_NE(topOf<UpPriceTitleLayer>(hall), nullptr);
        ASSERT_TRUE(driver.closeHallPanels());
        EXPECT_EQ(Global::instance()->UserInfo->Gold, 5000);
        EXPECT_EQ(Global::instance()->SigninPending, 0);
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
