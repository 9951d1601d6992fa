// The desktop game headless against the test web service and the Challenge server in serve mode, on the
// stepped clock: the heartbeat of every scene over hall, offline table, hall, Challenge room and table
// (who, which game type, when), then the Challenge server stopped mid-hand: the reconnection, the hall
// with a word for the player and one log line, no trace of the Challenge left, and the server back.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/services/CurlHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/MainScene.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/room/CLevelItem.h"
#include "game/modes/tz/room/CRoomSceneEx.h"
#include "game/modes/tz/table/CGameSceneEx.h"
#include "game/rules/CGameData.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/UnexpectionLayer.h"
#include "game/ui/widgets/GuideLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/ui/widgets/TaskLayer.h"
#include "tests/desktop/ChallengeSteps.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/desktop/DesktopSteps.h"
#include "tests/support/ScratchDir.h"

namespace {

constexpr int kSeed = 7;
constexpr double kBeat = BaseScene::kHeartBeatSeconds;

// The web service's exchanges as the game makes them, the heartbeats' queries noted on the way.
class HeartbeatTap : public eng::HttpTransport {
public:
    eng::HttpExchangeResult perform(const eng::HttpExchangeRequest& request) override {
        const std::string::size_type at = request.url.find("/Other/HeartBeatNew?");
        if (at != std::string::npos) {
            std::lock_guard<std::mutex> lock(mutex_);
            queries_.push_back(request.url.substr(request.url.find('?', at) + 1));
        }
        return curl_.perform(request);
    }
    void abortAll() override { curl_.abortAll(); }
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::vector<std::string> out;
        out.swap(queries_);
        return out;
    }

private:
    eng::CurlHttpTransport curl_;
    std::mutex mutex_;
    std::vector<std::string> queries_;
};

struct Beat {
    double at;
    std::string query;
};
struct Entry {
    double at;
    int status;
};

// Game time over two drivers of one host (frames of 0.05 s for clicks, of 1 s for long stretches), the
// heartbeats stamped with it and the scenes that came on screen. While a web request is under way the
// drivers move no clock, so a heartbeat is stamped with the time it was sent at.
class Tour {
public:
    Tour(DesktopHost& host, std::shared_ptr<HeartbeatTap> tap)
        : fast(host, 0.05f), slow(host, 1.0f), tap_(tap) {}
    double now() const { return fast.framesStepped() * 0.05 + static_cast<double>(slow.framesStepped()); }
    void poll() {
        for (std::string& q : tap_->take()) beats.push_back({now(), q});
        IGameDelegate2* current = IGame::get()->m_pCurScene;
        if (current && current != last_) {
            if (auto* scene = dynamic_cast<BaseScene*>(current))
                entries.push_back({now(), scene->getGameStatus()});
        }
        last_ = current;
    }
    bool until(DesktopDriver& d, const std::function<bool()>& done, int maxFrames) {
        return d.stepUntil(
            [&] {
                poll();
                return done();
            },
            maxFrames, 60000);
    }
    // Whole seconds of game time; act runs before each of them. The seconds are counted on the game's
    // clock: while a peer's reply is awaited the driver steps frames of no time.
    void idle(int seconds, const std::function<void()>& act = nullptr) {
        const double end = now() + seconds;
        double last = -1;
        until(
            slow,
            [&] {
                if (now() >= end) return true;
                if (act && now() != last) act();
                last = now();
                return false;
            },
            seconds + 1);
    }
    std::vector<Beat> beatsSince(double from) const {
        std::vector<Beat> out;
        for (const Beat& b : beats)
            if (b.at >= from) out.push_back(b);
        return out;
    }

    DesktopDriver fast, slow;
    std::vector<Beat> beats;
    std::vector<Entry> entries;

private:
    std::shared_ptr<HeartbeatTap> tap_;
    IGameDelegate2* last_ = nullptr;
};

std::string beatQuery(int status) {
    return "userID=1001&loginFrom=2&gameStatus=" + std::to_string(status);
}

// The heartbeats of one stay on a screen entered at `from`: one each kBeat seconds after the entry, of
// the screen's game type and the logged-in user, and none else.
void expectBeats(const Tour& tour, double from, double to, int status, int count, const char* where) {
    std::vector<Beat> stay;
    for (const Beat& b : tour.beatsSince(from))
        if (b.at < to) stay.push_back(b);
    ASSERT_EQ(stay.size(), static_cast<std::size_t>(count)) << where;
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(stay[i].query, beatQuery(status)) << where << " beat " << i;
        // Both the entry and the beat are stamped at the first poll after them, each up to one frame late, of
        // the slow driver or the fast one: their distance is off by at most 1 + 0.05 s either way.
        EXPECT_NEAR(stay[i].at - from, kBeat * (i + 1), 1.06) << where << " beat " << i;
    }
}

// The time the last screen of that game type came on screen.
double enteredAt(const Tour& tour, int status) {
    for (auto it = tour.entries.rbegin(); it != tour.entries.rend(); ++it)
        if (it->status == status) return it->at;
    return -1;
}

using ddztest::ownPlayTurn;
using ddztest::roomShown;

TEST(ChallengeLink, HeartbeatsOverATourThenADroppedLinkEndsTheChallengeAndTellsThePlayer) {
    const ddztest::ScratchDir dir("ddz_desktop_link");
    ddztest::DesktopServices services(dir.path(), ddztest::ModeServers().challenge(kSeed));
    ASSERT_TRUE(services.running()) << "the test servers did not start";
    {
        DesktopHost host;
        ASSERT_TRUE(services.startGame(host, dir.file("data")));
        auto tap = std::make_shared<HeartbeatTap>();
        eng::HttpClient::getInstance()->setTransport(tap);
        eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
        eng::UserDefault::getInstance().flush();
        Tour tour(host, tap);
        DesktopDriver& driver = tour.fast;

        LoginLayer* login = ddztest::waitForLoginDialog(driver);
        ASSERT_NE(login, nullptr) << "no login dialog";
        ASSERT_TRUE(ddztest::typeLogin(driver, login, "新手玩家7", "pass1234"));
        driver.click(login->getLoginButton());
        ASSERT_TRUE(tour.until(
            driver,
            [&] {
                MainScene* hall = driver.hall();
                return hall && Global::instance()->IsLogin() && MainScene::lobbyLinkOpen() &&
                       driver.find<TaskLayer>() != nullptr;
            },
            3000))
            << "the hall with a logged-in user and the day's task did not come";
        ASSERT_TRUE(driver.closeHallPanels());
        ASSERT_EQ(Global::instance()->UserInfo->UserID, 1001);

        // The hall, then the offline table, then the hall again: one heartbeat per stay, of its type.
        const double hall1 = enteredAt(tour, GAME_TYPE_NONE);
        tour.idle(static_cast<int>(kBeat) + 10);
        ASSERT_TRUE(driver.enterOffline(2000));
        tour.poll();
        const double offline = enteredAt(tour, GAME_TYPE_OFFLINE);
        ASSERT_GT(offline, hall1);
        tour.idle(static_cast<int>(kBeat) + 10);
        ASSERT_TRUE(driver.leaveTable(2000));
        tour.poll();
        const double hall2 = enteredAt(tour, GAME_TYPE_NONE);
        ASSERT_GT(hall2, offline);
        tour.idle(static_cast<int>(kBeat) + 10);
        expectBeats(tour, hall1, offline, GAME_TYPE_NONE, 1, "the first hall");
        expectBeats(tour, offline, hall2, GAME_TYPE_OFFLINE, 1, "the offline table");
        expectBeats(tour, hall2, tour.now(), GAME_TYPE_NONE, 1, "the hall again");

        // The Challenge room, then its table over it.
        ASSERT_TRUE(driver.closeHallPanels());
        driver.click(driver.hall()->getEntryPicture(MainScene::kTargetChallenge));
        GameTZ::CRoomSceneEx* room = nullptr;
        ASSERT_TRUE(tour.until(
            driver, [&] { return (room = roomShown(driver)) != nullptr; }, 2000))
            << "the Challenge room did not come";
        const double roomAt = enteredAt(tour, GAME_TYPE_TZ);
        tour.idle(static_cast<int>(kBeat) + 10);
        expectBeats(tour, roomAt, tour.now(), GAME_TYPE_TZ, 1, "the Challenge room");
        ASSERT_TRUE(ddztest::quickStart(driver, room)) << "the guide's button cannot be pressed";
        ASSERT_TRUE(tour.until(
            driver, [&] { return driver.table<GameTZ::CGameSceneEx>() != nullptr; }, 600))
            << "quick start reached no Challenge table";
        const double tableAt = tour.now();
        tour.idle(static_cast<int>(kBeat) + 10, [&] { driver.act(DesktopDriver::Seat::Hints); });
        expectBeats(tour, tableAt, tour.now(), GAME_TYPE_TZ, 1,
                    "the Challenge table (the room rests under it)");

        // A hand under way, the own seat to play: the Challenge server goes.
        if (driver.continueHand()) tour.poll();
        ASSERT_TRUE(tour.until(
            driver,
            [&] {
                if (ownPlayTurn(driver.table())) return true;
                driver.act(DesktopDriver::Seat::Hints);
                return false;
            },
            4000))
            << "no own turn in a running hand";
        ASSERT_EQ(Global::instance()->UserInfo->GameStatus, GAME_TYPE_TZ);
        eng::LogCapture log;
        ASSERT_TRUE(services.stopChallenge()) << "the Challenge server did not end cleanly";
        ASSERT_TRUE(tour.until(
            driver,
            [&] {
                CGameScene* t = driver.table();
                UnexpectionLayer* waiting = t ? t->getWaitingLayer() : nullptr;
                return waiting && waiting->isVisible() && waiting->caption() == CSKScene::kReconnecting;
            },
            100))
            << "the reconnection overlay did not show";
        MainScene* hall = nullptr;
        ASSERT_TRUE(tour.until(
            driver, [&] { return (hall = driver.hall()) != nullptr; }, 400))
            << "the lost link did not lead back to the hall";
        const double hall3 = tour.now();

        // The player is told, the log says it once, and the mode is over wherever it was kept.
        auto* toast = dynamic_cast<Toast*>(hall->getChildByTag(1003));
        ASSERT_NE(toast, nullptr) << "the hall says nothing about the lost link";
        EXPECT_EQ(toast->getText(), BaseScene::kNetworkToast);
        EXPECT_EQ(log.count("link to the server of mode 1 is lost"), 1) << "one log line for the lost link";
        EXPECT_EQ(Global::instance()->UserInfo->GameStatus, GAME_TYPE_NONE);
        CGameNotify* notify = Singleton<GameTZ::CGameNotifyEx>::instance();
        EXPECT_FALSE(notify->IsEnabled());
        EXPECT_EQ(notify->GetRoomScene(), nullptr);
        EXPECT_EQ(notify->GetGameScene(), nullptr);
        EXPECT_EQ(CGameRequest::instance()->GetClient(), nullptr) << "the dead link's client is kept";

        // The hall beats alone, as the hall, and nothing of the left scenes beats on.
        tour.idle(2 * static_cast<int>(kBeat) + 10);
        expectBeats(tour, hall3 - 1, tour.now(), GAME_TYPE_NONE, 2, "the hall after the lost link");

        // The hall entered again has opened the day's sign-in by itself; the player closes it.
        ASSERT_NE(ddztest::waitForDailySignin(driver), nullptr) << "the hall entered again showed no sign-in";
        ASSERT_TRUE(driver.closeHallPanels());
        tour.poll();

        // The server back: another mode's entry is not refused for the Challenge, and the Challenge opens.
        ASSERT_TRUE(services.startChallenge()) << "the Challenge server did not start again";
        driver.click(hall->getEntryPicture(MainScene::kTargetVersus));
        ddztest::settle(driver, 10);
        EXPECT_EQ(driver.mustDialog(), nullptr) << "the Versus entry still finds the user in the Challenge";
        driver.click(hall->getEntryPicture(MainScene::kTargetChallenge));
        ASSERT_TRUE(tour.until(
            driver, [&] { return roomShown(driver) != nullptr; }, 2000))
            << "the Challenge did not open again";
        EXPECT_EQ(Global::instance()->UserInfo->GameStatus, GAME_TYPE_TZ);
        EXPECT_FALSE(host.ended());
    }
    EXPECT_TRUE(services.stop()) << "a test server did not end cleanly";
}

}  // namespace
