// The shops on the desktop, from the hall's mall button and the top bar's first-recharge button: the chooser,
// each shop with its goods from the test web service, a purchase confirmed by clicks, and the offer. The
// desktop shop test and the tour of every screen take these steps.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "desktop/DesktopDriver.h"
#include "engine/services/NotificationCenter.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/shop/CFirstPayLayer.h"
#include "game/lobby/shop/CShopItem.h"
#include "game/lobby/shop/ShopLayer.h"
#include "game/lobby/shop/ShopSelectLayer.h"
#include "game/session/Global.h"
#include "game/session/SessionRecords.h"
#include "game/session/Shop.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UiTags.h"
#include "game/ui/UnexpectionLayer.h"
#include "game/ui/widgets/CMainTopLayer.h"
#include "game/ui/widgets/UpgradeLayer.h"
#include "tests/desktop/TourSteps.h"

namespace ddztest {

inline std::vector<CShopItem*> shopCells(ShopLayer* shop) {
    std::vector<CShopItem*> out;
    if (!shop || !shop->getContainer()) return out;
    for (eng::Node* child : shop->getContainer()->getChildren())
        if (auto* cell = dynamic_cast<CShopItem*>(child)) out.push_back(cell);
    return out;
}

// The chooser from the hall's mall button, its entrance settled; null when it does not come.
inline ShopSelectLayer* openMall(DesktopDriver& driver, MainScene* hall) {
    driver.click(hall->MenuItem(MainScene::kTagShop));
    ShopSelectLayer* chooser = nullptr;
    driver.stepUntil(
        [&] {
            chooser = topOf<ShopSelectLayer>(hall);
            return chooser && DesktopDriver::pressable(chooser->MenuItem(ShopSelectLayer::kTagGold));
        },
        400);
    return chooser && settle(driver, 30) ? chooser : nullptr;
}

// One shop from the chooser's button, with its goods shown; null when none come.
inline ShopLayer* openShop(DesktopDriver& driver, ShopSelectLayer* chooser, int button) {
    driver.click(chooser->MenuItem(button));
    ShopLayer* shop = nullptr;
    driver.stepUntil(
        [&] {
            shop = topOf<ShopLayer>(chooser);
            return shop && !shopCells(shop).empty() && !shop->IsLoadingIconVisible();
        },
        600);
    return shop && !shopCells(shop).empty() && settle(driver, 30) ? shop : nullptr;
}

// The goods of the shop with that id; null when the shop shows none.
inline CShopItem* goodsCell(ShopLayer* shop, int id) {
    for (CShopItem* cell : shopCells(shop))
        if (cell->getShopInfo() && cell->getShopInfo()->ID == id) return cell;
    return nullptr;
}

// Buys the goods of the cell by clicks: its buy button and the question's confirmation; true once the
// purchase's answer has come (the waiting overlay is down and its toast shows). Not for coach goods, whose
// answer is a dialog.
inline bool buyByClicks(DesktopDriver& driver, ShopLayer* shop, CShopItem* cell) {
    driver.click(cell->MenuItem(CShopItem::kTagBuy));
    InfoDialog* question = nullptr;
    if (!driver.stepUntil(
            [&] {
                question = driver.mustDialog();
                return question && DesktopDriver::pressable(question->MenuItem(InfoDialog::kTagOk));
            },
            200))
        return false;
    if (!settle(driver, 20)) return false;
    driver.click(question->MenuItem(InfoDialog::kTagOk));
    return driver.stepUntil(
        [&] {
            UnexpectionLayer* waiting = shop->getWaitingLayer();
            return !driver.mustDialog() && (!waiting || !waiting->isVisible()) &&
                   Global::instance()->IsLogin() && shop->getChildByTag(ui::kTagToast) != nullptr;
        },
        600);
}

// The new title the hall tells of when a reply's wealth carries one: closed by its button. With expected,
// false when none comes; without, a title that comes is closed all the same.
inline bool closeNewTitle(DesktopDriver& driver, bool expected) {
    UpPriceTitleLayer* title = nullptr;
    eng::MenuItem* know = nullptr;
    const bool told = driver.stepUntil(
        [&] {
            title = driver.find<UpPriceTitleLayer>();
            know = DesktopDriver::findIn<eng::MenuItem>(title);
            return DesktopDriver::pressable(know);
        },
        expected ? 200 : 10);
    if (!told) return !expected;
    if (!settle(driver, 20)) return false;
    driver.click(know);
    return driver.stepUntil([&] { return !driver.find<UpPriceTitleLayer>(); }, 100);
}

// The top bar's first-recharge button, shown as for a user who has never recharged, and the offer it opens.
// The test web service's user has recharged and its activity is a bare stand-in (a one-letter text, six
// rewards, more than the board holds above its button): the status and the activity are set here as the
// user-info reply and the global parameters of a first-recharge campaign would set them.
inline CFirstPayLayer* openFirstPay(DesktopDriver& driver, MainScene* hall) {
    CActInfo* act = CActInfo::create();
    act->ActTypeID = CFirstPayLayer::kFirstPayActivity;
    act->Title = "首充";
    act->Content = "首次充值任意金额，即送钻石、金币和一位稀有教练！";
    act->BeginTime = "2015-01-01";
    act->EndTime = "2099-12-31";
    act->IsStart = true;
    act->Award[REWARD_DIAMOND] = 100;
    act->Award[REWARD_GOLD] = 30000;
    act->Award[REWARD_COACH] = 77;
    act->Coach.CoachID = 77;
    act->Coach.Rare = 2;
    act->Coach.Quality = 4;
    act->Coach.AvatarID = 105;
    Global::instance()->ActList->removeAllObjects();
    Global::instance()->ActList->addObject(act);
    Global::instance()->UserInfo->FirstRechargeStatus = -1;
    eng::NotificationCenter::getInstance().postNotification("GLOBAL_OB_FirstPay", nullptr);
    auto* top = dynamic_cast<CMainTopLayer*>(hall->getChildByTag(MainScene::kTagTopBar));
    eng::MenuItem* button = top ? top->MenuItem(CMainTopLayer::kTagFirstPay) : nullptr;
    if (!driver.stepUntil([&] { return DesktopDriver::pressable(button); }, 100)) return nullptr;
    driver.click(button);
    CFirstPayLayer* offer = nullptr;
    driver.stepUntil([&] { return (offer = topOf<CFirstPayLayer>(hall)) != nullptr; }, 200);
    return offer && settle(driver, 30) ? offer : nullptr;
}

// The chooser, each shop and the offer photographed; everything closed again.
inline void shopTour(DesktopDriver& driver, Album& album) {
    MainScene* hall = driver.hall();
    ASSERT_NE(hall, nullptr);
    ShopSelectLayer* chooser = openMall(driver, hall);
    ASSERT_NE(chooser, nullptr) << "the mall button opened no shop chooser";
    album.shot("shop_select", "shop chooser");
    const struct {
        int button;
        const char* name;
        const char* caption;
    } shops[] = {{ShopSelectLayer::kTagGold, "shop_gold", "gold shop"},
                 {ShopSelectLayer::kTagMedal, "shop_medal", "medal shop"},
                 {ShopSelectLayer::kTagCoach, "shop_coach", "coach shop"}};
    for (const auto& s : shops) {
        ShopLayer* shop = openShop(driver, chooser, s.button);
        ASSERT_NE(shop, nullptr) << s.name << " showed no goods";
        album.shot(s.name, s.caption);
        driver.click(shop->MenuItem(ShopLayer::kTagClose));
        ASSERT_TRUE(driver.stepUntil([&] { return chooser->getStack().empty(); }, 200)) << s.name;
        ASSERT_TRUE(settle(driver, 20));
    }
    driver.click(chooser->MenuItem(ShopSelectLayer::kTagClose));
    ASSERT_TRUE(driver.stepUntil([&] { return hall->getStack().empty(); }, 200));
    ASSERT_TRUE(settle(driver, 20));

    CFirstPayLayer* offer = openFirstPay(driver, hall);
    ASSERT_NE(offer, nullptr) << "the top bar opened no first-recharge offer";
    album.shot("first_pay", "first-recharge offer");
    // A click beside the board closes it.
    driver.click(eng::Point(40, 40));
    ASSERT_TRUE(driver.stepUntil([&] { return hall->getStack().empty(); }, 200));
    ASSERT_TRUE(settle(driver, 20));
}

}  // namespace ddztest
