// Steps of the desktop game in the Versus that several desktop tests take the same way: the room shown with
// its cards, and a room entered from it.
#pragma once

#include "desktop/DesktopDriver.h"
#include "engine/widgets/MenuItem.h"
#include "game/modes/cb/room/CRoomSceneEx.h"
#include "game/modes/cb/table/CGameSceneEx.h"
#include "game/ui/widgets/GuideLayer.h"

namespace ddztest {

// The Versus room alone on screen, loaded from its server, its cards shown.
inline GameCB::CRoomSceneEx* versusRoom(DesktopDriver& driver) {
    if (driver.table()) return nullptr;
    auto* room = driver.find<GameCB::CRoomSceneEx>();
    return room && room->IsLoaded() && room->GetRoomList() && room->GetRoomDataEx().m_Rooms.size() > 0
               ? room
               : nullptr;
}

// The room's quick start, through the first visit's guide when it stands in for the button: the Versus
// table once it has come; null when it does not.
inline GameCB::CGameSceneEx* enterVersusRoom(DesktopDriver& driver, GameCB::CRoomSceneEx* room) {
    if (auto* guide = driver.find<GuideLayer>()) {
        eng::MenuItem* go = guide->getCircleButton() ? guide->getCircleButton() : guide->getLeftButton();
        if (!DesktopDriver::pressable(go)) return nullptr;
        driver.click(go);
    } else {
        driver.click(room->MenuItem(GameCB::CRoomSceneEx::kTagQuickStart));
    }
    GameCB::CGameSceneEx* table = nullptr;
    driver.stepUntil([&] { return (table = driver.table<GameCB::CGameSceneEx>()) != nullptr; }, 1200);
    return table;
}

}  // namespace ddztest
