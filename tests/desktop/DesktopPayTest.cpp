// The recharge screen of the desktop game headless against the test web service in its serve mode, as a
// player at the mouse meets it: the hall's top bar, the package grid, a package's pay panel, and a payment by
// each answer the stand-in plug-ins give ("plugin_pay_result" in the settings store, since the serve-mode
// service takes no scripts): success and failure with their dialogs, cancel with none; then back to the hall.
// The desktop has no SIM card, so no package offers the SMS way.
#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/services/UserDefault.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/recharge/PayItemLayer.h"
#include "game/lobby/recharge/PayLayer.h"
#include "game/lobby/shop/CShopItem.h"
#include "game/session/Global.h"
#include "game/session/Shop.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/TourPaySteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";

using ddztest::settle;

class DesktopPay : public ::testing::Test {
protected:
    void golden(const std::string& name) { ddztest::expectGoldenFrame("desktop", name); }
};

// One process, one host (the application is made once per process). The goldens guard against change; each
// was looked at when it was made.
TEST_F(DesktopPay, TheTopBarsDiamondAPackageAndEachAnswerOfThePlugIn) {
    const ddztest::ScratchDir dir("ddz_desktop_pay");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;

        PayLayer* screen = ddztest::openRecharge(driver);
        ASSERT_NE(screen, nullptr) << "the top bar's diamond opened no recharge screen";
        EXPECT_EQ(ddztest::packageCell(screen, 1)->getIndex(), 1);
        golden("recharge_grid");

        const struct {
            int price;
            int way;
            const char* answer;
            std::string dialog;  // "<none>": no dialog
            bool panelAfter;
        } payments[] = {
            {10, PayItemLayer::kTagAlipay, "success", "100钻 充值成功！预计将在1-3分钟内到账，请查证！",
             false},
            {5, PayItemLayer::kTagUnionPay, "failure", "支付失败！", true},
            {15, PayItemLayer::kTagAlipay, "cancel", "<none>", true},
        };
        for (const auto& p : payments) {
            SCOPED_TRACE(p.answer);
            ASSERT_TRUE(ddztest::choosePackage(driver, screen, p.price));
            if (&p == payments) {
                // A device without a SIM card: two ways, no SMS.
                EXPECT_FALSE(screen->getPayItemLayer()->getButton(PayItemLayer::kTagSms)->isVisible());
                golden("recharge_panel");
            }
            ASSERT_TRUE(ddztest::payBy(driver, screen, p.way, p.answer));
            EXPECT_EQ(ddztest::payDialogText(screen), p.dialog);
            EXPECT_EQ(screen->isPanelShown(), p.panelAfter);
            if (&p == payments) golden("recharge_paid");
            if (p.dialog != "<none>") {
                ASSERT_TRUE(ddztest::closePayDialog(driver, screen));
            }
            // Back to the grid for the next package.
            if (screen->isPanelShown()) {
                driver.click(screen->getBackButton());
                ASSERT_TRUE(settle(driver, 10));
            }
            ASSERT_FALSE(screen->isPanelShown());
        }

        // The back button closes the grid: the hall again.
        driver.click(screen->getBackButton());
        ASSERT_TRUE(driver.stepUntil([&] { return hall->getStack().empty(); }, 100));
        EXPECT_TRUE(Global::instance()->IsLogin());
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
