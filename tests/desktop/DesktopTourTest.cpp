// A tour of every screen a player reaches with the local test servers, by mouse and keyboard as a player
// goes: start, registration, the day's task, hall, tool bar, settings, about, exit, an offline hand and its
// result, the login after a sign-out, the Challenge room with its guide, coach, skills and ranking, whole
// Challenge hands up to a box, the low-stamina dialogs and the clear reward, the skill phase of the next
// level and the reconnection when the Challenge server goes; then the club list, the League entry's club
// guide and its join, the League room with its rule pop-up, season, match and coach dialogs, a League hand
// and its result with the reset cards, and the club page with both its member lists; then the Versus
// (TourVersusSteps.h), the coach screen (TourCoachSteps.h), and the ranking, code, help and feedback screens
// (TourHelpSteps.h).
// Each screen against its golden; with DDZ_TOUR_SHOTS naming a folder, each photograph is also written
// there, with a list for the contact sheet (docs/screens.png).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <utility>
#include <vector>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/AboutInfoLayer.h"
#include "game/lobby/ClubGuideScene.h"
#include "game/lobby/ClubLayer.h"
#include "game/lobby/ClubSelectLayer.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/SettingLayer.h"
#include "game/lobby/SignOutLayer.h"
#include "game/lobby/SignupFinishLayer.h"
#include "game/lobby/StartScene.h"
#include "game/modes/ls/dialogs/CDlgClearReward.h"
#include "game/modes/ls/room/CDlgGameRank.h"
#include "game/modes/ls/room/CDlgLeagueReward.h"
#include "game/modes/ls/room/CDlgMatchInfo.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/modes/ls/table/CGameSceneEx.h"
#include "game/modes/tz/dialogs/CDlgClearReward.h"
#include "game/modes/tz/dialogs/CDlgGameResultEx.h"
#include "game/modes/tz/dialogs/CDlgHPHeal.h"
#include "game/modes/tz/room/CDlgGameRank.h"
#include "game/modes/tz/room/CLevelItem.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/modes/tz/table/CDlgUnlockSkill.h"
#include "game/modes/tz/table/CDlgUseSkill.h"
#include "game/modes/tz/table/CGameSceneEx.h"
#include "game/modes/tz/table/CTabSkill.h"
#include "game/session/Global.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CGameScene.h"
#include "game/table/CSKScene.h"
#include "game/table/dialogs/CDlgBuyHP.h"
#include "game/table/dialogs/CDlgSetCoach.h"
#include "game/ui/CTab.h"
#include "game/ui/CTabManager.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/UnexpectionLayer.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyTableView.h"
#include "game/ui/widgets/TaskLayer.h"
#include "game/ui/widgets/UpgradeLayer.h"
#include "tests/desktop/ChallengeSteps.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/desktop/LeagueSteps.h"
#include "tests/desktop/TourCoachSteps.h"
#include "tests/desktop/TourHelpSteps.h"
#include "tests/desktop/TourMailSteps.h"
#include "tests/desktop/TourPaySteps.h"
#include "tests/desktop/TourProfileSteps.h"
#include "tests/desktop/TourShopSteps.h"
#include "tests/desktop/TourSigninSteps.h"
#include "tests/desktop/TourSteps.h"
#include "tests/desktop/TourVersusSteps.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

using ddztest::Album;
using ddztest::backCloses;
using ddztest::holdOn;
using ddztest::ownPlayTurn;
using ddztest::roomShown;
using ddztest::settle;
using ddztest::topOf;
using GameTZ::CRoomSceneEx;

// The Challenge server deals from this seed (its first level's hands: won, lost, won with the box, lost, won
// and cleared); the offline hand draws from the other.
constexpr int kSeed = 3;
// The League server deals from this one, at its fixed time of day.
constexpr int kLeagueSeed = 5;
constexpr long kOfflineSeed = 20261227;
// The Versus server deals from this one (a hand in which the own turn comes twice), the rest layer's cards
// fall from it, and the coach screen's draw strip takes its qualities from the other.
constexpr int kVersusSeed = 5;
constexpr long kDrawSeed = 20150301;

// A challenge starts with little stamina, so that the dialogs of too little come within its first hands,
// and stamina comes back once a minute, so that no recovery push (timed by the server's own clock) falls
// between two hands of the tour.
const std::vector<std::string> kFigures = {"start=15", "regen=60"};
// Bounds of the hands: more than any hand of the seed takes, a ceiling on the whole tour's hands.
constexpr int kHandFrames = 8000;
constexpr int kMaxHands = 12;
// Frames for the own hand to close up after a play (its cards slide for less than half a second).
constexpr int kHandSettles = 12;

// One Challenge hand by clicks to its result dialog (its continue button, or after a clearing hand its way to
// the reward); with a name, photographed on the frame on which the own turn starts for the second time (the
// first may be the banker's lead, started by a clock). The hints' play wins few hands as the banker against
// the server's two seats: the own seat bids and robs nothing, and plays by the hints beside its partner.
GameTZ::CDlgGameResultEx* challengeHand(DesktopDriver& driver, Album& album, const char* midHand = nullptr) {
    ddztest::TurnStarts secondTurn(2);
    GameTZ::CDlgGameResultEx* result = nullptr;
    const bool ended = driver.stepUntil(
        [&] {
            CGameScene* t = driver.table();
            if (!t) return false;
            result = GameTZ::CDlgGameResultEx::Find(t);
            if (result && (DesktopDriver::pressable(result->GetContinueButton()) ||
                           DesktopDriver::pressable(result->GetLookButton())))
                return true;
            if (secondTurn(ownPlayTurn(t)) && midHand) album.shot(midHand, "Challenge table mid-hand");
            if (!t->DealCardIng())
                for (int tag : {CGameScene::kTagBid0, CGameScene::kTagNoRob})
                    if (DesktopDriver::pressable(t->GetButton(tag))) {
                        driver.click(t->GetButton(tag));
                        return false;
                    }
            driver.act(DesktopDriver::Seat::Hints);
            return false;
        },
        kHandFrames, 60000);
    return ended ? result : nullptr;
}

// The League after the Challenge, from the hall: the club list of a player without a club, the League
// entry's club guide, its join and tip, the room with its rule pop-up and its season, match and coach
// dialogs, one hand from the playing match to its result, back to the hall, and the club page now joined.
void leagueTour(DesktopDriver& driver, DesktopHost& host, Album& album) {
    MainScene* hall = driver.hall();
    ASSERT_NE(hall, nullptr);
    ASSERT_TRUE(driver.stepUntil([&] { return !hall->getChildByTag(1003); }, 400))
        << "the lost link's toast stayed";  // it would stand over every screen of the hall
    ASSERT_TRUE(settle(driver, 10));

    // The club button without a club: the list of clubs.
    driver.click(hall->MenuItem(MainScene::kTagClub));
    ClubSelectLayer* clubs = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] { return (clubs = topOf<ClubSelectLayer>(hall)) != nullptr && clubs->getClub(0) != nullptr; },
        600))
        << "the club button showed no club list";
    ASSERT_TRUE(settle(driver, 30));
    album.shot("club_list", "club list");
    ASSERT_TRUE(backCloses(driver, hall));
    ASSERT_TRUE(settle(driver, 10));

    // The League entry without a club: the guide, its join and the tip after it.
    ClubGuideScene* guide = ddztest::enterClubGuide(driver, hall);
    ASSERT_NE(guide, nullptr) << "the League entry without a club showed no club guide";
    ASSERT_TRUE(settle(driver, 30));
    album.shot("club_guide", "club guide");
    GuideLayer* tip = ddztest::joinFromGuide(driver, guide);
    ASSERT_NE(tip, nullptr) << "the join showed no tip";
    ASSERT_TRUE(settle(driver, 20));
    album.shot("club_joined", "club joined (tip)");
    driver.click(tip->getLeftButton());
    GameLS::CRoomSceneEx* room = nullptr;
    ASSERT_TRUE(driver.stepUntil([&] { return (room = ddztest::leagueRoom(driver)) != nullptr; }, 3000))
        << "the League room with its start button did not come";
    ASSERT_TRUE(settle(driver, 60));
    ddztest::holdRoomButtonsStill(room);
    ASSERT_TRUE(settle(driver, 1));
    album.shot("league_room", "League room");

    // The rules while their button is held; the season, the playing match's information and the coach,
    // each closed by the back key.
    eng::MenuItem* rule = room->MenuItem(GameLS::CRoomSceneEx::kTagRule);
    ASSERT_NE(rule, nullptr);
    holdOn(host, rule, [&] {
        ASSERT_TRUE(settle(driver, 4));
        eng::Node* popup = room->getChildByTag(GameLS::CRoomSceneEx::kTagRulePopup);
        ASSERT_TRUE(popup && popup->isVisible()) << "holding the rule button showed no rules";
        album.shot("league_rules", "League rules (held)");
    });
    ASSERT_TRUE(settle(driver, 4));
    driver.click(room->MenuItem(GameLS::CRoomSceneEx::kTagSeason));
    ASSERT_TRUE(driver.stepUntil(
        [&] { return room->GetLeagueDlg() && room->GetLeagueDlg()->GetClubCount() > 0; }, 600))
        << "the season dialog did not come with its clubs";
    ASSERT_TRUE(settle(driver, 40));
    album.shot("league_season", "League season");
    ASSERT_TRUE(backCloses(driver, room));
    GameLS::CMatchItem* playing = room->GetMatchItem(room->CalcDefaultMatchID());
    ASSERT_NE(playing, nullptr);
    driver.click(playing);
    ASSERT_TRUE(driver.stepUntil(
        [&] { return room->GetMatchDlg() && room->GetMatchDlg()->GetRewardCount() > 0; }, 600))
        << "the match card showed no match information";
    ASSERT_TRUE(settle(driver, 30));
    album.shot("match_info", "match information");
    ASSERT_TRUE(backCloses(driver, room));
    driver.click(room->GetCoachBtn());
    ASSERT_TRUE(driver.stepUntil([&] { return room->GetSetCoachDlg() != nullptr; }, 200))
        << "the coach board showed no coach dialog";
    ASSERT_TRUE(settle(driver, 20));
    album.shot("league_coach", "League coach dialog");
    ASSERT_TRUE(backCloses(driver, room));
    ASSERT_TRUE(settle(driver, 10));

    // The playing match: a hand, photographed once the hand has closed up after the second start of the own
    // turn (how many frames the other seats' pushes took to come, which a loaded machine changes, leaves the
    // own hand still closing its gap on the turn's first frame).
    driver.click(room->MenuItem(GameLS::CRoomSceneEx::kTagStart));
    ASSERT_TRUE(driver.stepUntil([&] { return driver.table<GameLS::CGameSceneEx>() != nullptr; }, 1200))
        << "the start reached no League table";
    ddztest::PlayTurn secondTurn(driver, 2);
    CDlgGameResult* result = driver.playHand(DesktopDriver::Seat::Hints, kHandFrames, [&](int) {
        if (!secondTurn(ownPlayTurn(driver.table()))) return;
        ASSERT_TRUE(settle(driver, kHandSettles));
        album.shot("league_mid_hand", "League table mid-hand");
        // The cup beside the table: the match's ranking, closed by the back key before the own turn goes on.
        CGameScene* t = driver.table();
        ASSERT_TRUE(DesktopDriver::pressable(t->GetRankBtn())) << "no ranking button mid-hand";
        driver.click(t->GetRankBtn());
        GameLS::CDlgGameRank* ranking = nullptr;
        ASSERT_TRUE(
            driver.stepUntil([&] { return (ranking = topOf<GameLS::CDlgGameRank>(t)) != nullptr; }, 200))
            << "the cup showed no ranking";
        ASSERT_TRUE(settle(driver, 30));
        // The time left to the match's end counts on the League clock, which the replies' frames move.
        eng::Node* countdown = ranking->getChildByTag(GameLS::CDlgGameRank::kTagEndTime);
        if (countdown) countdown->setVisible(false);
        album.shot("league_ranking", "League in-match ranking");
        if (countdown) countdown->setVisible(true);
        ASSERT_TRUE(backCloses(driver, t));
    });
    ASSERT_NE(result, nullptr) << "the League hand did not end";
    EXPECT_TRUE(album.taken("league_mid_hand")) << "the own turn did not start twice";
    ASSERT_TRUE(settle(driver, 60));
    {
        // Without the own cards left, which stand where the server's result stopped them closing up.
        const ddztest::OwnHandHidden hidden(driver.table());
        album.shot("league_result", "League result with reset cards");
    }

    // The match-end reward. The server pushes it once the match's window has passed, which its fixed clock
    // puts hours away: the table is handed what that push carries by the server's rules for this standing
    // (the one game played, not yet ranked, so the figures and no reward), as its reader hands it on.
    auto* league = driver.table<GameLS::CGameSceneEx>();
    ASSERT_NE(league, nullptr);
    const GameLS::tagPLAYER_INFO& own = league->GetDataEx()->m_PlayerInfo[1];  // view 1: the own seat
    GameLS::tagLS_RANK_REWARD ended{};
    ended.Rank = -1;
    ended.Count = own.GameCount;
    ended.RankScore = own.RankScore;
    ended.GameCount = own.GameCount;
    ended.WinCount = own.WinCount;
    league->NTF_RankReward(&ended);
    GameLS::CDlgClearReward* reward = nullptr;
    eng::MenuItem* look = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            reward = topOf<GameLS::CDlgClearReward>(league);
            look = reward ? reward->MenuItem(GameLS::CDlgClearReward::kTagLook) : nullptr;
            return DesktopDriver::pressable(look);
        },
        200))
        << "the match's end showed no reward";
    // The own hand shows under the dialog, and the server deals the next game at a moment of its own, so the
    // row is photographed empty (its cards' number and places would change from run to run), then shown
    // again.
    ASSERT_TRUE(driver.stepUntil(
        [&] { return !league->DealCardIng() && !DesktopDriver::cardsMoving(league->GetCardManager()); }, 600))
        << "the cards under the match-end reward kept moving";
    ASSERT_TRUE(settle(driver, 40));
    {
        const ddztest::OwnHandHidden hidden(league);
        album.shot("league_match_end", "League match-end reward");
    }

    // Out of the match (the reward's look button leaves it) and the room; the club page of the club now
    // joined, both its member lists.
    driver.click(look);
    ASSERT_TRUE(driver.stepUntil(
        [&] { return !driver.table() && (room = driver.find<GameLS::CRoomSceneEx>()) != nullptr; }, 1200))
        << "leaving the match did not reach the room";
    // The room shows the ended match's results, its clubs first.
    ASSERT_TRUE(driver.stepUntil(
        [&] {
            return room->GetMatchDlg() && room->GetMatchDlg()->GetTabCount() == 3 &&
                   room->GetMatchDlg()->GetClubCount() > 0;
        },
        600))
        << "the room showed no results of the ended match";
    ASSERT_TRUE(settle(driver, 30));
    album.shot("league_match_result", "League match results");
    ASSERT_TRUE(backCloses(driver, room));
    ASSERT_TRUE(settle(driver, 20));
    driver.pressKey(SDLK_ESCAPE);
    ASSERT_TRUE(driver.stepUntil([&] { return (hall = driver.hall()) != nullptr; }, 600))
        << "the back key in the room did not reach the hall";
    ASSERT_TRUE(driver.closeHallPanels());
    ASSERT_TRUE(settle(driver, 20));
    driver.click(hall->MenuItem(MainScene::kTagClub));
    ClubLayer* page = nullptr;
    ASSERT_TRUE(driver.stepUntil(
        [&] { return (page = topOf<ClubLayer>(hall)) != nullptr && page->getInfo() && page->getTopInfo(0); },
        600))
        << "the club button showed no club page with its members";
    ASSERT_TRUE(settle(driver, 40));
    album.shot("club_page", "club page (contribution)");
    driver.click(page->getTab(ClubLayer::kTagTabPrice));
    ASSERT_TRUE(driver.stepUntil([&] { return page->getSelectedTab() == ClubLayer::kTagTabPrice; }, 200));
    ASSERT_TRUE(settle(driver, 40));
    album.shot("club_page_worth", "club page (worth)");
    ASSERT_TRUE(backCloses(driver, hall));
}

// One process, one host (the application is made once per process, as on a phone). The goldens guard against
// change; each was looked at when it was made.
TEST(DesktopTour, EveryScreenAPlayerReachesWithTheLocalServers) {
    const ddztest::ScratchDir dir("ddz_desktop_tour");
    ddztest::DesktopServices services(
        dir.path(),
        ddztest::ModeServers().challenge(kSeed, kFigures).league(kLeagueSeed).versus(kVersusSeed));
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    Album album;
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        srand48(kOfflineSeed);
        DesktopDriver driver(host, 0.05f);

        // The start screen loading, its tips drawn from a fixed seed (the scene seeds from the clock).
        StartScene* start = nullptr;
        ASSERT_TRUE(driver.stepUntil([&] { return (start = driver.find<StartScene>()) != nullptr; }, 100));
        start->random().seed48(kSeed);
        ASSERT_TRUE(driver.stepUntil([&] { return start->isLoading() && start->getProgress() >= 40; }, 600))
            << "the start screen did not load";
        album.shot("start", "start");

        // A new device: the one-key registration by itself, its result confirmed.
        SignupFinishLayer* signup = nullptr;
        eng::MenuItem* confirm = nullptr;
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                signup = driver.find<SignupFinishLayer>();
                confirm = DesktopDriver::findIn<eng::MenuItem>(signup);
                return DesktopDriver::pressable(confirm);
            },
            2000))
            << "no registration result";
        ASSERT_TRUE(settle(driver, 20));
        album.shot("registration", "registration");
        driver.click(confirm);

        // The day's first visit opens the task panel by itself; it asks the web service for the task only
        // once the lobby server has answered the login, so the panel loads for a while of its own.
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                TaskLayer* task = driver.find<TaskLayer>();
                return driver.hall() && Global::instance()->IsLogin() && MainScene::lobbyLinkOpen() && task &&
                       task->IsTaskLoaded() && !task->IsLoadingIconVisible();
            },
            3000))
            << "the hall with its day's task did not come";
        ASSERT_TRUE(settle(driver, 30));
        album.shot("task", "the day's task");
        ASSERT_TRUE(driver.closeHallPanels());
        MainScene* hall = driver.hall();
        ASSERT_NE(hall, nullptr);
        ASSERT_TRUE(settle(driver, 20));
        album.shot("hall", "hall");

        // The tool bar, its settings and about dialogs.
        driver.click(hall->getArrowDown());
        ASSERT_TRUE(settle(driver, 10));
        ASSERT_TRUE(hall->isToolBarShown());
        album.shot("toolbar", "tool bar");
        std::vector<eng::MenuItem*> tools = ddztest::toolBarButtons(hall->getToolBar());
        ASSERT_EQ(tools.size(), 5u);
        driver.click(tools[1]);
        ASSERT_TRUE(settle(driver, 20));
        ASSERT_NE(topOf<SettingLayer>(hall), nullptr) << "no settings dialog";
        album.shot("settings", "settings");
        driver.click(eng::Point(40, 40));  // beside the dialog
        ASSERT_TRUE(settle(driver, 20));
        ASSERT_TRUE(hall->getStack().empty());
        driver.click(tools[4]);
        ASSERT_TRUE(settle(driver, 20));
        ASSERT_NE(topOf<AboutInfoLayer>(hall), nullptr) << "no about dialog";
        album.shot("about", "about");
        ASSERT_TRUE(backCloses(driver, hall));
        driver.click(hall->getArrowUp());
        ASSERT_TRUE(settle(driver, 10));

        // The back key's exit dialog; continue stays.
        driver.pressKey(SDLK_ESCAPE);
        ASSERT_TRUE(settle(driver, 20));
        auto* exit = topOf<SignOutLayer>(hall);
        ASSERT_NE(exit, nullptr) << "no exit dialog";
        album.shot("exit", "exit");
        driver.click(exit->getContinueButton());
        ASSERT_TRUE(settle(driver, 20));

        // An offline hand from the hall: mid-hand at the own seat's third turn, the result, and back.
        ASSERT_TRUE(driver.enterOffline(600)) << "the offline entry did not start a hand";
        ddztest::TurnStarts thirdTurn(3);
        ASSERT_NE(driver.playHand(DesktopDriver::Seat::Hints, 4000,
                                  [&](int) {
                                      if (thirdTurn(ownPlayTurn(driver.table())))
                                          album.shot("offline_mid_hand", "offline table mid-hand",
                                                     "offline_mid_hand");
                                  }),
                  nullptr)
            << "the offline hand did not end";
        ASSERT_TRUE(settle(driver, 20));
        album.shot("offline_result", "offline result", "offline_result");
        ASSERT_TRUE(driver.leaveTable(600)) << "leaving the table did not reach the hall";
        ASSERT_TRUE(driver.closeHallPanels());

        // Signed out from the settings: the login dialog with the remembered account, and the login.
        hall = driver.hall();
        ASSERT_NE(hall, nullptr);
        driver.click(hall->getArrowDown());
        ASSERT_TRUE(settle(driver, 10));
        tools = ddztest::toolBarButtons(hall->getToolBar());
        ASSERT_EQ(tools.size(), 5u);
        driver.click(tools[1]);
        ASSERT_TRUE(settle(driver, 20));
        auto* settings = topOf<SettingLayer>(hall);
        ASSERT_NE(settings, nullptr);
        driver.click(settings->getSignOutButton());
        LoginLayer* login = ddztest::waitForLoginDialog(driver);
        ASSERT_NE(login, nullptr) << "signing out opened no login dialog";
        album.shot("login", "login");
        driver.click(login->getLoginButton());
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                return driver.hall() && Global::instance()->IsLogin() && MainScene::lobbyLinkOpen() &&
                       !driver.find<LoginLayer>();
            },
            3000))
            << "the login did not reach the hall";
        ASSERT_TRUE(driver.closeHallPanels());

        // The Challenge room: the first visit's guide, then the room once a tap beside the guide closed it.
        driver.click(driver.hall()->getEntryPicture(MainScene::kTargetChallenge));
        CRoomSceneEx* room = nullptr;
        ASSERT_TRUE(driver.stepUntil([&] { return (room = roomShown(driver)) != nullptr; }, 2000))
            << "the Challenge room did not come";
        ASSERT_TRUE(settle(driver, 60));
        ASSERT_NE(driver.find<GuideLayer>(), nullptr) << "no guide on the first visit";
        roomShot(album, room, "guide", "guide");
        driver.click(eng::Point(640, 60));  // below the guide's board, off its button
        ASSERT_TRUE(settle(driver, 20));
        ASSERT_EQ(driver.find<GuideLayer>(), nullptr);
        ASSERT_TRUE(DesktopDriver::pressable(room->MenuItem(CRoomSceneEx::kTagQuickStart)));
        roomShot(album, room, "challenge_room", "Challenge room");

        // The coach board's dialog, the skills and the ranking, each closed by the back key.
        driver.click(room->GetCoachBtn());
        ASSERT_TRUE(driver.stepUntil([&] { return room->GetSetCoachDlg() != nullptr; }, 200));
        ASSERT_TRUE(settle(driver, 20));
        roomShot(album, room, "coach", "coach dialog");
        ASSERT_TRUE(backCloses(driver, room));
        driver.click(room->MenuItem(CRoomSceneEx::kTagSkill));
        ASSERT_TRUE(settle(driver, 20));
        ASSERT_NE(topOf<GameTZ::CDlgUnlockSkill>(room), nullptr) << "no skills dialog";
        roomShot(album, room, "skills", "skills dialog");
        ASSERT_TRUE(backCloses(driver, room));
        driver.click(room->MenuItem(CRoomSceneEx::kTagRank));
        ASSERT_TRUE(driver.stepUntil([&] { return room->GetRankDlg() != nullptr; }, 200));
        ASSERT_TRUE(settle(driver, 30));
        {
            // The time left to the payment counts on the server's clock, and the default level's ring has
            // turned for as long as the ranking took to come: it is photographed upright.
            eng::Node* countdown = room->GetRankDlg()->getChildByTag(GameTZ::CDlgGameRank::kTagCountdown);
            if (countdown) countdown->setVisible(false);
            std::vector<std::pair<eng::Node*, float>> rings;
            for (MyTableViewCell* cell : room->GetLevelList()->usedCells())
                if (eng::Node* item = cell->getChildByTag(CRoomSceneEx::kTagCellItem))
                    if (eng::Node* ring = item->getChildByTag(GameTZ::CLevelItem::kTagSelect)) {
                        rings.emplace_back(ring, ring->getRotation());
                        ring->setRotation(0);
                    }
            roomShot(album, room, "ranking", "ranking");
            if (countdown) countdown->setVisible(true);
            for (const auto& ring : rings) ring.first->setRotation(ring.second);
        }
        ASSERT_TRUE(backCloses(driver, room));

        // The first level's hands up to its clear: the second win opens a box, too little stamina asks for a
        // heal, the heal's way on is the potions, and the third win shows the clear reward.
        ASSERT_TRUE(ddztest::quickStart(driver, room));
        ASSERT_TRUE(driver.stepUntil([&] { return driver.table<GameTZ::CGameSceneEx>() != nullptr; }, 600))
            << "quick start reached no Challenge table";
        GameTZ::CDlgGameResultEx* result = challengeHand(driver, album, "challenge_mid_hand");
        ASSERT_NE(result, nullptr) << "the first Challenge hand did not end";
        ASSERT_TRUE(settle(driver, 60));
        album.shot("challenge_result", "Challenge result");
        bool cleared = false;
        for (int hand = 1; hand < kMaxHands && !cleared; ++hand) {
            SCOPED_TRACE(hand);
            auto* t = driver.table<GameTZ::CGameSceneEx>();
            ASSERT_NE(t, nullptr);
            ASSERT_NE(result, nullptr);
            if (result->GetBoxState() == GameTZ::CDlgGameResultEx::kBoxReady) {
                if (!album.taken("result_box")) album.shot("result_box", "result with box");
                driver.click(result->GetBoxButton());
                ASSERT_TRUE(driver.stepUntil(
                    [&] { return result->GetBoxState() == GameTZ::CDlgGameResultEx::kBoxOpened; }, 200));
                ASSERT_TRUE(settle(driver, 40));
            }
            if (DesktopDriver::pressable(result->GetLookButton())) {
                driver.click(result->GetLookButton());
                GameTZ::CDlgClearReward* clear = nullptr;
                ASSERT_TRUE(driver.stepUntil(
                    [&] { return (clear = driver.find<GameTZ::CDlgClearReward>()) != nullptr; }, 200));
                ASSERT_TRUE(settle(driver, 80));  // its rows have shown one by one
                album.shot("clear_reward", "clear reward");
                eng::MenuItem* claim = clear->MenuItem(GameTZ::CDlgClearReward::kTagClaim);
                ASSERT_TRUE(DesktopDriver::pressable(claim));
                driver.click(claim);
                ASSERT_TRUE(driver.stepUntil([&] { return !driver.find<GameTZ::CDlgClearReward>(); }, 400));
                cleared = true;
                break;
            }
            ASSERT_TRUE(driver.continueHand());
            ASSERT_TRUE(settle(driver, 20));
            if (GameTZ::CDlgHPHeal* heal = GameTZ::CDlgHPHeal::Find(t)) {
                ASSERT_TRUE(settle(driver, 20));
                if (!album.taken("heal")) album.shot("heal", "heal");
                driver.click(heal->MenuItem(GameTZ::CDlgHPHeal::kTagOK));
                CDlgBuyHP* potions = nullptr;
                ASSERT_TRUE(driver.stepUntil(
                    [&] {
                        potions = t->GetBuyHPDlg();
                        return potions && potions->GetOfferCount() > 0;
                    },
                    200))
                    << "the heal led to no potions";
                ASSERT_TRUE(settle(driver, 20));
                if (!album.taken("potions")) album.shot("potions", "potions (buy stamina)");
                const int before = potions->GetHP();
                driver.click(potions->GetTabManager()->GetTab(0));
                ASSERT_TRUE(settle(driver, 2));
                driver.click(potions->MenuItem(CDlgBuyHP::kTagBuy));
                ASSERT_TRUE(driver.stepUntil([&] { return potions->GetHP() > before; }, 200))
                    << "the potion was not bought";
                ASSERT_TRUE(settle(driver, 20));
                driver.click(potions->MenuItem(CDlgBuyHP::kTagContinue));
            }
            ASSERT_TRUE(driver.stepUntil([&] { return (t->GetStatus() & CGameScene::kRunning) != 0; }, 600))
                << "no next hand";
            result = challengeHand(driver, album);
            ASSERT_NE(result, nullptr) << "the hand did not end";
            ASSERT_TRUE(settle(driver, 60));
        }
        ASSERT_TRUE(cleared) << "the first level was not cleared within " << kMaxHands << " hands";
        for (const char* screen : {"result_box", "heal", "potions"})
            EXPECT_TRUE(album.taken(screen)) << screen << " never came";

        // Back in the room the second level is unlocked and played: its skill phase, a skill chosen.
        driver.pressKey(SDLK_ESCAPE);
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                InfoDialog* question = driver.mustDialog();
                if (question && DesktopDriver::pressable(question->MenuItem(InfoDialog::kTagOk)))
                    driver.click(question->MenuItem(InfoDialog::kTagOk));
                return (room = roomShown(driver)) != nullptr;
            },
            600))
            << "leaving the cleared table did not reach the room";
        ASSERT_TRUE(settle(driver, 30));
        ASSERT_NE(room->GetLevelItem(2), nullptr);
        driver.click(room->GetLevelItem(2));
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                InfoDialog* question = driver.mustDialog();
                return question && DesktopDriver::pressable(question->MenuItem(InfoDialog::kTagOk));
            },
            200))
            << "the unlock asked nothing";
        driver.click(driver.mustDialog()->MenuItem(InfoDialog::kTagOk));
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                return room->GetLevelItem(2) &&
                       room->GetLevelItem(2)->GetLevelLockStatus() == GameTZ::LEVEL_OPEN;
            },
            400))
            << "the second level was not unlocked";
        ASSERT_TRUE(settle(driver, 40));
        driver.click(room->GetLevelItem(2));
        ASSERT_TRUE(driver.stepUntil([&] { return driver.table<GameTZ::CGameSceneEx>() != nullptr; }, 600))
            << "the second level reached no table";
        GameTZ::CDlgUseSkill* skills = nullptr;
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                driver.act(DesktopDriver::Seat::Hints);
                skills = driver.find<GameTZ::CDlgUseSkill>();
                return skills && skills->IsShown();
            },
            4000))
            << "no skill phase";
        ASSERT_TRUE(settle(driver, 20));
        GameTZ::CTabSkill* doubling = skills->GetTab(2);
        ASSERT_NE(doubling, nullptr);
        driver.click(doubling);
        ASSERT_TRUE(settle(driver, 10));
        album.shot("skill_phase", "skill phase");
        ASSERT_TRUE(DesktopDriver::pressable(skills->GetUseButton()));
        driver.click(skills->GetUseButton());

        // The own turn in the second level's hand: the Challenge server goes, the reconnection shows.
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                if (ownPlayTurn(driver.table())) return true;
                driver.act(DesktopDriver::Seat::Hints);
                return false;
            },
            4000))
            << "no own turn in the second level's hand";
        ASSERT_TRUE(settle(driver, 10));
        ASSERT_TRUE(services.stopChallenge()) << "the Challenge server did not end cleanly";
        ASSERT_TRUE(driver.stepUntil(
            [&] {
                CGameScene* t = driver.table();
                UnexpectionLayer* waiting = t ? t->getWaitingLayer() : nullptr;
                eng::Node* board = waiting ? waiting->getChildByTag(UnexpectionLayer::kTagBoard) : nullptr;
                return board && waiting->isVisible() && board->isVisible() &&
                       waiting->caption() == CSKScene::kReconnecting;
            },
            100))
            << "the reconnection overlay did not show its board";
        album.shot("reconnect", "reconnect overlay");
        ASSERT_TRUE(driver.stepUntil([&] { return driver.hall() != nullptr; }, 400))
            << "the lost link did not lead back to the hall";
        ddztest::signinTour(driver, album);
        ASSERT_FALSE(HasFatalFailure());
        leagueTour(driver, host, album);
        ASSERT_FALSE(HasFatalFailure());
        ddztest::versusTour(driver, host, album, kVersusSeed);
        ASSERT_FALSE(HasFatalFailure());
        ddztest::coachTour(driver, album, kDrawSeed);
        ddztest::mailTour(driver, host, album);
        ASSERT_FALSE(HasFatalFailure());
        ddztest::payTour(driver, album);
        ASSERT_FALSE(HasFatalFailure());
        ddztest::helpTour(driver, album);
        ASSERT_FALSE(HasFatalFailure());
        ddztest::profileTour(driver, album);
        ASSERT_FALSE(HasFatalFailure());
        ddztest::shopTour(driver, album);
        EXPECT_FALSE(host.ended());
    }
    EXPECT_EQ(album.count(), 72u);
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
