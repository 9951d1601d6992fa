// A mode's room against its independent Python server over a real link, frames, cipher and all: the server
// started scripted or serving on its own, the client connected as the hall connects it, the room made once
// the connection says so, and the requests the server read with the replies it is told to send.
#pragma once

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
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/ui/IGame.h"
#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerProcess.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace tabletest {

// One request as the server read it: its id and its body in hex ("-" without a body).
struct PeerRequest {
    int id = 0;
    std::string hex;
};

// The table a room pushes for a start is a plain scene: the room's part ends where the table's begins.
struct PlainTableFactory : testkit::FakeSceneFactory {
    eng::Scene* getGameScene(int type, BaseScene*, bool restart) override {
        tables.push_back(std::to_string(type) + (restart ? " restart" : " continue"));
        return eng::Scene::create();
    }
    std::vector<std::string> tables;
};

// Room is the mode's room scene (with a static scene()), Notify its notification singleton.
template <typename Room, typename Notify>
class RoomPeerFixture : public uitest::UiFixture {
protected:
    static constexpr const char* kKey = "00112233445566778899aabbccddeeff";
    static constexpr int kUser = 7001;  // 59 1b 00 00 on the wire
    static constexpr int kBoundMs = 8000;

    void SetUp() override {
        UiFixture::SetUp();
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKey));
        mc::setMainScheduler(&pump);
        IGame::get()->m_pGameDelegate = &factory;
        Global* g = Global::instance();
        g->UserInfo->UserID = kUser;
        g->UserInfo->GameStatus = 0;
        g->Ticket = "sign-7001";
        notify->SetRoomScene(nullptr);
        notify->SetGameScene(nullptr);
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
    }
    void TearDown() override {
        CGameRequest::instance()->Init(nullptr);  // destroys the client
        resetRequestPath();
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
    PeerRequest next() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBoundMs);
        while (std::chrono::steady_clock::now() < deadline) {
            frame();
            const std::string line = peer->command("recv 0.02");
            if (line.rfind("OK REQ ", 0) != 0) continue;
            std::istringstream words(line.substr(7));
            std::string sys, session, echo, type, hex;
            PeerRequest r;
            words >> sys >> session >> echo >> type >> r.id >> hex;
            r.hex = hex;
            return r;
        }
        ADD_FAILURE() << "no request came";
        return {};
    }
    // The next request that awaits a reply (the pulse awaits none).
    PeerRequest nextAwaited() {
        PeerRequest r = next();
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
    // The server (a script of tests/peers) scripted without arguments, else with them.
    void startPeer(const char* script, const std::vector<std::string>& arguments) {
        peer = std::make_unique<nettest::PeerProcess>(script, key.path(), arguments);
    }
    // The client connected to the server and the room entered over it.
    void enterRoom(bool accept) {
        ASSERT_GT(peer->port(), 0) << "the server did not start";
        mc::MCClient* client =
            mc::MCClientFactory::createClient("127.0.0.1", peer->portText().c_str(), notify);
        ASSERT_NE(client, nullptr);
        CGameRequest::instance()->Init(client);
        notify->NotifyEnable(true);
        if (accept) {
            ASSERT_EQ(peer->command("accept"), "OK CONN 1");
        }
        // As in the hall, the room comes once the connection says so: a room made before would hear the
        // connected event as a link come back, and replace itself.
        struct Entry : eng::Ref {
            bool heard = false;
            void onEntered(eng::Ref*) { heard = true; }
        } entry;
        eng::NotificationCenter::getInstance().addObserver(&entry, &Entry::onEntered,
                                                           CGameNotify::kEnterGame);
        const bool connected = pump.pumpUntil([&] { return entry.heard; }, kBoundMs);
        eng::NotificationCenter::getInstance().removeObserver(&entry, CGameNotify::kEnterGame);
        ASSERT_TRUE(connected);
        eng::Scene* scene = Room::scene();
        ASSERT_NE(scene, nullptr);
        room = dynamic_cast<Room*>(scene->getChildren().front());
        director->runWithScene(scene);
    }

    ddztest::ScratchDir writable{"ddz_room_peer"};
    nettest::KeyConfig key{kKey};
    std::unique_ptr<nettest::PeerProcess> peer;
    nettest::FakeScheduler pump;
    PlainTableFactory factory;
    Notify* notify = Singleton<Notify>::instance();
    Room* room = nullptr;
};

}  // namespace tabletest
