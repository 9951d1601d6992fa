// The League room against the independent League server over a real link, frames, cipher and all:
// scripted (the day's matches from its league info, the start of the playing match with the only coach),
// and playing by itself as scripts/services starts it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/UserDefault.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/room/CRoomSceneEx.h"
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/ui/IGame.h"
#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerProcess.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace GameLS;

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr int kUser = 7001;  // 59 1b 00 00 on the wire
constexpr int kBoundMs = 8000;

// One request as the server read it: its id and its body in hex.
struct Request {
    int id = 0;
    std::string hex;
};

class LeagueRoomPeer : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static const ddztest::ScratchDir writable("ddz_ls_room_peer");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKey));
        mc::setMainScheduler(&pump);
        IGame::get()->m_pGameDelegate = &factory;
        Global* g = Global::instance();
        g->UserInfo->UserID = kUser;
        g->UserInfo->GameStatus = 0;
        g->UserInfo->ClubID = 3;
        g->Ticket = "sign-7001";
        eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_LS", 0);
        notify->SetRoomScene(nullptr);
        notify->SetGameScene(nullptr);
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
    }
    void TearDown() override {
        CGameRequest::instance()->Init(nullptr);  // destroys the client
        tabletest::resetRequestPath();
        notify->SetRoomScene(nullptr);
        notify->NotifyEnable(false);
        IGame::get()->m_pGameDelegate = nullptr;
        UiFixture::TearDown();
        pump.pumpFor(20);
        mc::setMainScheduler(nullptr);
    }
    void frame() {
        director->step(1.0f / 60);
        pump.frame();
    }
    // Frames until the room's next request reaches the server.
    Request next() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
        while (std::chrono::steady_clock::now() < deadline) {
            frame();
            const std::string line = peer->command("recv 0.02");
            if (line.rfind("OK REQ ", 0) != 0) continue;
            std::istringstream words(line.substr(7));
            std::string sys, session, echo, type, hex;
            Request r;
            words >> sys >> session >> echo >> type >> r.id >> hex;
            r.hex = hex;
            return r;
        }
        ADD_FAILURE() << "no request came";
        return {};
    }
    // The next request that awaits a reply (the pulse awaits none).
    Request nextAwaited() {
        Request r = next();
        while (r.id == 500005) r = next();
        return r;
    }
    void answer(const std::string& body) {
        ASSERT_EQ(peer->command("reply last 10 " + body), "OK");
        ASSERT_EQ(peer->command("flush"), "OK");
    }
    bool framesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            usleep(1000);
        }
        return true;
    }
    int startButton() {
        for (int tag : {CRoomSceneEx::kTagNotStarted, CRoomSceneEx::kTagStart, CRoomSceneEx::kTagContinue,
                        CRoomSceneEx::kTagOver})
            if (eng::Node* b = room->MenuItem(tag))
                if (b->isVisible()) return tag;
        return 0;
    }

    void startPeer(bool serve) {
        peer = std::make_unique<nettest::PeerProcess>(
            "league_peer.py", key.path(),
            serve ? std::vector<std::string>{"--serve", "--port", "0", "--seed", "7", "--delay", "0",
                                             "--time", "20260101123000"}
                  : std::vector<std::string>{});
    }
    // The client connected to the server and the room entered over it.
    void enterRoom(bool accept) {
        ASSERT_GT(peer->port(), 0) << "the League server did not start";
        mc::MCClient* client =
            mc::MCClientFactory::createClient("127.0.0.1", peer->portText().c_str(), notify);
        ASSERT_NE(client, nullptr);
        CGameRequest::instance()->Init(client);
        notify->NotifyEnable(true);
        if (accept) {
            ASSERT_EQ(peer->command("accept"), "OK CONN 1");
        }
        // As in the hall, the room comes once the connection says so.
        struct Entry : eng::Ref {
            bool heard = false;
            void onEntered(eng::Ref*) { heard = true; }
        } entry;
        eng::NotificationCenter::getInstance().addObserver(&entry, &Entry::onEntered,
                                                           CGameNotify::kEnterGame);
        const bool connected = pump.pumpUntil([&] { return entry.heard; }, kBoundMs);
        eng::NotificationCenter::getInstance().removeObserver(&entry, CGameNotify::kEnterGame);
        ASSERT_TRUE(connected);
        eng::Scene* scene = CRoomSceneEx::scene();
        ASSERT_NE(scene, nullptr);
        room = dynamic_cast<CRoomSceneEx*>(scene->getChildren().front());
        director->runWithScene(scene);
    }

    nettest::KeyConfig key{kKey};
    std::unique_ptr<nettest::PeerProcess> peer;
    nettest::FakeScheduler pump;
    // The table of a start is a plain scene: the room's part ends where the table's begins.
    struct Factory : testkit::FakeSceneFactory {
        eng::Scene* getGameScene(int type, BaseScene*, bool restart) override {
            tables.push_back(std::to_string(type) + (restart ? " restart" : " continue"));
            return eng::Scene::create();
        }
        std::vector<std::string> tables;
    } factory;
    CGameNotifyEx* notify = Singleton<CGameNotifyEx>::instance();
    CRoomSceneEx* room = nullptr;
};

TEST_F(LeagueRoomPeer, TheDaysMatchesFromTheScriptedServerAndTheStartOfThePlayingOne) {
    startPeer(false);
    enterRoom(true);
    ASSERT_NE(room, nullptr);

    ASSERT_EQ(nextAwaited().id, 500015);
    answer("login player.uid=7001");
    ASSERT_EQ(nextAwaited().id, 500100);
    answer("wealth");
    const Request info = nextAwaited();
    ASSERT_EQ(info.id, 800080);
    EXPECT_EQ(info.hex, "-") << "no body";
    answer("leagueinfo");
    const Request rewards = nextAwaited();
    ASSERT_EQ(rewards.id, 800085);
    EXPECT_EQ(rewards.hex, std::string(40, '0'));
    answer("rewardtable n=2 row.credit=50");
    const Request coaches = nextAwaited();
    ASSERT_EQ(coaches.id, 500105);
    EXPECT_EQ(coaches.hex, "591b0000" + std::string(32, '0'));
    answer("coaches n=1 coach.uid=7001 coach.id=9");
    ASSERT_TRUE(framesUntil([&] { return room->IsLoaded() && room->GetMatchItem(3) != nullptr; }));

    // Five matches, the third playing at the server's 12:30: the strip shows the second to the fourth, the
    // only coach is chosen, and the start button is up.
    EXPECT_EQ(room->GetRoomDataEx().m_Matches.size(), 5u);
    EXPECT_FLOAT_EQ(room->GetMatchList()->getContentOffset().x, -room->GetCellWidth());
    EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, 9);
    EXPECT_EQ(startButton(), CRoomSceneEx::kTagStart);

    room->OnBtnEnterMatch(room->MenuItem(CRoomSceneEx::kTagStart));
    const Request enter = nextAwaited();
    ASSERT_EQ(enter.id, 800020);
    EXPECT_EQ(enter.hex.substr(0, 24), "591b00000300000009000000");
    answer("entermatch match=3 coach=9 stamina=90");
    ASSERT_TRUE(framesUntil([&] { return !factory.tables.empty(); }));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"4 restart"});
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.HP, 90);
}

// The local try: the room against the server playing by itself, as scripts/services starts it.
TEST_F(LeagueRoomPeer, TheServersOwnRoomLoadsAndStartsThePlayingMatch) {
    startPeer(true);
    enterRoom(false);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(framesUntil([&] { return room->IsLoaded() && startButton() != 0; }));
    EXPECT_EQ(room->GetRoomDataEx().m_Matches.size(), 5u);
    EXPECT_EQ(startButton(), CRoomSceneEx::kTagStart);
    EXPECT_GT(room->GetRoomDataEx().m_nCurCoachID, 0) << "its one coach is chosen without the dialog";

    room->OnBtnEnterMatch(nullptr);
    ASSERT_TRUE(framesUntil([&] { return !factory.tables.empty(); }));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"4 restart"});
    EXPECT_NE(room->GetRoomDataEx().m_PlayerInfo.Status & GameLS::ls::kPlayerInMatch, 0);
}

}  // namespace
