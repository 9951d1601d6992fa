// The shops of the desktop game headless against the test web service and the lobby server in their serve
// modes, as a player at the mouse meets them: the hall's mall button, each shop with a purchase confirmed by
// clicks (gold and medals with their award, a coach told by name with its award), back to the chooser each
// time, and the top bar's first-recharge offer with its button.
#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/MainScene.h"
#include "game/platform/StringUtils.h"
#include "game/session/Global.h"
#include "game/ui/AwardReceiveSprite.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/TourShopSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";

using ddztest::settle;

std::string toastOn(eng::Node* node) {
    auto* toast = node ? dynamic_cast<Toast*>(node->getChildByTag(ui::kTagToast)) : nullptr;
    return toast ? toast->getText() : "<none>";
}

class ShopDesktop : public ::testing::Test {
protected:
    void golden(const std::string& name) { ddztest::expectGoldenFrame("desktop", name); }
};

// One process, one host. The goldens guard against change; each was looked at when it was made.
TEST_F(ShopDesktop, TheMallEveryShopWithAPurchaseAndTheFirstRechargeOffer) {
    const ddztest::ScratchDir dir("ddz_desktop_shop");
    ddztest::DesktopServices services(dir.path());
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;

        ShopSelectLayer* chooser = ddztest::openMall(driver, hall);
        ASSERT_NE(chooser, nullptr) << "the mall button opened no shop chooser";
        golden("shop_select");

        // The service's lists: gold goods 1 and medal goods 4 (whose awards fly up), coach goods 3 (a coach).
        const struct {
            int button;
            int goods;
            bool coach;
            const char* golden;
        } buys[] = {{ShopSelectLayer::kTagGold, 1, false, "shop_gold"},
                    {ShopSelectLayer::kTagMedal, 4, false, nullptr},
                    {ShopSelectLayer::kTagCoach, 3, true, nullptr}};
        for (const auto& b : buys) {
            SCOPED_TRACE(b.goods);
            ShopLayer* shop = ddztest::openShop(driver, chooser, b.button);
            ASSERT_NE(shop, nullptr) << "the shop showed no goods";
            if (b.golden) golden(b.golden);
            CShopItem* cell = ddztest::goodsCell(shop, b.goods);
            ASSERT_NE(cell, nullptr);
            if (!b.coach) {
                ASSERT_TRUE(ddztest::buyByClicks(driver, shop, cell)) << "the purchase was not answered";
                EXPECT_EQ(toastOn(shop), StringUtils::getStringByKey("Shop_Buy_Success"));
                EXPECT_NE(driver.find<AwardReceiveSprite>(), nullptr) << "no award flew up";
            } else {
                driver.click(cell->MenuItem(CShopItem::kTagBuy));
                ASSERT_TRUE(driver.stepUntil([&] { return driver.mustDialog() != nullptr; }, 200));
                ASSERT_TRUE(settle(driver, 20));
                InfoDialog* question = driver.mustDialog();
                driver.click(question->MenuItem(InfoDialog::kTagOk));
                // The question's dialog goes and the coach's comes (they may share an address: the text
                // tells).
                InfoDialog* told = nullptr;
                ASSERT_TRUE(driver.stepUntil(
                    [&] {
                        told = driver.mustDialog();
                        auto* text = told ? dynamic_cast<eng::LabelTTF*>(told->getContent()) : nullptr;
                        return text && text->getString() == "购买成功，获得教练【商店教练】" &&
                               driver.find<AwardReceiveSprite>() != nullptr;
                    },
                    600))
                    << "the bought coach was not told";
                ASSERT_TRUE(settle(driver, 20));
                driver.click(told->MenuItem(InfoDialog::kTagOk));
                ASSERT_TRUE(driver.stepUntil([&] { return !driver.mustDialog(); }, 200));
            }
            // The purchase's wealth carries a higher title than the login's: the game tells the player of it
            // over the shop once, and "知道了" closes it.
            ASSERT_TRUE(ddztest::closeNewTitle(driver, b.goods == 1)) << "the new title was not told";
            ASSERT_TRUE(settle(driver, 60));
            driver.click(shop->MenuItem(ShopLayer::kTagClose));
            ASSERT_TRUE(driver.stepUntil([&] { return chooser->getStack().empty(); }, 200))
                << "closing the shop did not come back to the chooser";
            ASSERT_EQ(hall->getStack().size(), 1u);
            EXPECT_EQ(hall->getStack().back(), chooser);
            ASSERT_TRUE(settle(driver, 20));
        }
        driver.click(chooser->MenuItem(ShopSelectLayer::kTagClose));
        ASSERT_TRUE(driver.stepUntil([&] { return hall->getStack().empty(); }, 200));
        ASSERT_TRUE(settle(driver, 20));

        // The offer: its activity runs from 2015 to 2099, so its button goes on to recharging.
        CFirstPayLayer* offer = ddztest::openFirstPay(driver, hall);
        ASSERT_NE(offer, nullptr) << "the top bar opened no first-recharge offer";
        golden("first_pay");
        driver.click(offer->MenuItem(CFirstPayLayer::kTagPay));
        ASSERT_TRUE(driver.stepUntil([&] { return !ddztest::topOf<CFirstPayLayer>(hall); }, 200));
        EXPECT_EQ(toastOn(hall), "<none>");
        ASSERT_TRUE(driver.closeHallPanels());
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
