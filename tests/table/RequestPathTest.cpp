// Tests of the game request path: wait ids, the queue, the waiting overlay, client notes, offline play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "game/session/CMfRequest.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/GameRecords.h"
#include "tests/table/ProtocolKit.h"

using tabletest::FakeClient;
using tabletest::FakeServer;
using tabletest::OverlayScene;
using tabletest::wordAt;

namespace {

// These tests drive the CGameRequest singleton with a recording client and a recording overlay
// scene in place of the network and the screen. ProcessRequest sends a request and notes its wait
// id in CGameResponse, or queues it while another reply is awaited, or drops it when its wait id
// is queued already. No reply arrives by itself: a test plays one by resetting CGameResponse and
// then calling ProcessFirstRequest, which sends the head of the queue. Both singletons outlive a
// test, so their state is cleared before and after it.
class RequestPath : public ::testing::Test {
protected:
    // Offline play is switched off first so that requests reach the fake client. User id 7001 is
    // the first word expected in the login and note bodies, and network state 1 is the one with
    // the short overlay timing.
    void SetUp() override {
        req = CGameRequest::instance();
        req->SetOfflineMode(nullptr);
        req->Init(&client);
        req->Reset();
        req->SetCurScene(scene);
        CGameResponse::instance()->Reset();
        Global::instance()->UserInfo->UserID = 7001;
        Global::instance()->NetworkState = 1;
    }
    // The scene is unset before its reference is released, and Init(nullptr) drops the client
    // while the member still exists.
    void TearDown() override {
        req->SetCurScene(nullptr);
        req->SetOfflineMode(nullptr);
        req->Reset();
        req->Init(nullptr);
        CGameResponse::instance()->Reset();
        scene->release();
        eng::AutoreleasePool::current().drain();
    }
    CGameRequest* req = nullptr;
    FakeClient client;
    // The scene is reference counted, so it is created on the heap and given up with release() in
    // TearDown rather than deleted.
    OverlayScene* scene = new OverlayScene();
};

TEST_F(RequestPath, DecisionTable) {
    char body[4] = {1, 2, 3, 4};
    // Idle: sent, awaited, overlay shown with its default text.
    client.nextSession = 41;
    req->ProcessRequest(4001, 221070, body, 4);
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_TRUE(client.sent[0].await);
    // The session noted for the awaited reply is the one the client's send returned.
    EXPECT_EQ(CGameResponse::instance()->GetSession(), 41);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 4001);
    ASSERT_EQ(scene->shown.size(), 1u);
    // The flag starts as false, so it also proves that the overlay call came.
    EXPECT_TRUE(scene->textWasNull);
    // Reply awaited: queued with its own copy of the body.
    req->ProcessRequest(4002, 222010, body, 4);
    // Changing the caller's buffer after queueing shows whether the queue holds a copy: the byte
    // sent later must be 1, not 99.
    body[0] = 99;
    EXPECT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(req->QueueCount(), 1);
    EXPECT_TRUE(req->ProcessExist(4002));
    // Same wait id queued: dropped.
    req->ProcessRequest(4002, 222010, body, 4);
    EXPECT_EQ(req->QueueCount(), 1);
    // Wait id 0 never waits or queues, even while a reply is pending, and shows no overlay.
    req->SendPulse();
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[1].msgId, 500005);
    EXPECT_FALSE(client.sent[1].await);
    EXPECT_EQ(scene->shown.size(), 1u);
    // The pulse went out without replacing the awaited wait id, so the reply to 4001 can still be
    // matched.
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 4001);
    // The reply came: the queued one goes out with the body as it was when queued.
    CGameResponse::instance()->Reset();
    req->ProcessFirstRequest();
    ASSERT_EQ(client.sent.size(), 3u);
    EXPECT_EQ(client.sent[2].msgId, 222010);
    EXPECT_EQ(client.sent[2].bytes[0], 1);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 4002);
    EXPECT_EQ(req->QueueCount(), 0);
}

TEST_F(RequestPath, FirstQueuedIsSentOnlyWhenNothingIsAwaited) {
    req->ProcessRequest(4001, 221070, nullptr, 0);
    req->ProcessRequest(1, 500020, nullptr, 0);
    req->ProcessRequest(2, 500100, nullptr, 0);
    // Awaited: the queue stays as it is, in its order.
    req->ProcessFirstRequest();
    EXPECT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(req->QueueCount(), 2);
    CGameResponse::instance()->Reset();
    req->ProcessFirstRequest();
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[1].msgId, 500020);
    EXPECT_EQ(req->QueueCount(), 1);
    // Nothing queued: nothing to do.
    CGameResponse::instance()->Reset();
    req->ProcessFirstRequest();
    // The first of these two calls sends the request with wait id 2 as the third message. The
    // second finds the queue empty, so the count stays at 3.
    req->ProcessFirstRequest();
    EXPECT_EQ(client.sent.size(), 3u);
}

TEST_F(RequestPath, SecondBidWaitsForTheFirstReply) {
    char first[4] = {1}, second[4] = {2}, third[4] = {3};
    req->ProcessRequest(4001, 221070, first, 4);
    req->ProcessRequest(4001, 221070, second, 4);  // awaited, not queued: it queues
    req->ProcessRequest(4001, 221070, third, 4);   // queued already: dropped
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(req->QueueCount(), 1);
    CGameResponse::instance()->Reset();
    req->ProcessFirstRequest();
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[1].bytes[0], 2);
    // The overlay came up once for each of the two requests sent, and not for the queueing or the
    // drop.
    EXPECT_EQ(scene->shown.size(), 2u);
}

TEST_F(RequestPath, PassAfterQueuedPlayIsDropped) {
    req->ProcessRequest(4001, 221070, nullptr, 0);
    tagTHROW_CARDS play;
    int ids[1] = {5};
    int len = table::BuildThrowCards(7001, ids, 1, play);
    req->ProcessRequest(table::kWaitThrow, table::kMsgThrow, &play, len);
    tagPASS_CARDS pass{};
    // The pass carries the same wait id as the queued play. Duplicates are judged by wait id and
    // not by message id, so the pass is dropped although it is a different message.
    req->ProcessRequest(table::kWaitThrow, table::kMsgPass, &pass, sizeof pass);
    ASSERT_EQ(req->QueueCount(), 1);
    CGameResponse::instance()->Reset();
    req->ProcessFirstRequest();
    EXPECT_EQ(client.sent.back().msgId, table::kMsgThrow);
}

TEST_F(RequestPath, OverlayTimingFollowsTheNetworkKind) {
    struct Case {
        int state;
        float delay, timeout;
    } cases[] = {{1, 2, 5}, {0, 5, 10}, {2, 5, 10}, {3, 5, 10}};
    for (const Case& c : cases) {
        Global::instance()->NetworkState = c.state;
        // Without this reset the request of the previous round would still be awaited, and the
        // next one would queue and show no overlay.
        CGameResponse::instance()->Reset();
        scene->shown.clear();
        req->ProcessRequest(2, 500100, nullptr, 0);
        ASSERT_EQ(scene->shown.size(), 1u) << c.state;
        EXPECT_FLOAT_EQ(scene->shown[0].delay, c.delay) << c.state;
        EXPECT_FLOAT_EQ(scene->shown[0].timeout, c.timeout) << c.state;
    }
    // Without a current scene the request still goes, silently.
    req->SetCurScene(nullptr);
    CGameResponse::instance()->Reset();
    req->ProcessRequest(2, 500100, nullptr, 0);
    // Four requests went out in the loop and one without a scene.
    EXPECT_EQ(client.sent.size(), 5u);
}

TEST_F(RequestPath, OfflineRequestsGoStraightToTheServer) {
    int deaths = 0;
    // The request path owns the server from SetOfflineMode on and deletes it; deaths counts the
    // destructor runs.
    FakeServer* server = new FakeServer(&deaths);
    req->SetOfflineMode(server);
    CGameResponse::instance()->SetStatus(4001);  // even a pending reply does not hold it
    char body[8] = {9, 8, 7, 6, 5, 4, 3, 2};
    req->ProcessRequest(4003, 221080, body, 8);
    // The repeat with the same wait id is delivered too, since neither the queue nor its duplicate
    // check applies offline.
    req->ProcessRequest(4003, 221080, body, 8);
    ASSERT_EQ(server->got.size(), 2u);
    EXPECT_EQ(server->got[0].msgId, 221080);
    EXPECT_EQ(server->got[0].bytes, std::vector<unsigned char>(body, body + 8));
    EXPECT_TRUE(client.sent.empty());
    EXPECT_EQ(req->QueueCount(), 0);
    EXPECT_TRUE(scene->shown.empty());
    // The wait set by hand above is cleared, so that a status of 0 after the next request shows
    // that offline requests are not awaited.
    CGameResponse::instance()->Reset();
    req->ProcessRequest(4001, 221070, nullptr, 0);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
    // A new server replaces the old one; null switches offline play off and frees it.
    req->SetOfflineMode(new FakeServer(&deaths));
    EXPECT_EQ(deaths, 1);
    req->SetOfflineMode(nullptr);
    EXPECT_EQ(deaths, 2);
    EXPECT_FALSE(req->IsOffline());
    req->ProcessRequest(4001, 221070, nullptr, 0);
    EXPECT_EQ(client.sent.size(), 1u);
}

TEST_F(RequestPath, InitDropsThePreviousClientAndNoClientSendsNothing) {
    FakeClient next;
    req->Init(&next);
    EXPECT_EQ(client.disconnects, 1);
    EXPECT_EQ(client.destroys, 1);
    req->Init(&next);  // the same client again is kept as it is
    EXPECT_EQ(next.destroys, 0);
    req->Init(nullptr);
    EXPECT_EQ(next.destroys, 1);
    // With no client the request must leave no trace: a noted wait would have no reply to end it
    // and would hold back later requests.
    req->ProcessRequest(4001, 221070, nullptr, 0);
    req->SendPulse();
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
    EXPECT_EQ(req->QueueCount(), 0);
    EXPECT_TRUE(scene->shown.empty());
    EXPECT_FALSE(req->SendMsgToServer(19840325, nullptr, 0));
    // Nothing is checked after these two calls; they only have to return when there is no client.
    req->Reconnection();
    req->Disconnect();
}

TEST_F(RequestPath, PlayOfFiveCardsIsSixtyFourBytes) {
    int ids[5] = {5, 1, 3, 2, 4};  // three to seven of one suit
    tagTHROW_CARDS play;
    int len = table::BuildThrowCards(7001, ids, 5, play);
    ASSERT_EQ(len, 64);
    req->ProcessRequest(table::kWaitThrow, table::kMsgThrow, &play, len);
    const auto& b = client.sent.at(0).bytes;
    ASSERT_EQ(b.size(), 64u);
    EXPECT_EQ(wordAt(b, 0), 7001);
    // Bytes 4 to 27 must be zero although play is declared without an initialiser, so the builder
    // has to clear them.
    for (std::size_t i = 4; i < 28; ++i) EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(static_cast<unsigned>(wordAt(b, 28)), ABT_Single);  // a straight
    EXPECT_EQ(wordAt(b, 32), play.Unite.mask);
    EXPECT_EQ(wordAt(b, 36), play.Unite.value);
    EXPECT_EQ(wordAt(b, 40), 5);
    std::vector<int> sentIds;
    // The ids start at byte 44, so the fifth lies at 44 + 16 = 60 and ends the body at 64.
    for (int i = 0; i < 5; ++i) sentIds.push_back(wordAt(b, 44 + 4 * static_cast<std::size_t>(i)));
    // Sorting leaves the order of the ids in the body open; only the set of cards is checked.
    std::sort(sentIds.begin(), sentIds.end());
    EXPECT_EQ(sentIds, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RequestPath, LongSessionSignIsCutInTheRoomLogin) {
    std::string& ticket = Global::instance()->Ticket;
    const std::string kept = ticket;
    ticket.clear();
    // 300 characters are 45 more than the 255 the login body takes.
    for (int i = 0; i < 300; ++i) ticket += static_cast<char>('a' + i % 26);
    unsigned char body[CMfRequest::kLoginBodySize];
    CMfRequest::buildLoginBody(body);
    req->ProcessRequest(table::kWaitLogin, table::kMsgLogin, body, sizeof body);
    const std::string sign = ticket;
    // The shared ticket is put back before the first ASSERT, because a failed one leaves the test
    // at once and would hand the long text to later tests.
    ticket = kept;
    ASSERT_EQ(client.sent.size(), 1u);
    const auto& b = client.sent[0].bytes;
    ASSERT_EQ(b.size(), 276u);
    EXPECT_EQ(wordAt(b, 0), 7001);
    // The text fills bytes 4 to 258 and a zero byte at 259 ends it, so the next word stays at 260
    // whatever the ticket's length.
    EXPECT_EQ(std::string(b.begin() + 4, b.begin() + 259), sign.substr(0, 255));
    EXPECT_EQ(b[259], 0);
    EXPECT_EQ(wordAt(b, 260), 2);
    EXPECT_TRUE(std::all_of(b.begin() + 264, b.end(), [](unsigned char c) { return c == 0; }));
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), table::kWaitLogin);
}

TEST_F(RequestPath, NoPlayBuildsNothing) {
    tagTHROW_CARDS play;
    int none[3] = {-1, -1, -1};
    // Ids of -1 stand for no card. A length of 0 tells the caller that there is nothing to send.
    EXPECT_EQ(table::BuildThrowCards(1, none, 3, play), 0);
    int notAPlay[2] = {1, 5};  // three and seven
    EXPECT_EQ(table::BuildThrowCards(1, notAPlay, 2, play), 0);
    EXPECT_EQ(table::BuildThrowCards(1, nullptr, 2, play), 0);
}

TEST_F(RequestPath, ClientNoteHeadAndBody) {
    int chair = 2;
    EXPECT_TRUE(req->SendMsgToServer(19840329, &chair, 4));
    EXPECT_TRUE(req->SendMsgToServer(19840325, nullptr, 0));
    ASSERT_EQ(client.sent.size(), 2u);
    const auto& b = client.sent[0].bytes;
    EXPECT_EQ(client.sent[0].msgId, 229510);
    EXPECT_FALSE(client.sent[0].await);
    // The head is three words (user id, note id, payload length), so a payload of 4 bytes makes 16
    // and the empty note below is 12.
    ASSERT_EQ(b.size(), 16u);
    EXPECT_EQ(wordAt(b, 0), 7001);
    EXPECT_EQ(wordAt(b, 4), 19840329);
    EXPECT_EQ(wordAt(b, 8), 4);
    EXPECT_EQ(wordAt(b, 12), 2);
    EXPECT_EQ(client.sent[1].bytes.size(), 12u);
    // Notes never go to the emulated server, and never wait.
    FakeServer* server = new FakeServer();
    req->SetOfflineMode(server);
    EXPECT_TRUE(req->SendMsgToServer(19840330, &chair, 4));
    EXPECT_TRUE(server->got.empty());
    EXPECT_EQ(client.sent.size(), 3u);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
}

TEST_F(RequestPath, ReconnectionClearsTheWaitAndTheQueue) {
    req->ProcessRequest(4001, 221070, nullptr, 0);
    // The first request is still awaited, so this one queues, and Reconnection has both a wait and
    // a queue to clear.
    req->ProcessRequest(4002, 222010, nullptr, 0);
    req->Reconnection();
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
    EXPECT_EQ(CGameResponse::instance()->GetSession(), 0);
    EXPECT_EQ(req->QueueCount(), 0);
    EXPECT_EQ(client.reconnects, std::vector<int>{3});
    req->Disconnect();
    EXPECT_EQ(client.disconnects, 1);
}

TEST_F(RequestPath, TextRequestTravelsWithoutItsTerminator) {
    // Wait id 0 lets the text go out at once. Its 7 characters are compared with the whole body,
    // so a trailing zero byte would fail the test.
    req->SJon_ProcessRequest(0, 123, "{\"a\":1}");
    ASSERT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(std::string(client.sent[0].bytes.begin(), client.sent[0].bytes.end()), "{\"a\":1}");
}

TEST_F(RequestPath, FailedSendIsAwaitedUntilTheOverlayGivesUp) {
    client.nextSession = -1;
    req->ProcessRequest(2, 500100, nullptr, 0);
    // A session of -1 is noted like any other and the wait id stands, so further awaited requests
    // would queue until CGameResponse is reset.
    EXPECT_EQ(CGameResponse::instance()->GetSession(), -1);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 2);
    EXPECT_EQ(scene->shown.size(), 1u);
}

}  // namespace
