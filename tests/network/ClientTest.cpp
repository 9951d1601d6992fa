// Tests of the TCP client against the independent Python game server, driven by a frame pump and a fake
// clock.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/network/MCAsyncNobTask.h"
#include "game/network/MCClientImpl.h"
#include "game/network/MCNetworkTask.h"
#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerFixture.h"
#include "tests/network/PeerProcess.h"

namespace {

constexpr char kKeyHex[] = "8899aabbccddeeff0011223344556677";

struct Got {
    int kind, requestId, session, len;
    bool hasData;
    std::string data;
    long frame;
};

class Sink : public mc::MCClientNotify {
public:
    explicit Sink(nettest::FakeScheduler* pump) : pump_(pump) {}
    void onDataReceived(mc::MCClient* client, _tagCONTEXT_HEAD* head, REQUEST* r) override {
        got.push_back({r->nKind, r->nRequestID, head->nSessionID, r->nDataLen, r->pData != nullptr,
                       r->pData ? std::string(r->pData, static_cast<size_t>(r->nDataLen)) : "",
                       pump_->frames});
        if (onEvent) onEvent(client, got.back());
    }
    int events(int code) const {
        int n = 0;
        for (auto& g : got) n += g.kind == MC_KIND_EVENT && g.requestId == code;
        return n;
    }
    std::vector<Got> messages() const {
        std::vector<Got> out;
        for (auto& g : got)
            if (g.kind != MC_KIND_EVENT) out.push_back(g);
        return out;
    }
    std::vector<Got> got;
    std::function<void(mc::MCClient*, const Got&)> onEvent;

private:
    nettest::FakeScheduler* pump_;
};

// A port on which connections are refused.
struct RefusedPort {
    RefusedPort() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        socklen_t len = sizeof(a);
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
        port = std::to_string(ntohs(a.sin_port));
    }
    ~RefusedPort() { close(fd); }
    int fd;
    std::string port;
};

class Client : public nettest::PeerFixture<kKeyHex> {
protected:
    void TearDown() override {
        if (client_) client_->destroy();
        // The client goes once the network thread reports its channels removed.
        pump_.pumpUntil([&] { return pump_.updateCount() == 0; });
        EXPECT_EQ(pump_.updateCount(), 0u) << "the client was not freed";
    }
    MCClientImpl* connect(const std::string& port) {
        client_ = MCClientImpl::create("127.0.0.1", port.c_str(), &sink_, key_.data(), &pump_);
        return client_;
    }
    bool connected(int count = 1) {
        return pump_.pumpUntil([&] { return sink_.events(MC_EVENT_CONNECTED) >= count; });
    }
    Sink sink_{&pump_};
    MCClientImpl* client_ = nullptr;
};

TEST_F(Client, ConnectsThenNumbersRequests) {
    ASSERT_NE(connect(peer_->portText()), nullptr);
    EXPECT_EQ(client_->sendRequest(1, "x", 1, true), -1);  // not connected yet
    ASSERT_TRUE(connected());
    ASSERT_EQ(sink_.got.size(), 1u);  // "connected" comes before anything else
    EXPECT_EQ(sink_.got[0].kind, MC_KIND_EVENT);
    EXPECT_EQ(sink_.got[0].session, 0);
    ASSERT_EQ(peer("accept"), "OK CONN 1");
    EXPECT_EQ(client_->sendRequest(500015, "login", 5, true), 1);
    EXPECT_EQ(client_->sendRequest(240010, nullptr, 0, false), 2);
    EXPECT_EQ(client_->sendRequest(7, "abc", 3, true), 3);
    EXPECT_EQ(peer("recv"), "OK REQ 1 1 1 1 500015 6c6f67696e");
    EXPECT_EQ(peer("recv"), "OK REQ 1 2 0 1 240010 -");
    EXPECT_EQ(peer("recv"), "OK REQ 1 3 1 1 7 616263");
}

TEST_F(Client, RepliesAndPushesArriveInOrderOnePiecePerFrame) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    ASSERT_EQ(client_->sendRequest(100, "q", 1, true), 1);
    ASSERT_EQ(peer("recv").substr(0, 10), "OK REQ 1 1");
    pump_.pumpFor(50);
    // Two pieces read apart wait in the relay; each frame of the game loop delivers one.
    peer("frame 2 10 1 7265706c79");
    peer("flush");
    usleep(150 * 1000);
    peer("frame 3 500190 0 70757368");
    peer("flush");
    usleep(150 * 1000);
    pump_.frame();
    EXPECT_EQ(sink_.messages().size(), 1u);
    pump_.frame();
    EXPECT_EQ(sink_.messages().size(), 2u);
    peer("frame 5 600 0 -");
    peer("frame 3 601 0 6161");
    peer("flush");  // two frames in one piece
    ASSERT_TRUE(pump_.pumpUntil([&] { return sink_.messages().size() >= 4; }));
    auto m = sink_.messages();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].kind, MC_KIND_REPLY);
    EXPECT_EQ(m[0].requestId, 10);
    EXPECT_EQ(m[0].session, 1);
    EXPECT_EQ(m[0].data, "reply");
    EXPECT_EQ(m[1].kind, 3);
    EXPECT_EQ(m[1].requestId, 500190);
    EXPECT_EQ(m[1].data, "push");
    EXPECT_EQ(m[2].kind, 5);
    EXPECT_FALSE(m[2].hasData);
    EXPECT_EQ(m[2].len, 0);
    EXPECT_EQ(m[3].data, "aa");
    EXPECT_LT(m[0].frame, m[1].frame);  // separate pieces, separate frames
    EXPECT_LT(m[1].frame, m[2].frame);
    EXPECT_EQ(m[2].frame, m[3].frame);  // one piece holds both: one frame delivers both
}

TEST_F(Client, FrameInThreePiecesIsDeliveredOnceWhenComplete) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    std::string big(3000, 'z');
    peer("frame 3 42 0 " + nettest::toHex(big.data(), big.size()) + " plain");
    peer("flush 3 40");
    ASSERT_TRUE(pump_.pumpUntil([&] { return !sink_.messages().empty(); }));
    pump_.pumpFor(100);
    ASSERT_EQ(sink_.messages().size(), 1u);
    EXPECT_EQ(sink_.messages()[0].data, big);
}

// Frames stepped from a request to the handler of its reply, for a peer that answers at once: the
// request leaves with no frame in between, and the one frame after the send hands the reply over.
TEST_F(Client, ReplyOfAPeerThatAnswersAtOnceIsHandledInTheNextFrame) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    ASSERT_EQ(peer("accept"), "OK CONN 1");
    struct Case {
        const char* what;
        std::string body;
        // Sent by the handler of the reply before it, as the request path sends its queued request.
        bool fromHandler;
    };
    const std::vector<Case> cases = {
        {"an empty request between frames", "", false},
        {"a 300-byte request between frames", std::string(300, 'r'), false},
        {"a request sent by the handler of the reply before it", "next", true},
        {"a 300-byte request sent by a handler", std::string(300, 'n'), true},
    };
    const Case* armed = nullptr;
    int sentByHandler = 0;
    sink_.onEvent = [&](mc::MCClient* c, const Got& g) {
        if (g.kind != MC_KIND_REPLY || !armed) return;
        const std::string& body = armed->body;
        armed = nullptr;
        sentByHandler = c->sendRequest(240010, body.data(), static_cast<int>(body.size()), true);
    };
    auto replied = [&](int session) {
        for (const Got& g : sink_.messages())
            if (g.kind == MC_KIND_REPLY && g.session == session) return true;
        return false;
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const int session = c.fromHandler
                                ? sentByHandler
                                : client_->sendRequest(240010, c.body.empty() ? nullptr : c.body.data(),
                                                       static_cast<int>(c.body.size()), true);
        ASSERT_GT(session, 0);
        const std::string s = std::to_string(session);
        const std::string request = peer("recv 5");
        ASSERT_EQ(request.rfind("OK REQ 1 " + s + " 1 1 240010 ", 0), 0u) << request;
        const std::string hex = c.body.empty() ? "-" : nettest::toHex(c.body.data(), c.body.size());
        const std::string frame = peer("encode 2 240010 " + s + " 0 " + hex);
        ASSERT_EQ(frame.rfind("OK FRAME ", 0), 0u) << frame;
        const long frameBytes = static_cast<long>(frame.size() - 9) / 2;
        ASSERT_EQ(peer("frame 2 240010 " + s + " " + hex), "OK");
        ASSERT_EQ(peer("flush"), "OK");
        // The whole reply waits in the relay before the next frame runs (real time, bounded).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (client_->bytesWaiting() < frameBytes && std::chrono::steady_clock::now() < deadline)
            usleep(1000);
        ASSERT_EQ(client_->bytesWaiting(), frameBytes);
        if (i + 1 < cases.size() && cases[i + 1].fromHandler) armed = &cases[i + 1];
        long frames = 0;
        while (!replied(session) && frames < 10) {
            pump_.frame();
            ++frames;
        }
        EXPECT_EQ(frames, 1);
        ASSERT_TRUE(replied(session));
        EXPECT_EQ(sink_.messages().back().data, c.body);
    }
}

TEST_F(Client, BadChecksumIsSkipped) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    peer("frame 3 1 0 626164 badcrc");
    peer("frame 3 2 0 676f6f64");
    peer("flush");
    ASSERT_TRUE(pump_.pumpUntil([&] { return !sink_.messages().empty(); }));
    pump_.pumpFor(50);
    ASSERT_EQ(sink_.messages().size(), 1u);
    EXPECT_EQ(sink_.messages()[0].requestId, 2);
}

TEST_F(Client, PeerCloseIsReportedOnce) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    peer("close");
    ASSERT_TRUE(pump_.pumpUntil([&] { return sink_.events(MC_EVENT_CLOSED) == 1; }));
    pump_.pumpFor(100);
    EXPECT_EQ(sink_.got.size(), 2u);
    EXPECT_EQ(client_->sendRequest(1, "x", 1, true), -1);
    EXPECT_EQ(client_->channelId(), -1);
}

TEST_F(Client, ImpossibleFrameLengthDropsTheLink) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    peer("rawhead 2147483648");
    peer("flush");
    ASSERT_TRUE(pump_.pumpUntil([&] { return sink_.events(MC_EVENT_FAILED) == 1; }));
    EXPECT_EQ(client_->channelId(), -1);
    EXPECT_EQ(peer("recv 2"), "OK CLOSED");  // the client closed its end
}

// A server that sends without pause: far more than the relay may hold.
constexpr long kFloodBytes = 16 * MCNetworkTask::kMaxHeldBytes;

TEST_F(Client, FloodingServerBreaksTheLinkAtTheBound) {
    eng::LogCapture log;
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    std::string payload(1800, 'f');
    ASSERT_EQ(peer("frame 3 500190 0 " + nettest::toHex(payload.data(), payload.size())), "OK");
    ASSERT_EQ(peer("flood " + std::to_string(kFloodBytes)), "OK");
    // A frame reads one piece while the network thread reads many: the bound is reached soon.
    ASSERT_TRUE(pump_.pumpUntil([&] { return sink_.events(MC_EVENT_FAILED) == 1; }, 20000));
    EXPECT_TRUE(log.contains("link dropped")) << "the break is logged";
    EXPECT_EQ(client_->channelId(), -1);
    // The client closed its end; the server's sending failed long before all was sent.
    std::string flooded = peer_->command("flooded 20", 25000);
    EXPECT_EQ(flooded.rfind("OK FLOODED ", 0), 0u) << flooded;
    EXPECT_NE(flooded.find(" broken"), std::string::npos) << flooded;
    EXPECT_LT(std::atol(flooded.c_str() + 11), kFloodBytes);
    // Nothing of the broken link arrives afterwards.
    size_t delivered = sink_.got.size();
    pump_.pumpFor(100);
    EXPECT_EQ(sink_.got.size(), delivered);
    EXPECT_EQ(sink_.events(MC_EVENT_FAILED), 1);
}

TEST_F(Client, DestroyDuringAFloodFreesTheClientPromptly) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    std::string payload(1800, 'g');
    peer("frame 3 500190 0 " + nettest::toHex(payload.data(), payload.size()));
    // Below the bound, so that the relay is full of pieces when the client goes.
    ASSERT_EQ(peer("flood " + std::to_string(MCNetworkTask::kMaxHeldBytes * 3 / 4)), "OK");
    ASSERT_TRUE(pump_.pumpUntil([&] { return !sink_.messages().empty(); }));
    pump_.pumpFor(20);
    ASSERT_EQ(sink_.events(MC_EVENT_FAILED), 0);
    client_->destroy();
    client_ = nullptr;
    // Whatever is queued is dropped, not delivered one piece a frame before the removal report.
    long before = pump_.frames;
    ASSERT_TRUE(pump_.pumpUntil([&] { return pump_.updateCount() == 0; }, 5000))
        << "the client was not freed";
    EXPECT_LT(pump_.frames - before, 500);
}

TEST_F(Client, ReconnectsAfterALossAndKeepsNumbering) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    EXPECT_EQ(client_->sendRequest(1, "a", 1, true), 1);
    ASSERT_EQ(peer("recv").substr(0, 10), "OK REQ 1 1");
    // A frame cut off by the loss must not spoil the first frame of the next connection.
    peer("frame 3 9 0 6869");
    peer("flushsome 10");
    pump_.pumpFor(50);
    sink_.onEvent = [](mc::MCClient* c, const Got& g) {
        if (g.kind == MC_KIND_EVENT && g.requestId == MC_EVENT_CLOSED) c->reconnection(3);
    };
    peer("close");
    ASSERT_TRUE(connected(2));
    EXPECT_EQ(pump_.requested, (std::vector<float>{0.0f}));
    ASSERT_EQ(peer("accept"), "OK CONN 2");
    peer("frame 3 11 0 6e6577");
    peer("flush");
    ASSERT_TRUE(pump_.pumpUntil([&] { return !sink_.messages().empty(); }));
    EXPECT_EQ(sink_.messages()[0].requestId, 11);
    EXPECT_EQ(sink_.messages()[0].data, "new");
    EXPECT_EQ(client_->sendRequest(2, "b", 1, true), 2);
    EXPECT_EQ(peer("recv").substr(0, 10), "OK REQ 1 2");
}

TEST_F(Client, ReconnectionSeriesWaitsZeroTwoFiveSeconds) {
    RefusedPort refused;
    connect(refused.port);
    sink_.onEvent = [&](mc::MCClient* c, const Got& g) {
        if (g.kind == MC_KIND_EVENT && sink_.events(MC_EVENT_FAILED) == 1) c->reconnection(3);
    };
    ASSERT_TRUE(pump_.pumpUntil([&] { return sink_.events(MC_EVENT_FAILED) == 2; }, 20000));
    pump_.pumpFor(100);
    EXPECT_EQ(sink_.got.size(), 2u);  // the first failure and one after the series
    ASSERT_EQ(pump_.requested, (std::vector<float>{0.0f, 2.0f, 5.0f}));
    ASSERT_EQ(pump_.firedAt.size(), 3u);
    EXPECT_GE(pump_.firedAt[1] - pump_.firedAt[0], 2.0);
    EXPECT_GE(pump_.firedAt[2] - pump_.firedAt[1], 5.0);
    EXPECT_EQ(pump_.pendingTimers(), 0u);
}

TEST_F(Client, ReconnectionTriesAreClampedAndScheduledOnce) {
    RefusedPort refused;
    connect(refused.port);
    ASSERT_TRUE(pump_.pumpUntil([&] { return sink_.events(MC_EVENT_FAILED) == 1; }));
    client_->reconnection(0);  // at least one try
    client_->reconnection(9);  // a step is already scheduled: nothing
    ASSERT_TRUE(pump_.pumpUntil([&] { return sink_.events(MC_EVENT_FAILED) == 2; }));
    EXPECT_EQ(pump_.requested, (std::vector<float>{0.0f}));

    client_->reconnection(9);  // clamped to 3 tries
    ASSERT_TRUE(pump_.pumpUntil([&] { return sink_.events(MC_EVENT_FAILED) == 3; }, 20000));
    EXPECT_EQ(pump_.requested, (std::vector<float>{0.0f, 0.0f, 2.0f, 5.0f}));
}

TEST_F(Client, NothingIsDeliveredAfterDisconnect) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    peer("accept");
    peer("frame 3 77 0 6c617465");
    peer("flush");
    usleep(200 * 1000);  // the piece is waiting in the relay, not yet delivered
    client_->disconnect();
    pump_.pumpFor(200);
    EXPECT_TRUE(sink_.messages().empty());
    EXPECT_EQ(sink_.got.size(), 1u);
    EXPECT_EQ(client_->sendRequest(1, "x", 1, true), -1);
}

TEST_F(Client, DisconnectCancelsAScheduledStep) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    client_->reconnection(3);
    EXPECT_TRUE(client_->reconnectionScheduled());
    client_->disconnect();
    EXPECT_FALSE(client_->reconnectionScheduled());
    EXPECT_EQ(pump_.cancelled, 1);
    for (int i = 0; i < 600; ++i) pump_.frame();  // ten seconds of game time
    EXPECT_EQ(client_->channelId(), -1);
    EXPECT_EQ(sink_.events(MC_EVENT_CONNECTED), 1);
}

TEST_F(Client, EventsOfOtherChannelsAreIgnored) {
    connect(peer_->portText());
    ASSERT_TRUE(connected());
    int current = client_->channelId();
    client_->onException(current + 1000, MC_EXC_CLOSED);
    client_->onConnected(current + 1000);
    client_->onDataRecived("\0\0\0\0", 4, current + 1000);
    EXPECT_EQ(sink_.got.size(), 1u);
    EXPECT_TRUE(client_->connected());
    EXPECT_EQ(client_->channelId(), current);

    // A connect result that could not be read counts as a failed link, so sinks retry.
    client_->onException(current, MC_EXC_UNREADABLE);
    ASSERT_EQ(sink_.got.size(), 2u);
    EXPECT_EQ(sink_.got[1].requestId, MC_EVENT_FAILED);
    EXPECT_EQ(client_->channelId(), -1);
}

TEST_F(Client, FactoryNeedsASchedulerAndAKeyHandedIn) {
    ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKeyHex));
    mc::setMainScheduler(nullptr);
    EXPECT_EQ(mc::MCClientFactory::createClient("127.0.0.1", peer_->portText().c_str(), &sink_), nullptr);
    mc::setMainScheduler(&pump_);
    // Malformed text leaves no key at all, not the one handed in before.
    EXPECT_FALSE(mc::MCClientFactory::setCipherKey("8899aabbccddeeff00112233445566"));
    EXPECT_FALSE(mc::MCClientFactory::hasCipherKey());
    EXPECT_EQ(mc::MCClientFactory::createClient("127.0.0.1", peer_->portText().c_str(), &sink_), nullptr);
    ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKeyHex));
    mc::MCClient* c = mc::MCClientFactory::createClient("127.0.0.1", peer_->portText().c_str(), &sink_);
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(connected());
    c->destroy();
    mc::setMainScheduler(nullptr);
    mc::MCClientFactory::setCipherKey("");
}

}  // namespace
