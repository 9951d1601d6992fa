// The Versus on the desktop tour, from the hall and back to it: the room with the first visit's guide, a hand
// mid-way and its result, the rest layer, its potions and the period ranking, leaving with the stamina back,
// and the room again with its rules held.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <vector>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/modes/cb/dialogs/CDlgGameRank.h"
#include "game/modes/cb/room/CRoomSceneEx.h"
#include "game/modes/cb/table/CGameSceneEx.h"
#include "game/modes/cb/table/CLayerRest.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/GuideLayer.h"
#include "tests/desktop/ChallengeSteps.h"
#include "tests/desktop/TourSteps.h"
#include "tests/desktop/VersusSteps.h"

namespace ddztest {

// A photograph of the table without what moves with the frames a server's push or reply took to come: the
// falling cards, the rest time and, over them, the ranking's time to the period's end (the album holds the
// table's own decorations still).
inline void versusStillShot(Album& album, GameCB::CGameSceneEx* table, const char* name,
                            const char* caption) {
    std::vector<eng::Node*> moving = {table->GetCardDrop()};
    if (GameCB::CLayerRest* rest = table->GetRestLayer())
        moving.push_back(rest->getChildByTag(GameCB::CLayerRest::kTagRest));
    if (auto* ranking = topOf<GameCB::CDlgGameRank>(table))
        moving.push_back(ranking->getChildByTag(GameCB::CDlgGameRank::kTagEndTime));
    std::vector<eng::Node*> hidden;
    for (eng::Node* node : moving)
        if (node && node->isVisible()) {
            node->setVisible(false);
            hidden.push_back(node);
        }
    album.shot(name, caption);
    for (eng::Node* node : hidden) node->setVisible(true);
}

// From the hall to the hall again. seed seeds the falling cards of the rest layer (see VersusHandTest).
inline void versusTour(DesktopDriver& driver, DesktopHost& host, Album& album, long seed) {
    MainScene* hall = driver.hall();
    ASSERT_NE(hall, nullptr);
    driver.click(hall->getEntryPicture(MainScene::kTargetVersus));
    GameCB::CRoomSceneEx* room = nullptr;
    ASSERT_TRUE(driver.stepUntil([&] { return (room = versusRoom(driver)) != nullptr; }, 2000))
        << "the Versus room did not come";
    ASSERT_TRUE(settle(driver, 60));
    ASSERT_NE(driver.find<GuideLayer>(), nullptr) << "no guide on the first Versus visit";
    roomShot(album, room, "versus_guide", "Versus room with its guide");

    // The guide's button enters the room it points at; a hand photographed at the second start of the own
    // turn, once the table has come to rest (the server moves its seats at once and waits for this one).
    GameCB::CGameSceneEx* table = enterVersusRoom(driver, room);
    ASSERT_NE(table, nullptr) << "entering a Versus room reached no table";
    PlayTurn secondTurn(driver, 2);
    CDlgGameResult* result = driver.playHand(DesktopDriver::Seat::Hints, 8000, [&](int) {
        if (!secondTurn(ownPlayTurn(driver.table()))) return;
        ASSERT_TRUE(settle(driver, 40));
        versusStillShot(album, table, "versus_mid_hand", "Versus table mid-hand");
    });
    ASSERT_NE(result, nullptr) << "the Versus hand did not end";
    EXPECT_TRUE(album.taken("versus_mid_hand")) << "the own turn did not start twice";
    ASSERT_TRUE(settle(driver, 60));
    versusStillShot(album, table, "versus_result", "Versus result");

    // The rest layer after the hand, its falling cards from a seeded stream; its potions, and the period
    // ranking from the table's cup, each closed by the back key.
    srand48(seed);
    ASSERT_TRUE(driver.stepUntil([&] { return table->GetRestLayer() != nullptr; }, 1200))
        << "no rest layer after the hand";
    GameCB::CLayerRest* rest = table->GetRestLayer();
    ASSERT_TRUE(settle(driver, 20));
    album.shot("versus_rest", "Versus rest layer");
    driver.click(rest->MenuItem(GameCB::CLayerRest::kTagHeal));
    CDlgBuyHP* potions = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] { return (potions = table->GetBuyHPDlg()) != nullptr && potions->GetOfferCount() > 0; }, 200))
        << "the rest layer's stamina button showed no potions";
    ASSERT_TRUE(settle(driver, 20));
    versusStillShot(album, table, "versus_potions", "Versus potions");
    ASSERT_TRUE(backCloses(driver, table));
    ASSERT_TRUE(DesktopDriver::pressable(table->GetRankBtn())) << "no ranking button over the rest layer";
    driver.click(table->GetRankBtn());
    GameCB::CDlgGameRank* ranking = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            return (ranking = topOf<GameCB::CDlgGameRank>(table)) != nullptr && ranking->GetRowCount() > 0;
        },
        600))
        << "the cup showed no period ranking";
    ASSERT_TRUE(settle(driver, 30));
    versusStillShot(album, table, "versus_ranking", "Versus period ranking");
    ASSERT_TRUE(backCloses(driver, table));

    // Leaving from the rest layer: the question, the room again, its rules while their button is held.
    eng::MenuItem* leave = rest->MenuItem(GameCB::CLayerRest::kTagLeave);
    ASSERT_TRUE(DesktopDriver::pressable(leave));
    driver.click(leave);
    InfoDialog* question = nullptr;
    ASSERT_TRUE(driver.stepUntil([&] { return (question = driver.mustDialog()) != nullptr; }, 200))
        << "leaving with stamina asked nothing";
    ASSERT_TRUE(settle(driver, 20));
    driver.click(question->MenuItem(InfoDialog::kTagOk));
    ASSERT_TRUE(driver.stepUntil([&] { return (room = versusRoom(driver)) != nullptr; }, 1200))
        << "leaving did not reach the room";
    ASSERT_TRUE(settle(driver, 60));
    ASSERT_EQ(driver.find<GuideLayer>(), nullptr);
    roomShot(album, room, "versus_room", "Versus room");
    eng::MenuItem* rule = room->MenuItem(GameCB::CRoomSceneEx::kTagRule);
    ASSERT_NE(rule, nullptr);
    holdOn(host, rule, [&] {
        ASSERT_TRUE(settle(driver, 4));
        eng::Node* panel = room->getChildByTag(GameCB::CRoomSceneEx::kTagRulePanel);
        ASSERT_TRUE(panel && panel->isVisible()) << "holding the rule button showed no rules";
        roomShot(album, room, "versus_rules", "Versus rules (held)");
    });
    ASSERT_TRUE(settle(driver, 4));
    driver.pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(driver.stepUntil([&] { return driver.hall() != nullptr; }, 600))
        << "the back key in the Versus room did not reach the hall";
    ASSERT_TRUE(driver.closeHallPanels());
}

}  // namespace ddztest
