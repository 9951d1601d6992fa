// Steps of the desktop game in the Challenge that several desktop tests take the same way: the room shown,
// the own turn, and quick start through the first visit's guide.
#pragma once

#include "desktop/DesktopDriver.h"
#include "engine/widgets/MenuItem.h"
#include "game/modes/tz/room/CLevelItem.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/rules/CGameData.h"
#include "game/table/CGameScene.h"
#include "game/ui/widgets/GuideLayer.h"

namespace ddztest {

// The room alone on screen: no table above it, its levels and hearts shown.
inline GameTZ::CRoomSceneEx* roomShown(DesktopDriver& driver) {
    if (driver.table()) return nullptr;
    auto* room = driver.find<GameTZ::CRoomSceneEx>();
    return room && room->GetLevelItem(1) && room->GetHeartsShown() > 0 ? room : nullptr;
}

// The own seat's turn to play, with nothing dealing.
inline bool ownPlayTurn(CGameScene* t) {
    eng::MenuItem* play = t ? t->GetButton(CGameScene::kTagThrow) : nullptr;
    return play && play->isVisible() && t->GetData()->m_Turn == 1 && !t->DealCardIng();
}

// The room's quick start, through the first visit's guide when it stands in front of the button; false when
// the guide's button cannot be pressed.
inline bool quickStart(DesktopDriver& driver, GameTZ::CRoomSceneEx* room) {
    if (auto* guide = driver.find<GuideLayer>()) {
        eng::MenuItem* know = guide->getCircleButton() ? guide->getCircleButton() : guide->getLeftButton();
        if (!DesktopDriver::pressable(know)) return false;
        driver.click(know);
    } else {
        driver.click(room->MenuItem(GameTZ::CRoomSceneEx::kTagQuickStart));
    }
    return true;
}

}  // namespace ddztest
