// The profile and the portrait carousel on the desktop, from the hall's head picture and back: the profile
// with the service's role information and cups, its edit-role button to the carousel, one step of the ring
// by its right arrow, and the cancel button back to the hall.
#pragma once

#include <gtest/gtest.h>

#include "desktop/DesktopDriver.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/profile/RoleLayer.h"
#include "game/lobby/profile/RoleRing.h"
#include "game/lobby/profile/RoleSelectScene.h"
#include "game/ui/widgets/CMainTopLayer.h"
#include "tests/desktop/TourSteps.h"

namespace ddztest {

// The profile opened by a click on the hall's head picture, its role information and cups arrived.
inline RoleLayer* profileFromHead(DesktopDriver& driver, MainScene* hall) {
    auto* bar = hall ? dynamic_cast<CMainTopLayer*>(hall->getChildByTag(MainScene::kTagTopBar)) : nullptr;
    if (!bar || !bar->MenuItem(CMainTopLayer::kTagHead)) return nullptr;
    driver.click(bar->MenuItem(CMainTopLayer::kTagHead));
    RoleLayer* profile = nullptr;
    const bool shown = driver.stepUntil(
        [&] {
            profile = topOf<RoleLayer>(hall);
            return profile && DesktopDriver::pressable(profile->getEditRole()) && profile->getCupCount() > 0;
        },
        1200);
    return shown && settle(driver, 30) ? profile : nullptr;
}

// The carousel by a click on the profile's edit-role button, at rest with its star shown.
inline RoleSelectScene* carouselFromProfile(DesktopDriver& driver, RoleLayer* profile) {
    driver.click(profile->getEditRole());
    RoleSelectScene* carousel = nullptr;
    const bool shown = driver.stepUntil(
        [&] {
            carousel = dynamic_cast<RoleSelectScene*>(driver.find<RoleSelectScene>());
            return carousel && DesktopDriver::runningScene() &&
                   carousel->getParent() == DesktopDriver::runningScene() &&
                   DesktopDriver::pressable(carousel->MenuItem(RoleSelectScene::kTagCancel));
        },
        600);
    return shown && settle(driver, 30) ? carousel : nullptr;
}

// The hall: profile, carousel, one step of the ring by the right arrow, cancel back to a new hall.
inline void profileTour(DesktopDriver& driver, Album& album) {
    MainScene* hall = driver.hall();
    ASSERT_NE(hall, nullptr);
    RoleLayer* profile = profileFromHead(driver, hall);
    ASSERT_NE(profile, nullptr) << "the head picture opened no profile with its information";
    album.shot("profile", "profile");
    RoleSelectScene* carousel = carouselFromProfile(driver, profile);
    ASSERT_NE(carousel, nullptr) << "the edit-role button opened no carousel";
    const int before = carousel->getCurrRomeID();
    driver.click(carousel->MenuItem(RoleSelectScene::kTagArrowRight));
    ASSERT_TRUE(driver.stepUntil(
        [] { return rolering::ring().moveCount == 0 && rolering::ring().movePart == 72; }, 200))
        << "the right arrow did not turn the ring one step";
    ASSERT_TRUE(settle(driver, 10));
    EXPECT_NE(carousel->getCurrRomeID(), before);
    roomShot(album, carousel, "carousel", "portrait carousel");
    driver.click(carousel->MenuItem(RoleSelectScene::kTagCancel));
    ASSERT_TRUE(
        driver.stepUntil([&] { return driver.hall() != nullptr && !driver.find<RoleSelectScene>(); }, 600))
        << "the carousel's cancel did not lead back to the hall";
    ASSERT_TRUE(settle(driver, 30));
}

}  // namespace ddztest
