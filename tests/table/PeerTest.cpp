// The game protocol over a real TCP client against the independent Python game server.
#include <gtest/gtest.h>

#include <memory>

#include "game/network/MCClientImpl.h"
#include "game/session/Global.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerFixture.h"
#include "tests/network/PeerProcess.h"
#include "tests/table/ProtocolKit.h"

using Log = std::vector<std::string>;

namespace {

// Requests handed to the CGameRequest singleton travel through a real TCP client to a server
// process, and what that server sends comes back through notify_ to the fake room and table, whose
// logs are checked. The server is steered by text commands such as accept, recv, frame, flush and
// close. Both tests first wait for the mode-entry notification, then accept the connection and set
// the scenes, and only after that send a request.
constexpr char kKeyHex[] = "00112233445566778899aabbccddeeff";

class GamePeer : public nettest::PeerFixture<kKeyHex> {
protected:
    // A fatal failure inside the base SetUp only returns from that function, so it is asked for
    // here before peer_ is used. Init comes last, once the client is known to exist.
    void SetUp() override {
        PeerFixture::SetUp();
        if (HasFatalFailure()) return;
        CGameResponse::instance()->Reset();
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Reset();
        Global::instance()->UserInfo->UserID = 4242;
        client_ = MCClientImpl::create("127.0.0.1", peer_->portText().c_str(), &notify_, key_.data(), &pump_);
        ASSERT_NE(client_, nullptr);
        CGameRequest::instance()->Init(client_);
    }
    // Init(nullptr) makes the request path drop the client, and the pump then runs until the
    // scheduler holds no update. This has to happen before the fixture's members go, because the
    // client was created with pointers to notify_, key_ and pump_.
    void TearDown() override {
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        pump_.pumpUntil([&] { return pump_.updateCount() == 0; });
        EXPECT_EQ(pump_.updateCount(), 0u) << "the client was not freed";
        eng::AutoreleasePool::current().drain();
    }
    bool until(const std::function<bool()>& done) { return pump_.pumpUntil(done); }

    CGameNotify notify_{GAME_TYPE_LS};
    tabletest::FakeRoom room_;
    tabletest::FakeTable table_;
    MCClientImpl* client_ = nullptr;
};

TEST_F(GamePeer, BidReplyAndPushesOverTheWire) {
    tabletest::Observer enter(CGameNotify::kEnterGame);
    ASSERT_TRUE(until([&] { return enter.count == 1; }));
    EXPECT_TRUE(enter.success);
    EXPECT_EQ(enter.data, GAME_TYPE_LS);
    ASSERT_EQ(peer("accept"), "OK CONN 1");
    notify_.SetRoomScene(&room_);
    notify_.SetGameScene(&table_);

    tagC_AUCTION_BANKER bid{};
    bid.UserID = 4242;
    bid.Points = 3;
    CGameRequest::instance()->ProcessRequest(table::kWaitAuction, table::kMsgAuction, &bid, sizeof bid);
    // A pass while the bid is awaited waits in the queue.
    tagPASS_CARDS pass{};
    pass.UserID = 4242;
    CGameRequest::instance()->ProcessRequest(table::kWaitThrow, table::kMsgPass, &pass, sizeof pass);
    // The second number counts the requests sent (1 here, 2 for the pass, 3 for the note); the
    // third is 1 for an awaited request and 0 for the note. Only the bid may have arrived by now.
    EXPECT_EQ(peer("recv"), "OK REQ 1 1 1 1 221070 " + nettest::toHex(&bid, sizeof bid));

    // The server's push, then its reply: the reply lets the queued pass go.
    tagS_AUCTION_BANKER shown{};
    shown.UserID = 4242;
    shown.Points = 3;
    shown.NextChair = -1;
    peer("frame 3 221165 0 " + nettest::toHex(&shown, sizeof shown));
    // After kind 2 come the result and the number of the request answered: result 10 for request
    // 1. The refusal below is result 27 for request 2.
    peer("frame 2 10 1 -");
    peer("flush");
    ASSERT_TRUE(until([&] { return table_.log.size() >= 2; }));
    EXPECT_EQ(table_.log, (Log{"bid 3", "hide"}));
    EXPECT_EQ(peer("recv"), "OK REQ 1 2 1 1 223000 " + nettest::toHex(&pass, sizeof pass));
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), table::kWaitThrow);

    // A refused pass reaches the table as a failure; notes travel unawaited.
    peer("frame 2 27 2 -");
    peer("flush");
    ASSERT_TRUE(until([&] { return table_.log.size() >= 4; }));
    EXPECT_EQ(table_.log[3], "failed 4003 27");
    int chair = 1;
    ASSERT_TRUE(CGameRequest::instance()->SendMsgToServer(table::kNoteComputerOn, &chair, 4));
    // The note's body is the user id, the note id, the payload length 4 and the payload itself,
    // chair 1.
    int note[4] = {4242, table::kNoteComputerOn, 4, 1};
    EXPECT_EQ(peer("recv"), "OK REQ 1 3 0 1 229510 " + nettest::toHex(note, sizeof note));
}

TEST_F(GamePeer, PlayOfFiveCardsAndLostLink) {
    tabletest::Observer enter(CGameNotify::kEnterGame);
    ASSERT_TRUE(until([&] { return enter.count == 1; }));
    ASSERT_EQ(peer("accept"), "OK CONN 1");
    notify_.SetRoomScene(&room_);
    notify_.SetGameScene(&table_);
    int ids[5] = {7, 8, 9, 10, 11};
    tagTHROW_CARDS play;
    int len = table::BuildThrowCards(4242, ids, 5, play);
    // 44 bytes come before the card ids and each id takes 4, so five cards give 44 + 5 * 4 = 64.
    // The request is sent with len, as the length follows the number of cards.
    ASSERT_EQ(len, 64);
    CGameRequest::instance()->ProcessRequest(table::kWaitThrow, table::kMsgThrow, &play, len);
    std::string got = peer("recv");
    const std::string head = "OK REQ 1 1 1 1 221080 ";
    // This must stop the test on a mismatch, since substr below throws when the answer is shorter
    // than head.
    ASSERT_EQ(got.substr(0, head.size()), head);
    EXPECT_EQ(got.substr(head.size()), nettest::toHex(&play, 64));
    // The server shows the play back; the link then drops.
    peer("frame 3 221170 0 " + nettest::toHex(&play, static_cast<size_t>(len)));
    peer("flush");
    ASSERT_TRUE(until([&] { return !table_.log.empty(); }));
    EXPECT_EQ(table_.log[0], "play 5");
    peer("close");
    // The play was never answered, so the drop first hides the waiting overlay and then reports
    // the lost link.
    ASSERT_TRUE(until([&] { return table_.log.size() >= 3; }));
    EXPECT_EQ(table_.log[1], "hide");
    EXPECT_EQ(table_.log[2], "lost 1");
    EXPECT_EQ(enter.count, 1);  // a lost link at the table is no failed mode entry
}

}  // namespace
