// The recharge screen by the mouse on the desktop: the top bar's diamond button from the hall, a package's
// buy button, a way to pay whose stand-in plug-in answers as the settings store says ("plugin_pay_result"),
// the dialog the answer brings, and the way back to the hall; and the tour's photographs of the grid and the
// panel.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/recharge/PayItemLayer.h"
#include "game/lobby/recharge/PayLayer.h"
#include "game/lobby/shop/CShopItem.h"
#include "game/session/Shop.h"
#include "game/session/TradeService.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UiTags.h"
#include "game/ui/widgets/CMainTopLayer.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "tests/desktop/TourSteps.h"

namespace ddztest {

// Counts the payment results the recharge screen is told of.
class PayResults : public eng::Ref {
public:
    PayResults() {
        eng::NotificationCenter::getInstance().addObserver(this, &PayResults::heard,
                                                           trade::kResultNotification);
    }
    ~PayResults() override { eng::NotificationCenter::getInstance().removeAllObservers(this); }
    void heard(eng::Ref*) { ++count; }
    int count = 0;
};

// The top bar's diamond button; the screen once its grid shows the packages. Null when it did not come.
inline PayLayer* openRecharge(DesktopDriver& driver) {
    MainScene* hall = driver.hall();
    auto* bar = hall ? dynamic_cast<CMainTopLayer*>(hall->getChildByTag(MainScene::kTagTopBar)) : nullptr;
    if (!bar || !DesktopDriver::pressable(bar->MenuItem(CMainTopLayer::kTagAddDiamond))) return nullptr;
    driver.click(bar->MenuItem(CMainTopLayer::kTagAddDiamond));
    PayLayer* screen = nullptr;
    driver.stepUntil(
        [&] {
            screen = topOf<PayLayer>(hall);
            return screen && screen->getContainer()->getChildrenCount() >= 9;
        },
        200);
    return screen && settle(driver, 20) ? screen : nullptr;
}

// The cell of the package of that price, null when the grid has none.
inline CShopItem* packageCell(PayLayer* screen, int price) {
    for (eng::Node* child : screen->getContainer()->getChildren()) {
        auto* cell = dynamic_cast<CShopItem*>(child);
        if (cell && cell->getShopInfo() && cell->getShopInfo()->Price == price) return cell;
    }
    return nullptr;
}

// The package's buy button clicked: the panel shows it.
inline bool choosePackage(DesktopDriver& driver, PayLayer* screen, int price) {
    CShopItem* cell = packageCell(screen, price);
    eng::MenuItem* buy = cell ? cell->MenuItem(CShopItem::kTagBuy) : nullptr;
    if (!DesktopDriver::pressable(buy)) return false;
    driver.click(buy);
    return settle(driver, 10) && screen->isPanelShown() && screen->getPayItemLayer()->getPrice() == price;
}

// A way's button clicked with the stand-in plug-in told how to answer; true once the screen has heard the
// answer and the time of its dialog has passed.
inline bool payBy(DesktopDriver& driver, PayLayer* screen, int way, const char* answer) {
    eng::UserDefault::getInstance().setStringForKey("plugin_pay_result", answer);
    eng::UserDefault::getInstance().flush();
    MyControlButton* button = screen->getPayItemLayer()->getButton(way);
    if (!button || !button->isVisible()) return false;
    PayResults results;
    driver.click(button);
    return driver.stepUntil([&] { return results.count == 1; }, 400) && settle(driver, 10);
}

// The information dialog over the screen, its text ("<none>" without one).
inline std::string payDialogText(PayLayer* screen) {
    auto* dialog = dynamic_cast<InfoDialog*>(screen->getChildByTag(ui::kTagMustDialog));
    auto* label = dialog ? dynamic_cast<eng::LabelTTF*>(dialog->getContent()) : nullptr;
    return label ? label->getString() : "<none>";
}

// Its OK button clicked: the dialog goes.
inline bool closePayDialog(DesktopDriver& driver, PayLayer* screen) {
    auto* dialog = dynamic_cast<InfoDialog*>(screen->getChildByTag(ui::kTagMustDialog));
    eng::MenuItem* ok = dialog ? dialog->MenuItem(InfoDialog::kTagOk) : nullptr;
    if (!DesktopDriver::pressable(ok)) return false;
    driver.click(ok);
    return settle(driver, 20) && !screen->getChildByTag(ui::kTagMustDialog);
}

// The grid and the panel of a ten-yuan package photographed; a cancelled payment, then back to the hall.
inline void payTour(DesktopDriver& driver, Album& album) {
    PayLayer* screen = openRecharge(driver);
    ASSERT_NE(screen, nullptr) << "the top bar's diamond opened no recharge screen";
    album.shot("recharge_grid", "recharge packages");
    ASSERT_TRUE(choosePackage(driver, screen, 10));
    album.shot("recharge_panel", "recharge pay panel", "recharge_panel");
    ASSERT_TRUE(payBy(driver, screen, PayItemLayer::kTagAlipay, "cancel"));
    EXPECT_EQ(payDialogText(screen), "<none>");
    EXPECT_TRUE(screen->isPanelShown());
    driver.click(screen->getBackButton());
    ASSERT_TRUE(settle(driver, 10));
    EXPECT_FALSE(screen->isPanelShown());
    MainScene* hall = driver.hall();
    driver.click(screen->getBackButton());
    ASSERT_TRUE(driver.stepUntil([&] { return hall->getStack().empty(); }, 100))
        << "the recharge screen did not close";
    ASSERT_TRUE(settle(driver, 10));
}

}  // namespace ddztest
