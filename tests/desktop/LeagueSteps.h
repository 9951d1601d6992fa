// Steps of the desktop game in the League that several desktop tests take the same way: the hall's League
// entry without a club to the club guide, its join to the tip, and the room shown.
#pragma once

#include "desktop/DesktopDriver.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/ClubGuideScene.h"
#include "game/lobby/MainScene.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/ui/widgets/GuideLayer.h"

namespace ddztest {

// The League room on top, with its start button shown.
inline GameLS::CRoomSceneEx* leagueRoom(DesktopDriver& driver) {
    if (driver.table()) return nullptr;
    auto* room = driver.find<GameLS::CRoomSceneEx>();
    eng::MenuItem* start = room ? room->MenuItem(GameLS::CRoomSceneEx::kTagStart) : nullptr;
    return start && DesktopDriver::pressable(start) ? room : nullptr;
}

// The start and continue buttons wiggle every few seconds, counted from when the room showed them: a
// photograph holds them still and upright, so that it never catches one mid-swing.
inline void holdRoomButtonsStill(GameLS::CRoomSceneEx* room) {
    for (int tag : {GameLS::CRoomSceneEx::kTagStart, GameLS::CRoomSceneEx::kTagContinue}) {
        if (eng::MenuItem* button = room->MenuItem(tag)) {
            button->stopAllActions();
            button->setRotation(0);
        }
    }
}

// The hall's League entry pressed by a player without a club: the club guide once it has chosen its first
// club and the hall has slid away; null when it does not come.
inline ClubGuideScene* enterClubGuide(DesktopDriver& driver, MainScene* hall) {
    driver.click(hall->getEntryPicture(MainScene::kTargetLeague));
    ClubGuideScene* guide = nullptr;
    const bool shown = driver.stepUntil(
        [&] {
            guide = driver.find<ClubGuideScene>();
            return guide && guide->getSelectedClub() && !driver.find<MainScene>();
        },
        600);
    return shown ? guide : nullptr;
}

// The guide's join pressed: the tip that follows once its button can be pressed; null when none comes.
inline GuideLayer* joinFromGuide(DesktopDriver& driver, ClubGuideScene* guide) {
    eng::MenuItem* join = guide->MenuItem(ClubGuideScene::kTagJoin);
    if (!DesktopDriver::pressable(join)) return nullptr;
    driver.click(join);
    GuideLayer* tip = nullptr;
    const bool shown = driver.stepUntil(
        [&] {
            tip = guide->getStack().empty() ? nullptr : dynamic_cast<GuideLayer*>(guide->getStack().back());
            return tip && tip->getLeftButton() && DesktopDriver::pressable(tip->getLeftButton());
        },
        600);
    return shown ? tip : nullptr;
}

}  // namespace ddztest
