// Tests of the game notification dispatch: connection events, reply matching, checked pushes, held pushes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/PushReaders.h"
#include "tests/table/ProtocolKit.h"

using tabletest::FakeClient;
using tabletest::FakeRoom;
using tabletest::FakeTable;
using tabletest::Observer;
using Log = std::vector<std::string>;

namespace {

// A mode's dispatch sees every system note of the shared range, handled here or not.
class NoteRecordingNotify : public CGameNotify {
public:
    using CGameNotify::CGameNotify;
    void NTF_SystemMsg(int subId, void* data, int len) override {
        notes.push_back(subId);
        CGameNotify::NTF_SystemMsg(subId, data, len);
    }
    std::vector<int> notes;
};

class Dispatch : public ::testing::Test {
protected:
    void SetUp() override {
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Init(&client);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        CGameNotify::SetLostLinkCount(0);
    }
    void TearDown() override {
        CGameRequest::instance()->Reset();
        CGameRequest::instance()->Init(nullptr);
        CGameResponse::instance()->Reset();
        eng::AutoreleasePool::current().drain();
    }
    void deliver(int kind, int id, int session, const void* body = nullptr, int len = 0) {
        tabletest::deliverMessage(notify, &client, kind, id, session, body, len);
    }
    void event(int code) { deliver(MC_KIND_EVENT, code, 0); }
    template <typename T>
    void push(int id, const T& record, int len = sizeof(T)) {
        deliver(3, id, 0, &record, len);
    }
    void atTable() {
        notify.SetRoomScene(&room);
        notify.SetGameScene(&table);
    }
    static tagTHROW_CARDS play(int n, int next = 1) {
        tagTHROW_CARDS p{};
        p.NextChair = next;
        p.Unite.count = n;
        for (int i = 0; i < n; ++i) p.Unite.cards[i] = i;
        return p;
    }
    static tagPASS_CARDS pass(int next) {
        tagPASS_CARDS p{};
        p.NextChair = next;
        return p;
    }

    FakeClient client;
    NoteRecordingNotify notify{GAME_TYPE_CB};
    FakeRoom room;
    FakeTable table;
};

TEST_F(Dispatch, SceneKindFollowsRegistration) {
    EXPECT_EQ(notify.GetSceneKind(), 0);
    notify.SetRoomScene(&room);
    EXPECT_EQ(notify.GetSceneKind(), 1);
    notify.SetGameScene(&table);
    EXPECT_EQ(notify.GetSceneKind(), 2);
    notify.SetGameScene(nullptr);
    EXPECT_EQ(notify.GetSceneKind(), 1);
    notify.SetRoomScene(nullptr);
    notify.SetGameScene(nullptr);
    EXPECT_EQ(notify.GetSceneKind(), 0);
}

TEST_F(Dispatch, FirstConnectAndFirstFailureWithoutAScene) {
    Observer enter(CGameNotify::kEnterGame);
    event(MC_EVENT_CONNECTED);
    EXPECT_EQ(enter.count, 1);
    EXPECT_TRUE(enter.success);
    EXPECT_EQ(enter.data, GAME_TYPE_CB);
    CGameNotify::SetLostLinkCount(5);
    event(MC_EVENT_FAILED);
    EXPECT_EQ(enter.count, 2);
    EXPECT_FALSE(enter.success);
    EXPECT_EQ(CGameNotify::LostLinkCount(), 0);
}

TEST_F(Dispatch, LostLinkStagesAndReconnection) {
    atTable();
    // A deal is running with a push held and a request queued behind an awaited one.
    CGameResponse::instance()->SetStatus(4001);
    CGameRequest::instance()->ProcessRequest(4002, 222010, nullptr, 0);
    table.dealing = true;
    push(table::kPushPass, pass(1));
    ASSERT_EQ(notify.RequestCount(), 1);
    event(MC_EVENT_FAILED);
    event(MC_EVENT_CLOSED);
    event(MC_EVENT_FAILED);
    EXPECT_EQ(table.log, (Log{"hide", "lost 1", "hide", "lost 1", "hide", "lost 2"}));
    EXPECT_TRUE(room.log.empty());
    // Reconnected: the wait, the queue and the held pushes of the broken deal go.
    table.log.clear();
    event(MC_EVENT_CONNECTED);
    EXPECT_EQ(table.log, Log{"again"});
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
    EXPECT_EQ(CGameRequest::instance()->QueueCount(), 0);
    EXPECT_EQ(notify.RequestCount(), 0);
    EXPECT_EQ(CGameNotify::LostLinkCount(), 3);  // a reconnection leaves the count
    push(table::kPushPass, pass(1));
    EXPECT_EQ(CGameNotify::LostLinkCount(), 0);  // any push clears it
}

TEST_F(Dispatch, TheKindDecidesBeforeTheId) {
    atTable();
    Observer enter(CGameNotify::kEnterGame);
    CGameResponse::instance()->SetSession(8);
    CGameResponse::instance()->SetStatus(4001);
    deliver(MC_KIND_REPLY, 3, 8);  // a refused bid, not a connection
    EXPECT_EQ(table.log, (Log{"hide", "failed 4001 3"}));
    EXPECT_EQ(enter.count, 0);
    table.log.clear();
    deliver(3, 2, 0);  // a push whose id is 2 is no lost link
    EXPECT_TRUE(table.log.empty());
}

TEST_F(Dispatch, RepliesAreMatchedBySession) {
    notify.SetRoomScene(&room);
    client.nextSession = 5;
    CGameRequest::instance()->ProcessRequest(2, 500100, nullptr, 0);
    CGameRequest::instance()->ProcessRequest(1, 500020, nullptr, 0);
    ASSERT_EQ(client.sent.size(), 1u);
    // A stale reply: nothing dispatched, still awaited, the queue does not move.
    deliver(MC_KIND_REPLY, 10, 4);
    EXPECT_TRUE(room.log.empty());
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 2);
    EXPECT_EQ(client.sent.size(), 1u);
    tagWEALTH wealth{};
    wealth.Gold = 321;
    deliver(MC_KIND_REPLY, 10, 5, &wealth, sizeof wealth);
    EXPECT_EQ(room.log, (Log{"hide", "wealth 321"}));
    ASSERT_EQ(client.sent.size(), 2u);  // the queued logout went out
    EXPECT_EQ(client.sent[1].msgId, 500020);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 1);
    room.log.clear();
    deliver(MC_KIND_REPLY, 10, 6);
    EXPECT_EQ(room.log, (Log{"hide", "logout"}));
}

TEST_F(Dispatch, SharedWaitIdsTable) {
    atTable();
    struct Case {
        int waitId, result;
        Log table, room;
    } cases[] = {
        {1, 10, {"logout"}, {}},
        {1, 7, {"failed 1 7"}, {}},
        {2, 9, {"failed 2 9"}, {}},
        {2000, 10, {}, {"login 0"}},
        {4001, 10, {}, {}},
        {4002, 11, {"failed 4002 11"}, {}},
        {4003, 12, {"failed 4003 12"}, {}},
        {3, 10, {}, {}},
        {5000, 3, {}, {}},
    };
    for (const Case& c : cases) {
        table.log.clear();
        room.log.clear();
        notify.OnNotifyResponse(c.waitId, c.result, nullptr, 0);
        EXPECT_EQ(table.log, c.table) << c.waitId << " " << c.result;
        EXPECT_EQ(room.log, c.room) << c.waitId << " " << c.result;
    }
    // A wealth reply too short for its record reaches no scene.
    table.log.clear();
    char shortWealth[8] = {};
    notify.OnNotifyResponse(2, 10, shortWealth, 8);
    EXPECT_TRUE(table.log.empty());
    // Back in the room the room answers; with no scene nobody does.
    notify.SetGameScene(nullptr);
    tagWEALTH wealth{};
    wealth.Gold = 5;
    notify.OnNotifyResponse(1, 7, nullptr, 0);
    notify.OnNotifyResponse(1, 10, nullptr, 0);
    notify.OnNotifyResponse(2, 10, &wealth, sizeof wealth);
    notify.OnNotifyResponse(4003, 8, nullptr, 0);
    EXPECT_EQ(room.log, (Log{"failed 1 7", "logout", "wealth 5", "failed 4003 8"}));
    notify.SetRoomScene(nullptr);
    room.log.clear();
    EXPECT_EQ(notify.NTF_ResponseFailed(4003, 8, nullptr, 0), 0);
    EXPECT_TRUE(room.log.empty());
    EXPECT_TRUE(table.log.empty());
}

// A mode's reply rows beside the table's: one replaces a shared (wait id, result), one answers a particular
// refusal of a shared request, and a wait id of its own has a particular failure before a row for any result.
class RowNotify : public CGameNotify {
public:
    static constexpr int kWaitOwn = 3500;
    static constexpr int kNoDiamonds = 500555;
    explicit RowNotify(Log& log) : CGameNotify(GAME_TYPE_CB) {
        AddRow(table::kWaitWealth, table::kResultOk, false,
               [&log](int, void*, int len) { log.push_back("mode wealth " + std::to_string(len)); });
        AddRow(table::kWaitThrow, 12, true,
               [&log](int result, void*, int) { log.push_back("mode throw " + std::to_string(result)); });
        AddRow(kWaitOwn, kNoDiamonds, true, [&log](int, void*, int) { log.push_back("mode no diamonds"); });
        AddRow(kWaitOwn, kAnyResult, false,
               [&log](int result, void*, int) { log.push_back("mode any " + std::to_string(result)); });
    }
    void TimeOut() { SetSceneKind(kSceneTimedOut); }
};

TEST_F(Dispatch, ReplyRowsTable) {
    Log modeLog;
    RowNotify mode(modeLog);
    enum Who { kTable, kMode, kModeTimedOut };
    struct Case {
        Who who;
        int waitId, result;
        Log table, room, mode;
        int tickets;
    } cases[] = {
        // The table's own rows: what the switch by wait id answered.
        {kTable, 1, 10, {"logout"}, {}, {}, 0},
        {kTable, 1, 7, {"failed 1 7"}, {}, {}, 0},
        {kTable, 2, 10, {"wealth 321"}, {}, {}, 0},
        {kTable, 2, 9, {"failed 2 9"}, {}, {}, 0},
        {kTable, 2000, 10, {}, {"login 44"}, {}, 0},
        {kTable, 2000, 500595, {}, {}, {}, 1},
        {kTable, 4001, 10, {}, {}, {}, 0},
        {kTable, 4001, 3, {"failed 4001 3"}, {}, {}, 0},
        {kTable, 4002, 10, {}, {}, {}, 0},
        {kTable, 4002, 11, {"failed 4002 11"}, {}, {}, 0},
        {kTable, 4003, 10, {}, {}, {}, 0},
        {kTable, 4003, 12, {"failed 4003 12"}, {}, {}, 0},
        {kTable, 3, 10, {}, {}, {}, 0},
        {kTable, 4000, 210200, {}, {}, {}, 0},
        {kTable, RowNotify::kWaitOwn, 7, {}, {}, {}, 0},
        // A mode's row answers its (wait id, result) first; the table's rows answer the rest.
        {kMode, 2, 10, {}, {}, {"mode wealth 44"}, 0},
        {kMode, 2, 9, {"failed 2 9"}, {}, {}, 0},
        {kMode, 4003, 12, {}, {}, {"mode throw 12"}, 0},
        {kMode, 4003, 13, {"failed 4003 13"}, {}, {}, 0},
        {kMode, 1, 10, {"logout"}, {}, {}, 0},
        {kMode, 2000, 10, {}, {"login 44"}, {}, 0},
        {kMode, RowNotify::kWaitOwn, RowNotify::kNoDiamonds, {}, {}, {"mode no diamonds"}, 0},
        {kMode, RowNotify::kWaitOwn, 10, {}, {}, {"mode any 10"}, 0},
        {kMode, RowNotify::kWaitOwn, 7, {}, {}, {"mode any 7"}, 0},
        // Timed out: every failure row is dropped, the mode's and the table's; successes and rows that are
        // no failure still run, and a refused login still ends the mode.
        {kModeTimedOut, RowNotify::kWaitOwn, RowNotify::kNoDiamonds, {}, {}, {}, 0},
        {kModeTimedOut, RowNotify::kWaitOwn, 7, {}, {}, {"mode any 7"}, 0},
        {kModeTimedOut, 4003, 12, {}, {}, {}, 0},
        {kModeTimedOut, 4003, 13, {}, {}, {}, 0},
        {kModeTimedOut, 1, 7, {}, {}, {}, 0},
        {kModeTimedOut, 1, 10, {"logout"}, {}, {}, 0},
        {kModeTimedOut, 2, 10, {}, {}, {"mode wealth 44"}, 0},
        {kModeTimedOut, 2000, 500595, {}, {}, {}, 1},
    };
    tagWEALTH wealth{};
    wealth.Gold = 321;
    for (const Case& c : cases) {
        CGameNotify& target = c.who == kTable ? static_cast<CGameNotify&>(notify) : mode;
        target.SetRoomScene(&room);
        target.SetGameScene(&table);
        if (c.who == kModeTimedOut) mode.TimeOut();
        table.log.clear();
        room.log.clear();
        modeLog.clear();
        Observer ticket(CGameNotify::kTicketFailure);
        target.OnNotifyResponse(c.waitId, c.result, &wealth, sizeof wealth);
        const std::string what =
            std::to_string(c.who) + " " + std::to_string(c.waitId) + " " + std::to_string(c.result);
        EXPECT_EQ(table.log, c.table) << what;
        EXPECT_EQ(room.log, c.room) << what;
        EXPECT_EQ(modeLog, c.mode) << what;
        EXPECT_EQ(ticket.count, c.tickets) << what;
        if (c.tickets) {
            EXPECT_EQ(target.GetSceneKind(), CGameNotify::kSceneNone) << what;
        }
    }
}

TEST_F(Dispatch, RefusedRoomLoginEndsTheMode) {
    atTable();
    Observer ticket(CGameNotify::kTicketFailure);
    client.nextSession = 9;
    CGameRequest::instance()->ProcessRequest(2000, 500015, nullptr, 0);
    CGameRequest::instance()->ProcessRequest(2, 500100, nullptr, 0);
    deliver(MC_KIND_REPLY, 500595, 9);
    EXPECT_EQ(ticket.count, 1);
    EXPECT_EQ(notify.GetSceneKind(), 0);
    EXPECT_EQ(notify.GetRoomScene(), nullptr);
    EXPECT_EQ(notify.GetGameScene(), nullptr);
    EXPECT_EQ(CGameRequest::instance()->QueueCount(), 0);
    EXPECT_EQ(CGameResponse::instance()->GetStatus(), 0);
    EXPECT_EQ(client.sent.size(), 1u);  // the request queued behind the login never goes
    EXPECT_EQ(table.log, Log{"hide"});
    EXPECT_TRUE(room.log.empty());
}

TEST_F(Dispatch, PushesAreRoutedById) {
    atTable();
    tagS_AUCTION_BANKER bid{};
    bid.Points = 2;
    bid.NextChair = 0;
    tagS_AUCTION_FINISHED bidEnd{};
    bidEnd.Banker = 1;
    bidEnd.BottomCount = 3;
    bidEnd.BottomCards[0] = 51;
    tagS_ROB_BANKER rob{};
    rob.GiveUp = 1;
    rob.NextChair = -1;
    tagS_ROB_FINISHED robEnd{};
    robEnd.Multiple = 4;
    push(table::kPushAuction, bid);
    push(table::kPushAuctionFinish, bidEnd);
    push(table::kPushRob, rob);
    push(table::kPushRobFinish, robEnd);
    tagTHROW_CARDS p = play(3, -1);
    push(table::kPushThrow, p, table::ThrowWireLength(3));
    push(table::kPushPass, pass(2));
    EXPECT_EQ(table.log, (Log{"bid 2", "bid-end 1", "rob 1", "rob-end 4", "play 3", "pass 2"}));
    // The play arrives whole: its unsent card slots read -1.
    EXPECT_EQ(table.lastPlay.Unite.cards[2], 2);
    EXPECT_EQ(table.lastPlay.Unite.cards[3], -1);
    EXPECT_TRUE(room.log.empty());
    // Without a table scene the pushes go nowhere.
    notify.SetGameScene(nullptr);
    push(table::kPushPass, pass(2));
    EXPECT_TRUE(room.log.empty());
}

TEST_F(Dispatch, SeatAndSystemPushes) {
    atTable();
    int offline[4] = {0, 0, 0, 2};
    push(table::kPushOffline, offline);
    struct Note {
        int user, sub, len, chair;
    };
    for (int sub : {19840329, 19840330, 19840324, 19840331, 19840332, 19840333, 19840323, 19840339})
        push(table::kPushSystem, Note{0, sub, 4, 1});
    EXPECT_EQ(table.log, (Log{"offline 2 1", "computer 1 1", "computer 1 0", "offline 1 0"}));
    // The range reaches the note handler whole (a mode may act on the rest); outside it nothing does.
    EXPECT_EQ(notify.notes, (std::vector<int>{19840329, 19840330, 19840324, 19840331, 19840332}));
}

TEST_F(Dispatch, UnsafePushesAreDropped) {
    atTable();
    int offline[4] = {0, 0, 0, 9};
    push(table::kPushOffline, offline);
    int shortOffline[3] = {0, 0, 2};
    push(table::kPushOffline, shortOffline);
    struct Note {
        int user, sub, len, chair;
    };
    push(table::kPushSystem, Note{0, 19840329, 4, -2});     // chair outside 0..2
    push(table::kPushSystem, Note{0, 19840329, 40, 1});     // declares more than it holds
    push(table::kPushSystem, Note{0, 19840329, 0, 1}, 12);  // no chair at all
    push(table::kPushSystem, Note{0, 19840329, 0, 1});      // holds more than it declares
    int longOffline[17] = {0, 0, 0, 1};
    push(table::kPushOffline, longOffline);  // oversized
    tagS_AUCTION_BANKER bid{};
    push(table::kPushAuction, bid, 16);  // short
    char big[64] = {};
    push(table::kPushAuction, big, 64);  // oversized
    tagPASS_CARDS badPass = pass(3);
    push(table::kPushPass, badPass);
    tagS_ROB_FINISHED robEnd{};
    robEnd.Banker = -1;
    push(table::kPushRobFinish, robEnd);
    tagS_AUCTION_FINISHED bidEnd{};
    bidEnd.BottomCards[1] = 54;
    push(table::kPushAuctionFinish, bidEnd);
    tagS_AUCTION_FINISHED noBanker{};
    noBanker.Banker = 3;
    push(table::kPushAuctionFinish, noBanker);
    tagS_AUCTION_FINISHED noTurn{};
    noTurn.CurrentChair = 3;
    push(table::kPushAuctionFinish, noTurn);
    tagS_ROB_FINISHED badBottom{};
    badBottom.BottomCards[2] = 60;
    push(table::kPushRobFinish, badBottom);
    tagS_ROB_BANKER badRob{};
    badRob.NextChair = 5;
    push(table::kPushRob, badRob);
    tagS_AUCTION_BANKER fourPoints{};
    fourPoints.Points = 4;
    push(table::kPushAuction, fourPoints);
    tagS_AUCTION_BANKER noNext{};
    noNext.NextChair = -2;
    push(table::kPushAuction, noNext);
    tagTHROW_CARDS nextOut = play(1, 3);
    push(table::kPushThrow, nextOut, table::ThrowWireLength(1));
    tagTHROW_CARDS p = play(5);
    push(table::kPushThrow, p, table::ThrowWireLength(4));  // cut inside its cards
    push(table::kPushThrow, p, table::ThrowWireLength(6));  // longer than its cards
    push(table::kPushThrow, p, 20);                         // cut inside its head
    tagTHROW_CARDS many = play(21);
    push(table::kPushThrow, many, table::ThrowWireLength(21));
    tagTHROW_CARDS negative = play(0);
    negative.Unite.count = -3;
    push(table::kPushThrow, negative, table::ThrowWireLength(0));
    tagTHROW_CARDS badCard = play(2);
    badCard.Unite.cards[1] = 77;
    push(table::kPushThrow, badCard, table::ThrowWireLength(2));
    EXPECT_TRUE(table.log.empty()) << table.log.front();
    EXPECT_EQ(notify.RequestCount(), 0);
}

TEST_F(Dispatch, PushesAreHeldDuringTheDealAndReplayedInOrder) {
    atTable();
    table.dealing = true;
    tagS_AUCTION_BANKER bid{};
    bid.Points = 1;
    bid.NextChair = 2;
    push(table::kPushAuction, bid);
    table.dealing = false;
    // One is held: a later live push waits behind it.
    tagTHROW_CARDS p = play(1);
    push(table::kPushThrow, p, table::ThrowWireLength(1));
    // Seat pushes are never held.
    int offline[4] = {0, 0, 0, 0};
    push(table::kPushOffline, offline);
    EXPECT_EQ(table.log, Log{"offline 0 1"});
    EXPECT_EQ(notify.RequestCount(), 2);
    table.log.clear();
    notify.ReplayRequests();
    EXPECT_EQ(table.log, (Log{"bid 1", "play 1"}));
    EXPECT_EQ(notify.RequestCount(), 0);
}

TEST_F(Dispatch, ReplayWhileDealingEndsAndKeepsTheOrder) {
    atTable();
    table.dealing = true;
    push(table::kPushPass, pass(0));
    push(table::kPushPass, pass(1));
    push(table::kPushPass, pass(2));
    notify.ReplayRequests();  // the deal is still running: every push is held again, once
    EXPECT_TRUE(table.log.empty());
    ASSERT_EQ(notify.RequestCount(), 3);
    table.dealing = false;
    notify.ReplayRequests();
    EXPECT_EQ(table.log, (Log{"pass 0", "pass 1", "pass 2"}));
    // A new hand drops what an aborted deal left.
    table.dealing = true;
    push(table::kPushPass, pass(0));
    notify.ClearRequests();
    EXPECT_EQ(notify.RequestCount(), 0);
    EXPECT_EQ(notify.PopFrstRequest(), nullptr);
    notify.RemoveFrstRequest();
}

std::vector<char> talentPush(const std::vector<std::pair<int, int>>& records, int cutBy = 0) {
    // records: (talent id, declared effect count); each record carries as many effects as declared.
    std::vector<char> body(table::kTalentPushHead, 0);
    for (auto [id, k] : records) {
        tagTRIGGER_TALENT t{};
        t.TalentID = id;
        t.Chair = 1;
        t.Count = k;
        std::vector<char> rec(table::kTalentHead + table::kTalentEffect * (k > 0 ? k : 0), 0);
        std::memcpy(rec.data(), &t, table::kTalentHead);
        for (int i = 0; i < k; ++i) {
            tagTALENT_EFFECT e{};
            std::snprintf(e.Name, sizeof e.Name, "%s", "hp");
            e.Change = i + 1;
            std::memcpy(rec.data() + table::kTalentHead + table::kTalentEffect * i, &e, sizeof e);
        }
        body.insert(body.end(), rec.begin(), rec.end());
    }
    body.resize(body.size() - static_cast<std::size_t>(cutBy));
    return body;
}

TEST_F(Dispatch, TalentRecords) {
    atTable();
    std::vector<char> two = talentPush({{11, 1}, {12, 2}});
    ASSERT_EQ(two.size(), 20u + 68 + 112);
    deliver(3, table::kPushTalent, 0, two.data(), static_cast<int>(two.size()));
    EXPECT_EQ(table.log, (Log{"talent 11 1", "talent 12 2"}));
    EXPECT_EQ(table.talents[1].Effects[1].Change, 2);
    // More than ten effects: ten taken, the rest skipped so the next record still reads.
    table.log.clear();
    std::vector<char> wide = talentPush({{13, 12}, {14, 1}});
    deliver(3, table::kPushTalent, 0, wide.data(), static_cast<int>(wide.size()));
    EXPECT_EQ(table.log, (Log{"talent 13 10", "talent 14 1"}));
    // A record cut inside its effects keeps the whole ones.
    table.log.clear();
    table.talents.clear();
    std::vector<char> cut = talentPush({{15, 3}}, 10);
    deliver(3, table::kPushTalent, 0, cut.data(), static_cast<int>(cut.size()));
    EXPECT_EQ(table.log, (Log{"talent 15 2"}));
    // What the body did not hold reads zero, never the bytes of the cut effect or beyond.
    ASSERT_EQ(table.talents.size(), 1u);
    EXPECT_EQ(table.talents[0].Effects[1].Change, 2);
    const tagTRIGGER_TALENT& got = table.talents[0];
    const char* tail = reinterpret_cast<const char*>(&got.Effects[2]);
    EXPECT_TRUE(std::all_of(tail, tail + 8 * sizeof(tagTALENT_EFFECT), [](char c) { return c == 0; }));
}

TEST_F(Dispatch, UnsafeTalentRecordsNeitherLoopNorOverRead) {
    atTable();
    std::vector<char> neg = talentPush({{16, 0}, {17, 1}});
    int minus = -5;
    std::memcpy(neg.data() + table::kTalentPushHead + 20, &minus, 4);
    deliver(3, table::kPushTalent, 0, neg.data(), static_cast<int>(neg.size()));
    EXPECT_EQ(table.log, (Log{"talent 16 0", "talent 17 1"}));
    table.log.clear();
    std::vector<char> huge = talentPush({{18, 1}});
    int big = 0x7fffffff;
    std::memcpy(huge.data() + table::kTalentPushHead + 20, &big, 4);
    deliver(3, table::kPushTalent, 0, huge.data(), static_cast<int>(huge.size()));
    EXPECT_EQ(table.log, (Log{"talent 18 1"}));
    table.log.clear();
    std::vector<char> stub = talentPush({{19, 0}}, 4);  // head cut short
    deliver(3, table::kPushTalent, 0, stub.data(), static_cast<int>(stub.size()));
    std::vector<char> otherChair = talentPush({{20, 0}});
    int chair = 7;
    std::memcpy(otherChair.data() + table::kTalentPushHead + 8, &chair, 4);
    deliver(3, table::kPushTalent, 0, otherChair.data(), static_cast<int>(otherChair.size()));
    deliver(3, table::kPushTalent, 0, stub.data(), 12);
    EXPECT_TRUE(table.log.empty());
}

// Words a server might send: mostly near the valid chairs, cards and counts, sometimes anything.
int anyWord(int len) {
    switch (lrand48() % 8) {
        case 0:
        case 1:
        case 2:
            return static_cast<int>(lrand48() % 5) - 1;
        case 3:
            return static_cast<int>(lrand48() % 60);
        case 4:
            return len - table::kNoteHead;
        case 5:
            return static_cast<int>(lrand48() % 12);
        case 6:
            return 19840324 + static_cast<int>(lrand48() % 9);
        default:
            return static_cast<int>(mrand48());
    }
}

TEST_F(Dispatch, RandomBodiesAreReadInBoundsAndOnlyWholeRecordsArrive) {
    atTable();
    srand48(5102);
    const int ids[] = {221165, 221168, 221170, 222020, 222030, 223100, 211240, 229500, 500175};
    const int exact[] = {32, 48, 0, 32, 40, 32, 16, 16, 0};
    for (int round = 0; round < 6000; ++round) {
        int pick = static_cast<int>(lrand48() % 9);
        int len = lrand48() % 2 == 0 && exact[pick] ? exact[pick] : static_cast<int>(lrand48() % 400);
        if (ids[pick] == table::kPushThrow && lrand48() % 2) len = table::ThrowWireLength(lrand48() % 22);
        std::vector<int> words(static_cast<std::size_t>(len / 4 + 1));
        for (int& w : words) w = anyWord(len);
        table.dealing = lrand48() % 4 == 0;
        deliver(3, ids[pick], 0, words.data(), len);
        if (lrand48() % 8 == 0) {
            table.dealing = lrand48() % 2 == 0;
            notify.ReplayRequests();
        }
    }
    table.dealing = false;
    notify.ReplayRequests();
    EXPECT_EQ(notify.RequestCount(), 0);
    ASSERT_FALSE(table.talents.empty());
    for (const tagTRIGGER_TALENT& t : table.talents) {
        EXPECT_TRUE(t.Chair >= 0 && t.Chair <= 2) << t.Chair;
        EXPECT_TRUE(t.Count >= 0 && t.Count <= table::kTalentMaxEffects) << t.Count;
        for (const tagTALENT_EFFECT& e : t.Effects) EXPECT_EQ(e.Name[sizeof e.Name - 1], 0);
    }
    // Each kind got through at least once, so the checks above saw real deliveries.
    for (const char* what :
         {"bid ", "bid-end ", "play ", "rob ", "rob-end ", "pass ", "offline ", "computer "})
        EXPECT_TRUE(std::any_of(table.log.begin(), table.log.end(), [&](const std::string& line) {
            return line.rfind(what, 0) == 0;
        })) << what;
}

// A mode's dispatch adds a row for a push of its own, and may replace a shared one, through the protected
// registration; the shared step holds its table pushes like the table's.
class SkillNotify : public CGameNotify {
public:
    static constexpr int kPushSkill = 700123;
    struct Skill {
        int chair;
        int level;
    };
    static bool ReadSkill(const void* body, int len, Skill& out) {
        if (!body || len != static_cast<int>(sizeof out)) return false;
        std::memcpy(&out, body, sizeof out);
        return out.chair >= 0 && out.chair <= 2;
    }
    explicit SkillNotify(Log& log) : CGameNotify(GAME_TYPE_TZ) {
        AddPush(kPushSkill, Hold::kAtTable, ReadSkill,
                [&log](Skill& skill) { log.push_back("skill " + std::to_string(skill.level)); });
        AddPush(table::kPushOffline, Hold::kNever, table::ReadSeatOffline,
                [&log](int& chair) { log.push_back("mode offline " + std::to_string(chair)); });
    }
};

TEST_F(Dispatch, AModeAddsARow) {
    SkillNotify mode(table.log);
    mode.SetGameScene(&table);
    auto send = [&](int id, const void* body, int len) {
        tabletest::deliverMessage(mode, &client, 3, id, 0, body, len);
    };
    const SkillNotify::Skill skill{1, 4}, noSeat{3, 5};
    send(SkillNotify::kPushSkill, &skill, sizeof skill);
    send(SkillNotify::kPushSkill, &noSeat, sizeof noSeat);  // its reader refuses it
    send(SkillNotify::kPushSkill, &skill, 4);               // cut short
    int offline[4] = {0, 0, 0, 2};
    send(table::kPushOffline, offline, sizeof offline);  // the replaced row
    EXPECT_EQ(table.log, (Log{"skill 4", "mode offline 2"}));
    // Held with the table's pushes while the scene deals, and replayed in their order.
    table.log.clear();
    table.dealing = true;
    tagPASS_CARDS p = pass(2);
    send(table::kPushPass, &p, sizeof p);
    send(SkillNotify::kPushSkill, &skill, sizeof skill);
    table.dealing = false;
    send(table::kPushPass, &p, sizeof p);  // behind the held ones
    EXPECT_TRUE(table.log.empty());
    EXPECT_EQ(mode.RequestCount(), 3);
    mode.ReplayRequests();
    EXPECT_EQ(table.log, (Log{"pass 2", "skill 4", "pass 2"}));
    // Without a table scene a table push goes nowhere; the shared rows stay the table's.
    table.log.clear();
    mode.SetGameScene(nullptr);
    send(SkillNotify::kPushSkill, &skill, sizeof skill);
    EXPECT_TRUE(table.log.empty());
    EXPECT_EQ(mode.RequestCount(), 0);
    EXPECT_EQ(notify.RequestCount(), 0);  // another dispatch's rows and queue are its own
}

TEST_F(Dispatch, DisabledSinkIgnoresEverything) {
    atTable();
    notify.NotifyEnable(false);
    Observer enter(CGameNotify::kEnterGame);
    notify.SetGameScene(nullptr);
    notify.SetRoomScene(nullptr);
    event(MC_EVENT_CONNECTED);
    EXPECT_EQ(enter.count, 0);
    atTable();
    push(table::kPushPass, pass(1));
    event(MC_EVENT_FAILED);
    EXPECT_TRUE(table.log.empty());
    notify.NotifyEnable(true);
    push(table::kPushPass, pass(1));
    EXPECT_EQ(table.log, Log{"pass 1"});
}

}  // namespace
