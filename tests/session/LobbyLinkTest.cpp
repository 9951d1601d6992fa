// The lobby TCP link: dispatch rules against a fake client, then login and pushes against the
// independent Python game server.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>

#include "game/network/MCClient.h"
#include "game/network/MCScheduler.h"
#include "game/session/CMfNotify.h"
#include "game/session/CMfRequest.h"
#include "game/session/CMfResponse.h"
#include "tests/network/FakeClient.h"
#include "tests/network/FakeScheduler.h"
#include "tests/network/PeerProcess.h"
#include "tests/session/SessionTestKit.h"

using sessiontest::FakeWeb;
using sessiontest::Recorder;
using sessiontest::runFrame;

namespace {

using nettest::FakeClient;

// Passes one message to CMfNotify as if it came from the given client, without a socket. The id is
// read by kind: an event code for events, a result code for replies, a message id for pushes. The
// head, the request and the body live only for this call. An empty body is passed as a null
// pointer with length 0.
void deliver(mc::MCClient* from, int kind, int id, int session, std::string body = "") {
    _tagCONTEXT_HEAD head{};
    head.nSessionID = session;
    REQUEST r{};
    r.nKind = kind;
    r.nRequestID = id;
    r.nDataLen = static_cast<int>(body.size());
    r.pData = body.empty() ? nullptr : &body[0];
    CMfNotify::instance()->onDataReceived(from, &head, &r);
}

// Builds a message body of zero bytes with 4-byte integers at the given byte offsets, in host byte
// order. For example, record(44, {{8, 22}}) puts 22 in bytes 8 to 11 and leaves the rest zero. An
// offset plus 4 must not exceed the size, since nothing checks it.
std::string record(std::size_t size, std::initializer_list<std::pair<std::size_t, int>> ints) {
    std::string bytes(size, '\0');
    for (auto& p : ints) std::memcpy(&bytes[p.first], &p.second, 4);
    return bytes;
}

class LobbyDispatch : public ::testing::Test {
protected:
    // Init makes this client the current one; messages from another client are ignored.
    void SetUp() override { CMfRequest::instance()->Init(&client); }
    // The request singleton outlives the fixture, so it must drop its pointer before the client
    // member is destroyed.
    void TearDown() override { CMfRequest::instance()->Init(nullptr); }
    FakeWeb web;
    FakeClient client;
};

TEST_F(LobbyDispatch, ConnectSendsOneLoginWithTheSessionSign) {
    // Longer than the 256-byte sign field, to show that the sign is cut to 255 characters and a
    // closing zero.
    Global::instance()->Ticket = std::string(300, 's');
    deliver(&client, MC_KIND_EVENT, MC_EVENT_CONNECTED, 0);
    ASSERT_EQ(client.sent.size(), 1u);
    const nettest::Sent& login = client.sent[0];
    const std::string body = login.text();
    EXPECT_EQ(login.msgId, 500015);
    // 4 bytes of user id, 256 of sign, 4 of source and 12 zero bytes make 276.
    ASSERT_EQ(login.bytes.size(), 276u);
    EXPECT_TRUE(login.await);
    int userId, source;
    std::memcpy(&userId, body.data(), 4);
    std::memcpy(&source, body.data() + 260, 4);
    EXPECT_EQ(userId, 1001);
    EXPECT_EQ(source, 2);
    EXPECT_EQ(body.substr(4, 256), std::string(255, 's') + '\0');
    EXPECT_EQ(body.substr(264), std::string(12, '\0'));
    EXPECT_EQ(CMfResponse::instance()->GetSession(), 1);
    EXPECT_EQ(CMfResponse::instance()->GetStatus(), 2);
    // While the login is awaited a second awaited request is dropped; a kind 1 request goes.
    CMfRequest::instance()->ProcessRequest(2, 7, "x", 1);
    CMfRequest::instance()->ProcessRequest(1, 8, "y", 1);
    // Only one message was added after the login, so request 7 was dropped and not queued for
    // later.
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[1].msgId, 8);
    EXPECT_FALSE(client.sent[1].await);
}

TEST_F(LobbyDispatch, LoginReplyStartsTheTaskFetchOnlyOnSuccess) {
    deliver(&client, MC_KIND_EVENT, MC_EVENT_CONNECTED, 0);
    deliver(&client, MC_KIND_REPLY, 10, 99);  // another session: ignored
    EXPECT_FALSE(CMfResponse::instance()->IsIdle());
    // Result 9 is a refused login: the wait ends, but no task is fetched.
    deliver(&client, MC_KIND_REPLY, 9, 1);
    EXPECT_TRUE(CMfResponse::instance()->IsIdle());
    EXPECT_TRUE(web.fake->requests().empty());
    // Connecting again sends a new login under session 2, so the successful reply, result 10, has
    // to carry 2 to be accepted.
    deliver(&client, MC_KIND_EVENT, MC_EVENT_CONNECTED, 0);
    deliver(&client, MC_KIND_REPLY, 10, 2);
    ASSERT_EQ(web.fake->requests().size(), 1u);
    EXPECT_NE(web.lastUrl().find("/Task/GetUserTask?sign=tk"), std::string::npos);
}

TEST_F(LobbyDispatch, RepliesWithLowResultCodesAreRepliesNotLostLinks) {
    // Results and event codes travel in the same field, so only the kind tells them apart. A low
    // result must not be taken for a connection event, which would log in again or reconnect.
    for (int result : {1, 2, 3, 4}) {
        SCOPED_TRACE(result);
        // Makes the link idle, since an awaited request would be dropped while another is pending.
        CMfResponse::instance()->Reset();
        CMfRequest::instance()->ProcessRequest(2, 77, "q", 1);
        // Read after the request was sent, because a reply with any other session number is
        // ignored.
        int session = CMfResponse::instance()->GetSession();
        std::size_t sentBefore = client.sent.size();
        deliver(&client, MC_KIND_REPLY, result, session);
        EXPECT_TRUE(client.reconnects.empty());
        EXPECT_EQ(client.sent.size(), sentBefore);  // no new login
        EXPECT_TRUE(CMfResponse::instance()->IsIdle());
    }
}

TEST_F(LobbyDispatch, LostLinksReconnectWithThreeTries) {
    for (int event : {MC_EVENT_FAILED, MC_EVENT_CLOSED, MC_EVENT_UNREADABLE}) {
        // Puts a request in waiting first, so that being idle afterwards proves the event cleared
        // it.
        CMfRequest::instance()->ProcessRequest(2, 77, "q", 1);
        deliver(&client, MC_KIND_EVENT, event, 0);
        EXPECT_TRUE(CMfResponse::instance()->IsIdle());
    }
    EXPECT_EQ(client.reconnects, (std::vector<int>{3, 3, 3}));
}

TEST_F(LobbyDispatch, MessagesOfAnOldClientAreIgnoredAndInitDestroysIt) {
    FakeClient newer;
    CMfRequest::instance()->Init(&newer);
    EXPECT_EQ(client.destroys, 1);
    // The link now belongs to newer, so the old client's connect must cause no login and its
    // failure no reconnect, on either client.
    deliver(&client, MC_KIND_EVENT, MC_EVENT_CONNECTED, 0);
    deliver(&client, MC_KIND_EVENT, MC_EVENT_FAILED, 0);
    EXPECT_TRUE(client.sent.empty());
    EXPECT_TRUE(newer.sent.empty());
    EXPECT_TRUE(client.reconnects.empty());
    CMfRequest::instance()->Init(&newer);  // the same client again is kept
    EXPECT_EQ(newer.destroys, 0);
    CMfRequest::instance()->Disconnect();
    EXPECT_EQ(newer.disconnects, 1);
    // Hands the link back to the fixture's client before newer goes out of scope; otherwise the
    // singleton would keep a dangling pointer.
    CMfRequest::instance()->Init(&client);
    EXPECT_EQ(newer.destroys, 1);
}

TEST_F(LobbyDispatch, PushesBecomeSessionChangesAndBroadcasts) {
    Recorder rec({"GLOBAL_OB_UpdateWealth", "GLOBAL_OB_ChatInfo", "GLOBAL_OB_CupInfo"});
    Global::instance()->UserInfo->FirstRechargeStatus = -1;
    // Each field gets its own value, so a wrong offset shows: Gold is read from offset 8 (22) and
    // LevelID from offset 24 (6).
    deliver(&client, 3, 500190, 0, record(44, {{4, 11}, {8, 22}, {12, 33}, {16, 44}, {20, 55}, {24, 6}}));
    EXPECT_EQ(Global::instance()->UserInfo->Gold, 22);
    EXPECT_EQ(Global::instance()->UserInfo->LevelID, 6);
    EXPECT_EQ(rec.count("GLOBAL_OB_UpdateWealth"), 1);
    EXPECT_NE(web.lastUrl().find("/User/GetUserAllInfo"), std::string::npos);

    // The integer at offset 36 decides whether a chat record is broadcast: 8 is, the 7 sent below
    // is not. The text starts at offset 52.
    std::string chat = record(308, {{36, 8}});
    std::memcpy(&chat[52], "hello", 5);
    deliver(&client, 5, 1000015, 0, chat);
    deliver(&client, 5, 1000015, 0, record(308, {{36, 7}}));
    ASSERT_EQ(rec.count("GLOBAL_OB_ChatInfo"), 1);
    EXPECT_EQ(static_cast<CMfChatInfo*>(rec.last("GLOBAL_OB_ChatInfo"))->text(), "hello");

    std::string cup = record(108, {{4, 3}, {8, 250}});
    // These bytes lie outside ASCII. Comparing all 108 bytes below shows that the record is kept
    // as received, without any conversion of its text.
    std::memcpy(&cup[44], "\xBD\xF0\xB1\xAD", 4);
    deliver(&client, 3, 1000535, 0, cup);
    auto* got = static_cast<CMfCupInfo*>(rec.last("GLOBAL_OB_CupInfo"));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(got->Data), 108), cup);
    EXPECT_EQ(got->cupId(), 3);
    EXPECT_EQ(got->price(), 250);

    // Counted from here because the wealth push above has already made a web request. The next
    // three pushes add one request each, and the unknown id 4242 adds none.
    std::size_t before = web.fake->requests().size();
    deliver(&client, 3, 1000520, 0);
    deliver(&client, 3, 1000525, 0);
    deliver(&client, 3, 1000530, 0);
    deliver(&client, 3, 4242, 0, "zz");
    ASSERT_EQ(web.fake->requests().size(), before + 3);
    EXPECT_NE(web.fake->requests()[before].url.find("/Mail/GetNoReadMailCount"), std::string::npos);
    EXPECT_NE(web.fake->requests()[before + 2].url.find("/Task/GetUserTask"), std::string::npos);
    // The lists belong to the global session and would carry their entries into later tests.
    Global::instance()->ChatList->removeAllObjects();
    Global::instance()->CupList->removeAllObjects();
}

TEST_F(LobbyDispatch, ShortPushesReadAsFarAsTheyGo) {
    Recorder rec({"GLOBAL_OB_ChatInfo", "GLOBAL_OB_CupInfo"});
    Global::instance()->UserInfo->Gold = 5;
    // Ten bytes hold the integer at offset 4 whole, but only half of the one at offset 8. Gold
    // therefore becomes 0 and does not keep the 5 set above.
    deliver(&client, 3, 500190, 0, record(10, {{4, 9}}));
    EXPECT_EQ(Global::instance()->UserInfo->Diamond, 9);
    EXPECT_EQ(Global::instance()->UserInfo->Gold, 0);
    // Forty bytes end right after the integer at offset 36, so the chat is still broadcast, with
    // an empty text.
    deliver(&client, 3, 1000015, 0, record(40, {{36, 8}}));
    ASSERT_EQ(rec.count("GLOBAL_OB_ChatInfo"), 1);
    EXPECT_EQ(static_cast<CMfChatInfo*>(rec.last("GLOBAL_OB_ChatInfo"))->text(), "");
    // With no body at all the cup record is still broadcast and its fields read as 0.
    deliver(&client, 3, 1000535, 0);
    EXPECT_EQ(static_cast<CMfCupInfo*>(rec.last("GLOBAL_OB_CupInfo"))->cupId(), 0);
    // A chat text that fills its field without a terminator stays inside the record.
    std::string full = record(308, {{36, 8}});
    // The text fills bytes 52 to 307, the very end of the record, so reading it has to stop at the
    // field's length and not wait for a zero byte.
    std::memset(&full[52], 'a', 256);
    deliver(&client, 3, 1000015, 0, full);
    EXPECT_EQ(static_cast<CMfChatInfo*>(rec.last("GLOBAL_OB_ChatInfo"))->text(), std::string(256, 'a'));
    Global::instance()->ChatList->removeAllObjects();
    Global::instance()->CupList->removeAllObjects();
}

TEST_F(LobbyDispatch, TaskRecordFromTheReply) {
    Recorder rec({"GLOBAL_OB_UpdateTask"});
    web.ok("/Task/GetUserTask", R"({"TaskSortID":3,"TaskName":"n","TaskSence":5,"IfFastFinish":0,
        "FastFinishDiamond":20,"Gold":7,"CoachTempInfo":{"CoachID":8,"CoachAvatarID":103,"CoachQuarlity":2,
        "CoachRare":1},"CurValue":1,"Status":1})");
    web.ok("/Task/GetUserTask", R"({"TaskSortID":-1,"TaskName":"n","Gold":7})");
    // The two answers queued for this path are used in order, one for each fetch.
    CMfRequest::instance()->OnGetTaskInfo();
    runFrame();
    // A reference to the session's own record, so the next fetch changes what it shows.
    const tagUSER_TASK& task = Global::instance()->TaskInfo;
    EXPECT_EQ(task.TaskSortID, 3);
    EXPECT_STREQ(task.TaskName, "n");
    EXPECT_EQ(task.TaskSence, 5);
    // The reply offers 20, but IfFastFinish is 0, so the price is stored as 0.
    EXPECT_EQ(task.FastFinishDiamond, 0);
    EXPECT_EQ(task.Reward[REWARD_GOLD], 7);
    EXPECT_EQ(task.Reward[REWARD_COACH], 8);
    EXPECT_EQ(task.Coach.AvatarID, 103);
    EXPECT_EQ(task.Done, 1);
    CMfRequest::instance()->OnGetTaskInfo();
    runFrame();
    EXPECT_EQ(Global::instance()->TaskInfo.TaskSortID, -1);
    // With a TaskSortID of -1 the reward is cleared, although this reply also carries Gold 7.
    EXPECT_EQ(Global::instance()->TaskInfo.Reward[REWARD_GOLD], 0);
    EXPECT_EQ(rec.count("GLOBAL_OB_UpdateTask"), 2);
}

// Against the independent game server: a real client, frames, cipher and all.
TEST(LobbyLink, LoginAndPushesOverTheWire) {
    const char* keyHex = "00112233445566778899aabbccddeeff";
    // The server reads its key from this file and the client gets the same one through
    // setCipherKey. The two must match for either side to read the other's frames.
    nettest::KeyConfig key(keyHex);
    nettest::PeerProcess peer(key.path());
    ASSERT_GT(peer.port(), 0) << "the Python game server did not start";
    FakeWeb web;
    ASSERT_TRUE(mc::MCClientFactory::setCipherKey(keyHex));
    nettest::FakeScheduler pump;
    // Set before the client is created; the client's work then runs only while the test pumps.
    mc::setMainScheduler(&pump);
    Recorder rec({"GLOBAL_OB_UpdateWealth", "GLOBAL_OB_CupInfo", "GLOBAL_OB_UpdateTask"});
    // Queued ahead, because the task is fetched as soon as the login reply is handled.
    web.ok("/Task/GetUserTask", R"({"TaskSortID":4,"TaskName":"t"})");

    mc::MCClient* client =
        mc::MCClientFactory::createClient("127.0.0.1", peer.portText().c_str(), CMfNotify::instance());
    ASSERT_NE(client, nullptr);
    CMfRequest::instance()->Init(client);
    ASSERT_EQ(peer.command("accept"), "OK CONN 1");
    // The link stops being idle once the login is sent and its reply awaited.
    ASSERT_TRUE(pump.pumpUntil([] { return !CMfResponse::instance()->IsIdle(); }));
    std::string login = peer.command("recv");
    ASSERT_EQ(login.substr(0, 24), "OK REQ 1 1 1 1 500015 e9");  // user 1001 = e9 03 00 00
    // The server prints two hex digits for each byte, so the 276-byte login takes 552 characters.
    EXPECT_EQ(login.size(), std::string("OK REQ 1 1 1 1 500015 ").size() + 276 * 2);

    // Kind, id, session and body: a reply with result 10 for session 1, where "-" stands for no
    // body.
    peer.command("frame 2 10 1 -");
    peer.command("frame 3 500190 0 " + nettest::toHex(record(44, {{8, 321}}).data(), 44));
    std::string cup = record(108, {{4, 2}, {8, 90}});
    peer.command("frame 3 1000535 0 " + nettest::toHex(cup.data(), cup.size()));
    peer.command("flush");
    // Pushes arrive through the scheduler and the task answer through the engine's frames, so both
    // have to be driven in the same loop.
    ASSERT_TRUE(pump.pumpUntil([&] {
        runFrame();
        return rec.count("GLOBAL_OB_CupInfo") == 1 && rec.count("GLOBAL_OB_UpdateTask") == 1;
    }));
    EXPECT_EQ(Global::instance()->UserInfo->Gold, 321);
    EXPECT_EQ(Global::instance()->TaskInfo.TaskSortID, 4);
    EXPECT_TRUE(CMfResponse::instance()->IsIdle());

    CMfRequest::instance()->Init(nullptr);  // destroys the client
    EXPECT_EQ(peer.command("recv 2"), "OK CLOSED");
    // The client must be gone from the scheduler before it is detached, because pump is a local of
    // this test.
    pump.pumpUntil([&] { return pump.updateCount() == 0; });
    mc::setMainScheduler(nullptr);
    Global::instance()->CupList->removeAllObjects();
}

}  // namespace
