// The desktop game headless against the test web service and the Versus server in serve mode with a fixed
// seed, as a new player at the mouse would use it: the hall, the Versus room with its cards, a room entered
// by the first visit's guide, one whole hand by clicks, the result, the rest layer, leaving the room (the
// stamina back as gold), the room again and back to the hall.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/modes/cb/core/CBRecords.h"
#include "game/modes/cb/room/CRoomSceneEx.h"
#include "game/modes/cb/table/CGameSceneEx.h"
#include "game/modes/cb/table/CLayerRest.h"
#include "game/session/Global.h"
#include "game/table/CDlgGameResult.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/widgets/TaskLayer.h"
#include "tests/desktop/ChallengeSteps.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/VersusSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "对抗玩家5";
const char* const kPassword = "pass1234";
constexpr int kSeed = 5;

using ddztest::ownPlayTurn;
using ddztest::settle;
using ddztest::versusRoom;

TEST(VersusDesktop, TheRoomAWholeHandByClicksTheResultTheRestLayerAndBack) {
    const ddztest::ScratchDir dir("ddz_desktop_versus");
    ddztest::DesktopServices services(dir.path(), ddztest::ModeServers().versus(kSeed));
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    const std::string data = dir.file("data");
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, data));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;
        const long long goldInHall = Global::instance()->UserInfo->Gold;

        // The Versus entry: the room with its cards from the server, the first visit's guide over it.
        driver.click(hall->getEntryPicture(MainScene::kTargetVersus));
        GameCB::CRoomSceneEx* room = nullptr;
        ASSERT_TRUE(driver.stepUntil([&] { return (room = versusRoom(driver)) != nullptr; }, 2000))
            << "the Versus room did not come";
        ASSERT_TRUE(settle(driver, 60));
        // The room's falling cards started when it came, which the server's answers decide: the photograph
        // is taken without them.
        room->StopCardDrop();
        ddztest::expectGoldenFrame("desktop", "versus_room");

        GameCB::CGameSceneEx* table = ddztest::enterVersusRoom(driver, room);
        ASSERT_NE(table, nullptr) << "entering a room reached no Versus table";
        room = nullptr;  // under the table now
        const int deposit = table->GetDataEx()->m_RoomInfo.Deposit;
        EXPECT_GT(deposit, 0);

        ddztest::PlayTurn secondTurn(driver, 2);
        bool photographed = false;
        CDlgGameResult* result = driver.playHand(DesktopDriver::Seat::Hints, 8000, [&](int) {
            if (secondTurn(ownPlayTurn(driver.table()))) {
                // The server moves its seats at once and waits for this one: the table comes to rest.
                ASSERT_TRUE(settle(driver, 40));
                ddztest::holdTableStill(driver.table());
                ddztest::expectGoldenFrame("desktop", "versus_mid_hand");
                photographed = true;
            }
        });
        ASSERT_NE(result, nullptr) << "the hand did not end";
        EXPECT_TRUE(photographed) << "the own turn did not start twice";
        ASSERT_TRUE(settle(driver, 60));
        ddztest::holdTableStill(driver.table());
        ddztest::expectGoldenFrame("desktop", "versus_result");

        // Thirty seconds after the hand the rest layer covers the table, once its entrance has run. Its
        // falling cards draw from the process's random stream, which nothing else draws from while the
        // server holds the table: seeded here, they fall the same way every run.
        table = driver.table<GameCB::CGameSceneEx>();
        ASSERT_NE(table, nullptr);
        srand48(kSeed);
        ASSERT_TRUE(driver.stepUntil([&] { return table->GetRestLayer() != nullptr; }, 1200))
            << "no rest layer after the hand";
        GameCB::CLayerRest* rest = table->GetRestLayer();
        ASSERT_TRUE(settle(driver, 20));
        ddztest::expectGoldenFrame("desktop", "versus_rest");

        // Leaving the room from the rest layer: the question, its OK, the room again with the stamina back
        // as gold.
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
        EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.Status & GameCB::cb::kPlayerSeated, 0);
        EXPECT_GT(Global::instance()->UserInfo->Gold, goldInHall - deposit)
            << "the stamina left did not come back as gold";
        ASSERT_TRUE(settle(driver, 20));

        // The back key in the room: out of the mode, the hall again.
        driver.pressKey(SDLK_ESCAPE);
        ASSERT_TRUE(driver.stepUntil([&] { return driver.hall() != nullptr; }, 600))
            << "the back key in the room did not reach the hall";
        EXPECT_TRUE(Global::instance()->IsLogin());
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
