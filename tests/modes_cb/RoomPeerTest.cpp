// The Versus room against the independent Versus server over a real link, frames, cipher and all: scripted
// (the login, the rooms with the default one, the first room's rewards for the first visit's guide, the
// only coach, entering the default room) and playing by itself as scripts/services starts it.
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
#include "game/modes/cb/CBMode.h"
#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/room/CRoomItem.h"
#include "game/modes/cb/room/CRoomSceneEx.h"
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/ui/IGame.h"
#include "game/ui/widgets/GuideLayer.h"
#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerProcess.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace {

using namespace GameCB;

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr int kUser = 7001;  // 59 1b 00 00 on the wire
constexpr int kBoundMs = 8000;

// One request as the server read it: its id and its body in hex.
struct Request {
    int id = 0;
    std::string hex;
};

class VersusRoomPeer : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static const ddztest::ScratchDir writable("ddz_cb_room_peer");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKey));
        mc::setMainScheduler(&pump);
        IGame::get()->m_pGameDelegate = &factory;
        installGameModes({GameCB::Mode()});
        Global* g = Global::instance();
        g->UserInfo->UserID = kUser;
        g->UserInfo->GameStatus = 0;
        // A first visit: the room asks for the first room's rewards, which its guide names.
        g->UserInfo->TriggerStatus = 0;
        g->Ticket = "sign-7001";
        eng::UserDefault::getInstance().setIntegerForKey("DefaultCoachID_CB", 0);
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
        installGameModes({});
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
    GuideLayer* guide() {
        for (CTopLayer* layer : room->getStack())
            if (auto* g = dynamic_cast<GuideLayer*>(layer)) return g;
        return nullptr;
    }

    void startPeer(bool serve) {
        peer = std::make_unique<nettest::PeerProcess>(
            "versus_peer.py", key.path(),
            serve ? std::vector<std::string>{"--serve", "--port", "0", "--seed", "7", "--delay", "0"}
                  : std::vector<std::string>{});
    }
    // The client connected to the server and the room entered over it.
    void enterRoom(bool accept) {
        ASSERT_GT(peer->port(), 0) << "the Versus server did not start";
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

TEST_F(VersusRoomPeer, TheScriptedServersRoomsRewardsAndCoachThenTheDefaultRoomEntered) {
    startPeer(false);
    enterRoom(true);
    ASSERT_NE(room, nullptr);

    const Request login = nextAwaited();
    ASSERT_EQ(login.id, 500015);
    EXPECT_EQ(login.hex.substr(0, 8), "591b0000");
    answer("login player.uid=7001");
    ASSERT_EQ(nextAwaited().id, 500100);
    answer("wealth gold=700");
    const Request rooms = nextAwaited();
    ASSERT_EQ(rooms.id, 600080);
    EXPECT_EQ(rooms.hex, "-") << "no body";
    // Four rooms of deposits 200 to 800: the gold covers the third at most.
    answer("rooms n=4");
    const Request rewards = nextAwaited();
    ASSERT_EQ(rewards.id, 600085);
    EXPECT_EQ(rewards.hex, "01000000" + std::string(32, '0')) << "the first room's";
    answer("rewardtable n=2 row.level=1 row1.kind=16 row2.kind=8 row2.param=4 row2.exp=30");
    const Request coaches = nextAwaited();
    ASSERT_EQ(coaches.id, 500105);
    EXPECT_EQ(coaches.hex, "591b0000" + std::string(32, '0'));
    answer("coaches n=1 coach.uid=7001 coach.id=9");
    // The guide comes with the rewards; the coach list, asked after them, chooses the coach under it.
    ASSERT_TRUE(framesUntil(
        [&] { return room->IsLoaded() && guide() != nullptr && room->GetRoomDataEx().m_nCurCoachID > 0; }));

    EXPECT_EQ(room->GetRoomDataEx().m_Rooms.size(), 4u);
    ASSERT_NE(room->GetRoomItem(3), nullptr);
    EXPECT_TRUE(room->GetRoomItem(3)->IsDefault());
    EXPECT_FALSE(room->GetRoomItem(4)->IsDefault());
    EXPECT_EQ(room->GetRoomDataEx().m_nCurCoachID, 9) << "the only coach";
    EXPECT_EQ(room->GetRoomDataEx().RewardItems(1, 8, 10).size(), 1u);

    guide()->onCircleClick(nullptr);
    const Request enter = nextAwaited();
    ASSERT_EQ(enter.id, 600020);
    EXPECT_EQ(enter.hex.substr(0, 24), "591b00000300000009000000");
    answer("enterroom room=3 coach=9 stamina=600 rp=40");
    ASSERT_TRUE(framesUntil([&] { return !factory.tables.empty(); }));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"2 restart"});
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.HP, 600);
    EXPECT_EQ(room->GetRoomDataEx().m_PlayerInfo.RoomID, 3);
    EXPECT_EQ(eng::UserDefault::getInstance().getIntegerForKey("DefRoomID", 0), 3);
}

// The local try: the room against the server playing by itself, as scripts/services starts it.
TEST_F(VersusRoomPeer, TheServersOwnRoomsLoadAndItsDefaultRoomIsEntered) {
    startPeer(true);
    enterRoom(false);
    ASSERT_NE(room, nullptr);
    ASSERT_TRUE(framesUntil(
        [&] { return room->IsLoaded() && guide() != nullptr && room->GetRoomDataEx().m_nCurCoachID > 0; }));
    const CRoomDataEx& data = room->GetRoomDataEx();
    ASSERT_EQ(data.m_Rooms.size(), 3u);
    EXPECT_EQ(data.m_Rooms.front().RoomID, 101);
    ASSERT_NE(room->GetRoomItem(103), nullptr);
    EXPECT_TRUE(room->GetRoomItem(103)->IsDefault()) << "its gold covers every deposit";
    EXPECT_GT(data.m_nCurCoachID, 0) << "its one coach is chosen without the dialog";
    EXPECT_FALSE(data.RewardItems(1, 8, 10).empty()) << "the first room's reach-bout rows";

    guide()->onCircleClick(nullptr);
    ASSERT_TRUE(framesUntil([&] { return !factory.tables.empty(); }));
    EXPECT_EQ(factory.tables, std::vector<std::string>{"2 restart"});
    EXPECT_EQ(data.m_PlayerInfo.RoomID, 103);
    EXPECT_EQ(data.m_PlayerInfo.HP, 1000) << "the deposit as stamina";
}

}  // namespace
