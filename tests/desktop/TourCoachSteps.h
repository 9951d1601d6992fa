// The coach screen on the desktop tour, from the hall's coach button and back: the talent guide of a first
// visit followed through by clicks to the talent dialog, the list with a detail, the merge tab with three
// coaches in its slots, the strengthen tab with a main coach and a material, and the draw stopped on the
// drawn coach.
#pragma once

#include <gtest/gtest.h>

#include "desktop/DesktopDriver.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/coach/CoachLayer.h"
#include "game/lobby/coach/CoachWidgets.h"
#include "game/lobby/coach/LearnTalentLayer.h"
#include "game/session/CCoachInfo.h"
#include "game/ui/CCMyMenu.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/RectLayer.h"
#include "tests/desktop/TourSteps.h"

namespace ddztest {

// The list item of the coach with that id, null when the list shows none.
inline MenuCoach* coachItem(CoachLayer* screen, int coachId) {
    if (!screen->getListMenu()) return nullptr;
    for (eng::Node* child : screen->getListMenu()->getChildren()) {
        auto* item = dynamic_cast<MenuCoach*>(child);
        if (item && item->isVisible() && item->getCoachInfo() && item->getCoachInfo()->CoachID == coachId)
            return item;
    }
    return nullptr;
}

// A guide step over a layer, once its button can be pressed; null when none comes.
inline GuideLayer* guideStep(DesktopDriver& driver, CTopLayer* over, GuideLayer* after = nullptr) {
    GuideLayer* guide = nullptr;
    eng::MenuItem* button = nullptr;
    driver.stepUntil(
        [&] {
            guide = topOf<GuideLayer>(over);
            button = guide ? (guide->getCircleButton() ? guide->getCircleButton() : guide->getLeftButton())
                           : nullptr;
            return guide != after && DesktopDriver::pressable(button);
        },
        400);
    return guide != after && DesktopDriver::pressable(button) ? guide : nullptr;
}
inline void pressGuide(DesktopDriver& driver, GuideLayer* guide) {
    driver.click(guide->getCircleButton() ? guide->getCircleButton() : guide->getLeftButton());
}

// The coaches of the test web service's list: three of Quality 3 to merge, a legendary main coach and a
// legendary material never strengthened. drawSeed seeds the draw strip's qualities.
inline void coachTour(DesktopDriver& driver, Album& album, long drawSeed) {
    constexpr int kMergeIds[] = {3, 4, 5};
    constexpr int kStrengMain = 8, kStrengMaterial = 9;
    MainScene* hall = driver.hall();
    ASSERT_NE(hall, nullptr);
    driver.click(hall->MenuItem(MainScene::kTagCoach));
    CoachLayer* screen = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            return (screen = topOf<CoachLayer>(hall)) != nullptr && screen->isLoaded() &&
                   !screen->getCoachList().empty();
        },
        1200))
        << "the coach button showed no coach list";

    // A first visit with the gold and level for it: the talent guide over the first coach's talent, then
    // over the talent, then the talent dialog's own guide, whose press upgrades the talent.
    GuideLayer* guide = guideStep(driver, screen);
    ASSERT_NE(guide, nullptr) << "no talent guide on the first visit";
    ASSERT_TRUE(settle(driver, 30));
    album.shot("coach_guide", "coach screen with the talent guide");
    pressGuide(driver, guide);
    GuideLayer* second = guideStep(driver, screen, guide);
    ASSERT_NE(second, nullptr) << "the talent guide had no second step";
    pressGuide(driver, second);
    LearnTalentLayer* talents = nullptr;
    ASSERT_TRUE(driver.stepUntil([&] { return (talents = topOf<LearnTalentLayer>(screen)) != nullptr; }, 200))
        << "the talent guide opened no talent dialog";
    if (GuideLayer* upgrade = guideStep(driver, talents)) {
        pressGuide(driver, upgrade);
        ASSERT_TRUE(driver.stepUntil([&] { return !topOf<GuideLayer>(talents); }, 600))
            << "the talent dialog's guide stayed";
    }
    ASSERT_TRUE(settle(driver, 60));  // the upgrade's toast has gone
    album.shot("coach_talents", "talent dialog");
    ASSERT_TRUE(backCloses(driver, screen));
    ASSERT_TRUE(settle(driver, 20));
    ASSERT_TRUE(screen->getDetailPanel() && screen->getDetailPanel()->isVisible());
    album.shot("coach_detail", "coach list with a detail");

    // Three coaches of one quality in the merge slots; a legendary coach and its material on the
    // strengthen tab.
    driver.click(screen->getTabItem(CoachLayer::kTabMerge));
    ASSERT_TRUE(driver.stepUntil([&] { return screen->getCurrentTab() == CoachLayer::kTabMerge; }, 200));
    ASSERT_TRUE(settle(driver, 10));
    for (int id : kMergeIds) {
        MenuCoach* item = coachItem(screen, id);
        ASSERT_NE(item, nullptr) << "coach " << id;
        driver.click(item);
        ASSERT_TRUE(settle(driver, 10));
    }
    ASSERT_TRUE(settle(driver, 20));
    ASSERT_TRUE(DesktopDriver::pressable(screen->getJoinButton())) << "three coaches left the merge off";
    album.shot("coach_merge", "coach merge");
    driver.click(screen->getTabItem(CoachLayer::kTabStreng));
    ASSERT_TRUE(driver.stepUntil([&] { return screen->getCurrentTab() == CoachLayer::kTabStreng; }, 200));
    ASSERT_TRUE(settle(driver, 10));
    for (int id : {kStrengMain, kStrengMaterial}) {
        MenuCoach* item = coachItem(screen, id);
        ASSERT_NE(item, nullptr) << "coach " << id;
        driver.click(item);
        ASSERT_TRUE(settle(driver, 10));
    }
    ASSERT_TRUE(settle(driver, 20));
    ASSERT_TRUE(DesktopDriver::pressable(screen->getStrengButton())) << "the material left strengthening off";
    album.shot("coach_streng", "coach strengthening");

    // The draw: the strip spins and stops on the drawn coach; its congratulation closed.
    screen->setDrawSeed(drawSeed);
    driver.click(screen->getTabItem(CoachLayer::kTabDraw));
    ASSERT_TRUE(driver.stepUntil([&] { return DesktopDriver::pressable(screen->getDrawButton()); }, 600))
        << "the draw tab showed no draw button";
    ASSERT_TRUE(settle(driver, 10));
    driver.click(screen->getDrawButton());
    ASSERT_TRUE(driver.stepUntil([&] { return screen->getDrawState() == CoachLayer::kDrawFinished; }, 2000))
        << "the draw did not stop";
    InfoDialog* congratulation = nullptr;
    ASSERT_TRUE(driver.stepUntil([&] { return (congratulation = driver.mustDialog()) != nullptr; }, 200))
        << "the drawn coach was not told";
    ASSERT_TRUE(settle(driver, 20));
    driver.click(congratulation->MenuItem(InfoDialog::kTagOk));
    ASSERT_TRUE(driver.stepUntil([&] { return !driver.mustDialog(); }, 200));
    ASSERT_TRUE(settle(driver, 20));
    album.shot("coach_draw", "coach draw");

    ASSERT_TRUE(backCloses(driver, hall)) << "the back key left the coach screen open";
    ASSERT_TRUE(settle(driver, 20));
}

}  // namespace ddztest
