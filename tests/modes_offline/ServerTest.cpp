// Emulated server: the pushes each request produces, captured in order, and its installation by identity.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <vector>

#include "engine/services/MainThreadQueue.h"
#include "game/modes/offline/server/CGameServer.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/table/CGameRequest.h"
#include "tests/modes_offline/HandHarness.h"

namespace {

using namespace GameOffline;

struct Push {
    int id;
    std::vector<char> body;
    int Int(int offset) const {
        int v = 0;
        std::memcpy(&v, body.data() + offset, 4);
        return v;
    }
};

// A server whose pushes and rejections are recorded instead of delivered.
class CaptureServer : public CGameServer {
public:
    void NotifyTablePlayers(int msgId, void* body, int len) override {
        const char* b = static_cast<const char*>(body);
        pushes.push_back({msgId, std::vector<char>(b, b + len)});
    }
    void NotifyRejected(int waitId) override { rejections.push_back(waitId); }

    void Start() {
        char body[OFFLINE_START_REQUEST] = {};
        tagPLAYER_INFO me = ddztest::LocalPlayer();
        std::memcpy(body, &me, sizeof me);
        OnRequest(table::kMsgStart, body, sizeof body);
    }
    void Bid(int chair, int points) {
        tagC_AUCTION_BANKER r = {};
        r.UserID = GetTable().GetPlayerInfo(chair).UserID;
        r.Pass = points == 0;
        r.Points = points;
        OnRequest(table::kMsgAuction, &r, sizeof r);
    }
    void Step() { OnRequest(table::kMsgNextStep, nullptr, 0); }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const Push& p : pushes) ids.push_back(p.id);
        return ids;
    }

    std::vector<Push> pushes;
    std::vector<int> rejections;
};

int InOrder[54];

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        srand48(11);
        for (int i = 0; i < 54; ++i) InOrder[i] = i;
        server.GetTable().SetNextDeck(InOrder);
    }
    CaptureServer server;
};

TEST_F(ServerTest, StartPushesOneStartRecordWithThreePlayers) {
    server.Start();
    ASSERT_EQ(server.Ids(), std::vector<int>{table::kMsgStart});
    const Push& p = server.pushes[0];
    ASSERT_EQ(p.body.size(), 424u);
    EXPECT_EQ(p.Int(4), 0);         // the first bidder: the local chair in a new table
    EXPECT_EQ(p.Int(8), 0x11);      // running and bidding
    EXPECT_EQ(p.Int(12), 17);       // the local hand
    EXPECT_EQ(p.Int(96), -1);       // no luck card
    EXPECT_EQ(p.Int(100), 1);       // chair 0 is the local player
    EXPECT_EQ(p.Int(100 + 76), 1);  // with one more hand played
    EXPECT_LT(p.Int(208), 0);       // chairs 1 and 2 are built-in opponents
    EXPECT_LT(p.Int(316), 0);
}

TEST_F(ServerTest, StartWhileAHandRunsPushesNothing) {
    server.Start();
    server.pushes.clear();
    server.Start();
    EXPECT_TRUE(server.pushes.empty());
}

TEST_F(ServerTest, StartWithoutAUserIdPushesNothing) {
    char body[OFFLINE_START_REQUEST] = {};
    server.OnRequest(table::kMsgStart, body, sizeof body);
    server.OnRequest(table::kMsgStart, nullptr, 0);
    EXPECT_TRUE(server.pushes.empty());
    EXPECT_EQ(server.GetTable().GetStatus(), 0u);
}

TEST_F(ServerTest, BidsPushTheTurnAndTheEndOfBidding) {
    server.Start();
    server.pushes.clear();
    server.Bid(0, 1);
    server.Bid(2, 2);
    server.Bid(1, 0);
    ASSERT_EQ(server.Ids(), (std::vector<int>{table::kPushAuction, table::kPushAuction, table::kPushAuction,
                                              table::kPushAuctionFinish}));
    EXPECT_EQ(server.pushes[0].body.size(), 32u);
    EXPECT_EQ(server.pushes[0].Int(8), 1);   // bid score
    EXPECT_EQ(server.pushes[0].Int(12), 2);  // turn order 0 -> 2 -> 1
    EXPECT_EQ(server.pushes[1].Int(12), 1);
    EXPECT_EQ(server.pushes[2].Int(4), 1);  // the pass flag
    EXPECT_EQ(server.pushes[2].Int(12), -1);
    const Push& end = server.pushes[3];
    EXPECT_EQ(end.body.size(), 48u);
    EXPECT_EQ(end.Int(0), 2);  // banker: the highest bid
    EXPECT_EQ(end.Int(4), 2);
    EXPECT_EQ(end.Int(32), 3);
}

TEST_F(ServerTest, ThreeOfAnOpeningBidEndsBiddingAtOnce) {
    server.Start();
    server.pushes.clear();
    server.Bid(0, 3);
    ASSERT_EQ(server.Ids(), (std::vector<int>{table::kPushAuction, table::kPushAuctionFinish}));
    EXPECT_EQ(server.pushes[0].Int(12), -1);
    EXPECT_EQ(server.pushes[1].Int(0), 0);
}

TEST_F(ServerTest, StepEndingTheBiddingLeavesTheBankersFirstPlayToTheNextStep) {
    server.Start();
    server.Bid(0, 0);
    server.Bid(2, 0);
    server.pushes.clear();
    server.Step();
    ASSERT_EQ(server.Ids(), (std::vector<int>{table::kPushAuction, table::kPushAuctionFinish}));
    EXPECT_EQ(server.pushes[1].Int(8), 0x101);  // two passed: the play follows, no robbing
}

TEST_F(ServerTest, StepBidsForTheLocalPlayerToo) {
    server.Start();
    server.pushes.clear();
    server.Step();
    ASSERT_FALSE(server.pushes.empty());
    EXPECT_EQ(server.pushes[0].id, table::kPushAuction);
    EXPECT_EQ(server.pushes[0].Int(0), 1);
}

// Rejected requests change nothing and push nothing; a rejected own play or pass is answered as a failed
// reply on the play's wait id.
TEST_F(ServerTest, RejectedRequestsPushNothing) {
    server.Start();
    server.pushes.clear();
    server.Bid(2, 1);  // not chair 2's turn
    server.Bid(0, 4);  // no such bid
    EXPECT_TRUE(server.pushes.empty());
    EXPECT_TRUE(server.rejections.empty());
    server.Bid(0, 0);
    server.Bid(2, 0);
    server.Bid(1, 1);  // banker 1 leads
    server.pushes.clear();

    tagPASS_CARDS pass = {};
    pass.UserID = server.GetTable().GetPlayerInfo(1).UserID;
    server.OnRequest(table::kMsgPass, &pass, sizeof pass);  // a pass when leading

    int ids[20];
    ASSERT_GT(server.GetTable().GetChairCards(0, ids, 20), 0);
    tagTHROW_CARDS play = {};
    play.UserID = server.GetTable().GetPlayerInfo(1).UserID;
    play.Unite.count = 1;
    play.Unite.cards[0] = ids[0];  // a card of another hand
    server.OnRequest(table::kMsgThrow, &play, table::ThrowWireLength(1));

    int mine[20];
    ASSERT_GT(server.GetTable().GetChairCards(1, mine, 20), 4);
    play.Unite.count = 5;
    play.Unite.cards[0] = mine[0];
    server.OnRequest(table::kMsgThrow, &play, table::ThrowWireLength(1));  // a body shorter than its cards

    EXPECT_TRUE(server.pushes.empty());
    EXPECT_EQ(server.rejections, (std::vector<int>{table::kWaitThrow, table::kWaitThrow, table::kWaitThrow}));
    EXPECT_EQ(server.GetTable().GetCurrentChair(), 1);
}

TEST_F(ServerTest, StepBetweenHandsAndUnknownIdsPushNothing) {
    server.Step();
    server.OnRequest(123456, nullptr, 0);
    EXPECT_TRUE(server.pushes.empty());
}

// Plays the hand with steps only and answers the ids pushed.
std::vector<Push> StepWholeHand(CaptureServer& s) {
    s.Start();
    for (int guard = 0; guard < 400 && (s.pushes.empty() || s.pushes.back().id != table::kPushWin); ++guard)
        s.Step();
    return s.pushes;
}

// The push order of a whole hand: start, bids, the end of bidding, robs and their end when robbing, plays and
// passes, the last play with no next chair, the result; then the table waits for the next start.
TEST_F(ServerTest, WholeHandFromAFixedDealPushesInOrder) {
    std::vector<Push> pushes = StepWholeHand(server);
    ASSERT_GE(pushes.size(), 5u);
    size_t i = 0;
    ASSERT_EQ(pushes[i++].id, table::kMsgStart);
    while (i < pushes.size() && pushes[i].id == table::kPushAuction) ++i;
    ASSERT_EQ(pushes[i].id, table::kPushAuctionFinish);
    const bool robbing = (pushes[i++].Int(8) & 0x10000) != 0;
    if (robbing) {
        while (i < pushes.size() && pushes[i].id == table::kPushRob) ++i;
        ASSERT_EQ(pushes[i++].id, table::kPushRobFinish);
    }
    for (; i + 1 < pushes.size(); ++i) {
        ASSERT_TRUE(pushes[i].id == table::kPushThrow || pushes[i].id == table::kPushPass) << i;
        if (pushes[i].id == table::kPushThrow) {
            EXPECT_EQ(pushes[i].body.size(), size_t(table::ThrowWireLength(pushes[i].Int(40))));
        }
    }
    EXPECT_EQ(pushes[pushes.size() - 2].id, table::kPushThrow);
    EXPECT_EQ(pushes[pushes.size() - 2].Int(4), -1);
    ASSERT_EQ(pushes.back().id, table::kPushWin);
    EXPECT_EQ(pushes.back().body.size(), 376u);
    EXPECT_EQ(server.GetTable().GetStatus(), 0u);
    EXPECT_EQ(server.GetTable().GetCurrentChair(), -1);
    EXPECT_EQ(server.RefusedMoves(), 0);

    // The same deal and seed push the same bytes.
    srand48(11);
    CaptureServer again;
    again.GetTable().SetNextDeck(InOrder);
    std::vector<Push> replay = StepWholeHand(again);
    ASSERT_EQ(replay.size(), pushes.size());
    for (size_t k = 0; k < pushes.size(); ++k) EXPECT_EQ(replay[k].body, pushes[k].body) << k;

    // The next hand starts with the next start request.
    server.pushes.clear();
    server.Step();
    EXPECT_TRUE(server.pushes.empty());
    server.Start();
    EXPECT_EQ(server.Ids(), std::vector<int>{table::kMsgStart});
}

TEST(ServerLinkTest, RemovalIsByTokenAndWaitsForTheRequestToUnwind) {
    CGameRequest* request = CGameRequest::instance();
    const int first = InstallGameServer();
    const int second = InstallGameServer();  // frees the first
    EXPECT_NE(first, second);
    RemoveGameServer(first);  // the old scene's exit keeps the new scene's server
    EXPECT_TRUE(request->IsOffline());
    EXPECT_EQ(InstalledGameServer(), second);
    RemoveGameServer(second);
    EXPECT_FALSE(request->IsOffline());
    EXPECT_EQ(InstalledGameServer(), 0);
}

}  // namespace
