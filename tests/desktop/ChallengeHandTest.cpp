// The desktop game headless against the test web service and the Challenge server in serve mode with a
// fixed seed, as a player at the mouse would use it: the hall from the saved ticket, the Challenge entry,
// the room, one whole hand by clicks, the result dialog, back to the room and the hall.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "engine/widgets/EditBox.h"
#include "game/modes/tz/table/CGameSceneEx.h"
#include "game/modes/tz/room/CLevelItem.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/session/Global.h"
#include "game/rules/CGameData.h"
#include "game/table/CGameRequest.h"
#include "game/table/CDlgGameResult.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/TaskLayer.h"
#include "tests/desktop/ChallengeSteps.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "新手玩家7";
const char* const kPassword = "pass1234";
// The Challenge server deals from this seed.
constexpr int kSeed = 7;

using ddztest::settle;

using ddztest::ownPlayTurn;
using ddztest::roomShown;

TEST(ChallengeHand, TheHallTheRoomAWholeHandByClicksTheResultAndBack) {
    const ddztest::ScratchDir dir("ddz_desktop_challenge");
    ddztest::DesktopServices services(dir.path(), ddztest::ModeServers().challenge(kSeed));
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    const std::string data = dir.file("data");
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, data));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;

        // The Challenge entry: the room, its levels from the server, the first visit's guide over it.
        driver.click(hall->getEntryPicture(MainScene::kTargetChallenge));
        GameTZ::CRoomSceneEx* room = nullptr;
        ASSERT_TRUE(driver.stepUntil([&] { return (room = roomShown(driver)) != nullptr; }, 2000))
            << "the Challenge room did not come";
        ASSERT_TRUE(settle(driver, 60));  // entrances, hearts and level cards have settled
        EXPECT_EQ(room->GetRoomDataEx().m_Levels.size(), 6u);
        EXPECT_EQ(room->GetLevelItem(1)->GetLevelLockStatus(), GameTZ::LEVEL_OPEN);
        // The falling cards stand where the frames that the server's replies took have moved them, which a
        // loaded machine changes: the room is photographed without them.
        eng::Node* falling = room->GetCardDrop();
        if (falling) falling->setVisible(false);
        ddztest::expectGoldenFrame("desktop", "challenge_room");
        if (falling) falling->setVisible(true);

        // Quick start, through the guide when it stands in front of the button.
        ASSERT_TRUE(ddztest::quickStart(driver, room)) << "the guide's button cannot be pressed";
        ASSERT_TRUE(driver.stepUntil([&] { return driver.table<GameTZ::CGameSceneEx>() != nullptr; }, 600))
            << "quick start reached no Challenge table";

        // One whole hand by clicks. The photograph: the frame on which the push of the seat before starts
        // the own turn for the second time (the first may be the banker's lead, started by a clock).
        ddztest::TurnStarts secondTurn(2);
        bool photographed = false;
        CDlgGameResult* result = driver.playHand(DesktopDriver::Seat::Hints, 8000, [&](int) {
            if (secondTurn(ownPlayTurn(driver.table()))) {
                ddztest::expectGoldenFrame("desktop", "challenge_mid_hand");
                photographed = true;
            }
        });
        ASSERT_NE(result, nullptr) << "the hand did not end";
        EXPECT_TRUE(photographed) << "the own turn did not start twice";
        ASSERT_TRUE(settle(driver, 60));  // the result's counters have run
        ddztest::expectGoldenFrame("desktop", "challenge_result");

        // The result's leave button: back to the room, which asks for the chances again.
        ASSERT_TRUE(DesktopDriver::pressable(result->GetLeaveButton()));
        driver.click(result->GetLeaveButton());
        ASSERT_TRUE(driver.stepUntil([&] { return (room = roomShown(driver)) != nullptr; }, 600))
            << "leaving the table did not reach the room";
        ASSERT_TRUE(settle(driver, 20));
        EXPECT_FALSE(CGameRequest::instance()->IsOffline());

        // The back key in the room: logged out of the mode, the hall again.
        driver.pressKey(SDLK_ESCAPE);
        ASSERT_TRUE(driver.stepUntil([&] { return driver.hall() != nullptr; }, 600))
            << "the back key in the room did not reach the hall";
        EXPECT_TRUE(Global::instance()->IsLogin());
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
