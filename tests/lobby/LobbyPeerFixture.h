// The hall with the lobby server and, when a test starts it, the test web service as peers of the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/lobby/HallFixture.h"
#include "tests/network/PeerProcess.h"
#include "tests/session/SessionTestKit.h"

namespace halltest {

class LobbyPeerTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        eng::HttpClient::getInstance()->setTransport(nullptr);
        lobby =
            std::make_unique<nettest::PeerProcess>("lobby_peer.py", key.path(), std::vector<std::string>{});
        ASSERT_GT(lobby->port(), 0) << "the lobby server did not start";
    }
    void TearDown() override {
        HallTest::TearDown();
        web.reset();
        lobby.reset();
    }
    // The test web service, handing out the lobby server at chat, as the game's web service.
    void startWeb(const std::string& chat) {
        web = std::make_unique<sessiontest::WebPeer>(std::vector<std::string>{"--chat", chat});
        ASSERT_GT(web->port(), 0) << "the test web service did not start";
        cfg::GameConfig::shared().set("web.service", web->address());
    }

    nettest::KeyConfig key{kKey};
    std::unique_ptr<nettest::PeerProcess> lobby;
    std::unique_ptr<sessiontest::WebPeer> web;
};

}  // namespace halltest
