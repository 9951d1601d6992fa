// The desktop game headless against the test web service and the League server in serve mode with a fixed
// seed and server time, as a new player at the mouse would use it: the hall, the League entry without a
// club, the club guide and its join, through the hall into the room with its match cards, the playing match
// started, one whole hand by clicks, the result, leaving the match, the room and back to the hall.
#include <gtest/gtest.h>

#include <string>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/ClubGuideScene.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/modes/ls/table/CGameSceneEx.h"
#include "game/session/Global.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameRequest.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/TaskLayer.h"
#include "tests/desktop/ChallengeSteps.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/LeagueSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

const char* const kName = "联赛玩家3";
const char* const kPassword = "pass1234";
constexpr int kSeed = 5;
constexpr int kClub = 3;

using ddztest::leagueRoom;
using ddztest::ownPlayTurn;
using ddztest::settle;

TEST(LeagueDesktop, TheRoomAWholeHandByClicksTheResultAndBack) {
    const ddztest::ScratchDir dir("ddz_desktop_league");
    ddztest::DesktopServices services(dir.path(), ddztest::ModeServers().league(kSeed));
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    const std::string data = dir.file("data");
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, data));
        DesktopDriver driver(host, 0.05f);
        std::string why;
        MainScene* hall = ddztest::loginToHall(driver, kName, kPassword, why);
        ASSERT_NE(hall, nullptr) << why;

        // The League entry without a club: the club guide with its first club chosen; its join, then the
        // tip's start button through the hall into the League.
        if (hall->isToolBarShown()) {
            driver.click(hall->getArrowUp());
            ASSERT_TRUE(settle(driver, 10));
        }
        ClubGuideScene* guide = ddztest::enterClubGuide(driver, hall);
        hall = nullptr;  // it goes with the slide
        ASSERT_NE(guide, nullptr) << "the League entry without a club showed no club guide";
        ASSERT_TRUE(settle(driver, 30));
        ddztest::expectGoldenFrame("desktop", "league_club_guide");
        GuideLayer* tip = ddztest::joinFromGuide(driver, guide);
        ASSERT_NE(tip, nullptr) << "the join showed no tip";
        EXPECT_EQ(Global::instance()->UserInfo->ClubID, kClub);
        ASSERT_TRUE(settle(driver, 20));
        driver.click(tip->getLeftButton());
        GameLS::CRoomSceneEx* room = nullptr;
        ASSERT_TRUE(driver.stepUntil([&] { return (room = leagueRoom(driver)) != nullptr; }, 3000))
            << "the League room with its start button did not come";
        ASSERT_TRUE(settle(driver, 60));
        ddztest::holdRoomButtonsStill(room);
        ASSERT_TRUE(settle(driver, 1));
        ddztest::expectGoldenFrame("desktop", "league_room");

        // The playing match started: the table.
        driver.click(room->MenuItem(GameLS::CRoomSceneEx::kTagStart));
        ASSERT_TRUE(driver.stepUntil([&] { return driver.table<GameLS::CGameSceneEx>() != nullptr; }, 1200))
            << "the start reached no League table";

        ddztest::PlayTurn secondTurn(driver, 2);
        bool photographed = false;
        CDlgGameResult* result = driver.playHand(DesktopDriver::Seat::Hints, 8000, [&](int) {
            if (secondTurn(ownPlayTurn(driver.table()))) {
                // The server moves its seats at once, so how far their cards have flown when the turn comes
                // depends on when its pushes arrived; the server waits for this seat, so the table comes to
                // rest first.
                ASSERT_TRUE(settle(driver, 40));
                ddztest::expectGoldenFrame("desktop", "league_mid_hand");
                photographed = true;
            }
        });
        ASSERT_NE(result, nullptr) << "the hand did not end";
        EXPECT_TRUE(photographed) << "the own turn did not start twice";
        ASSERT_TRUE(settle(driver, 60));
        {
            // Where the cards left in the own hand stand under the dialog depends on how far they had closed
            // up when the server's result came: the photograph is taken without them.
            ddztest::holdTableStill(driver.table());
            const ddztest::OwnHandHidden hidden(driver.table());
            ddztest::expectGoldenFrame("desktop", "league_result");
        }

        // The result's leave button leaves the match: the room again.
        ASSERT_TRUE(
            driver.stepUntil([&] { return DesktopDriver::pressable(result->GetLeaveButton()); }, 600));
        driver.click(result->GetLeaveButton());
        ASSERT_TRUE(driver.stepUntil(
            [&] { return !driver.table() && (room = driver.find<GameLS::CRoomSceneEx>()) != nullptr; }, 1200))
            << "leaving the match did not reach the room";
        EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.Status & GameLS::ls::kPlayerInMatch, 0);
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
