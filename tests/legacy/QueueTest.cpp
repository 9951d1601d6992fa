// Tests of the legacy request queue and response map with a recording client: one request in flight, the
// rest waiting by slot, and which messages move the queue.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/base/Value.h"
#include "game/table/CGameNotify.h"
#include "game/table/GameRecords.h"
#include "tests/legacy/LegacyKit.h"
#include "tests/session/SessionTestKit.h"

namespace {

using namespace legacytest;
using namespace legacy;

class LegacyQueue : public LegacyFixture {};

TEST_F(LegacyQueue, ASecondAwaitedRequestWaitsForTheFirstReply) {
    inRoom();
    EXPECT_EQ(ask(kSlotRoomList), 1);
    EXPECT_EQ(ask(kSlotWealth), 0);
    EXPECT_EQ(client.ids(), (std::vector<int>{600080}));
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(pending->sessionOf(kSlotWealth), 0);

    reply(1, 10, cbtest::RoomList(2));
    EXPECT_EQ(room.log, (Log{"waiting 5 10", "waiting 5 10", "rooms 2 first 10"}));
    EXPECT_EQ(client.ids(), (std::vector<int>{600080, 500100}));
    EXPECT_FALSE(pending->existsKey(kSlotRoomList));
    EXPECT_EQ(pending->sessionOf(kSlotWealth), 2);
    EXPECT_EQ(queued(), 1);
}

TEST_F(LegacyQueue, EveryRequestOfTheSlotsGoesOutInArrivalOrder) {
    // Each awaited slot with its request id; the two slots that only receive are left out.
    std::vector<int> expected;
    for (int slot = kSlotRoomList; slot < kSlotCount; ++slot) {
        if (slot == kSlotTableLogout || slot == kSlotRoomTalents) continue;
        ask(slot);
        expected.push_back(SlotRequest(slot));
    }
    eng::LogCapture quiet;
    for (int session = 1; queued() > 0; ++session) reply(session, kRefused);
    // The refused bid, rob and play each wrote their report.
    EXPECT_TRUE(awaitReports(quiet, 3));
    EXPECT_EQ(client.ids(), expected);
    EXPECT_EQ(pending->size(), 0);
}

TEST_F(LegacyQueue, ASecondRequestOnAPendingSlotIsDropped) {
    ask(kSlotRoomList);
    ask(kSlotRoomList);
    EXPECT_EQ(client.sent.size(), 1u);
    EXPECT_EQ(queued(), 1);
    // Queued, not yet sent: still pending.
    ask(kSlotWealth);
    ask(kSlotWealth);
    EXPECT_EQ(queued(), 2);
}

TEST_F(LegacyQueue, ASendWithoutSessionMovesOn) {
    eng::LogCapture quiet;
    // Not connected: the request is dropped and its slot freed.
    client.answers = {-1};
    ask(kSlotRoomList);
    EXPECT_EQ(queued(), 0);
    EXPECT_FALSE(pending->existsKey(kSlotRoomList));

    // Behind a request in flight: the one that gets no session gives way to the next.
    client.answers = {5, -1, 7};
    ask(kSlotRoomList);
    ask(kSlotWealth);
    ask(kSlotRewardTable);
    reply(5, 10, cbtest::RoomList(1));
    EXPECT_EQ(client.ids(), (std::vector<int>{600080, 600080, 500100, 600085}));
    EXPECT_EQ(queued(), 1);
    EXPECT_FALSE(pending->existsKey(kSlotWealth));
    EXPECT_EQ(pending->sessionOf(kSlotRewardTable), 7);
}

TEST_F(LegacyQueue, APushWhileARequestIsQueuedLeavesItMatchedToItsLaterReply) {
    inRoom();
    ask(kSlotRoomList);
    ask(kSlotCoachList);
    // A push carries session 0, as the queued coach list does.
    push(table::kPushOffline, Bytes(16, 0));
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(pending->sessionOf(kSlotCoachList), 0);
    EXPECT_EQ(client.sent.size(), 1u);

    reply(1, 10, cbtest::RoomList(1));
    reply(2, 10, cbtest::CoachList(2));
    EXPECT_EQ(room.log, (Log{"waiting 5 10", "waiting 5 10", "rooms 1 first 10", "coaches"}));
    EXPECT_EQ(CbGameManage::instance()->m_CoachList.size(), 2u);
    EXPECT_EQ(queued(), 0);
}

TEST_F(LegacyQueue, AReplyThatMatchesNothingChangesNothing) {
    inRoom();
    ask(kSlotRoomList);
    ask(kSlotWealth);
    room.log.clear();
    // A stale session, and session 0 as the queued slot holds it.
    for (int session : {9, 0}) {
        eng::LogCapture quiet;
        reply(session, 10, cbtest::RoomList(1));
        reply(session, kRefused);
    }
    EXPECT_EQ(room.log, Log{});
    EXPECT_EQ(queued(), 2);
    EXPECT_EQ(pending->sessionOf(kSlotRoomList), 1);
    EXPECT_EQ(client.sent.size(), 1u);
}

TEST_F(LegacyQueue, TheConnectedEventEmptiesQueueAndMap) {
    ask(kSlotRoomList);
    ask(kSlotWealth);
    // The hall connecting (no legacy scene yet): the hall hears of it, and of a failure alike.
    sessiontest::Recorder heard({CGameNotify::kEnterGame});
    event(MC_EVENT_CONNECTED);
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(pending->size(), 0);
    EXPECT_EQ(host.replaced, 0);
    ASSERT_EQ(heard.count(CGameNotify::kEnterGame), 1);
    EXPECT_TRUE(heard.info(CGameNotify::kEnterGame)->success);
    auto* type = dynamic_cast<eng::Integer*>(heard.info(CGameNotify::kEnterGame)->getData());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->getValue(), 2);
    event(MC_EVENT_FAILED);
    ASSERT_EQ(heard.count(CGameNotify::kEnterGame), 2);
    EXPECT_FALSE(heard.info(CGameNotify::kEnterGame)->success);

    // With a legacy scene up the room takes its place again.
    inRoom();
    ask(kSlotRoomList);
    event(MC_EVENT_CONNECTED);
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(host.replaced, 1);
    // The next request goes out at once.
    ask(kSlotWealth);
    EXPECT_EQ(client.sent.back().id, 500100);
}

TEST_F(LegacyQueue, TheThirdLostLinkReportsTheSecondFailureMode) {
    atTable();
    for (int id : {int(MC_EVENT_FAILED), int(MC_EVENT_CLOSED), 1, int(MC_EVENT_FAILED)}) event(id);
    EXPECT_EQ(table.log,
              (Log{"reconnect failed 1", "reconnect failed 1", "reconnect failed 2", "reconnect failed 2"}));
    EXPECT_EQ(table.hides, 4);
    EXPECT_EQ(CbGameNotify::LostLinkCount(), 4);
    // Lost while no scene is current: the room is put up.
    notify->ClearGameScene();
    event(MC_EVENT_FAILED);
    EXPECT_EQ(host.replaced, 1);
}

TEST_F(LegacyQueue, ThePulseIsSentAtOnceAndNotAwaited) {
    ask(kSlotRoomList);
    request->SendPulse();
    ASSERT_EQ(client.sent.size(), 2u);
    EXPECT_EQ(client.sent[1].id, table::kMsgPulse);
    EXPECT_FALSE(client.sent[1].awaited);
    EXPECT_TRUE(client.sent[1].body.empty());
    EXPECT_EQ(queued(), 1);
}

TEST_F(LegacyQueue, TheWaitingOverlayFollowsTheNetworkKind) {
    inRoom();
    ask(kSlotRoomList);
    Global::instance()->NetworkState = 1;
    ask(kSlotWealth);
    EXPECT_EQ(room.log, (Log{"waiting 5 10", "waiting 2 5"}));
}

int word(const std::vector<char>& body, int at) {
    int value = 0;
    std::memcpy(&value, body.data() + at, 4);
    return value;
}

TEST_F(LegacyQueue, TheStacksOwnRequestsCarryTheirBodies) {
    CbGameManage::instance()->setRoomID(12);
    request->GetWealth();
    reply(1, kRefused);
    request->GetRewardTable();
    const int note[] = {2};
    request->SendMsgToServer(0, kOwnUser, table::kNoteComputerOn, sizeof note, note);
    ASSERT_EQ(client.sent.size(), 3u);
    EXPECT_EQ(client.sent[0].id, 500100);
    EXPECT_EQ(client.sent[0].body.size(), 20u);
    EXPECT_EQ(word(client.sent[0].body, 0), kOwnUser);
    EXPECT_EQ(client.sent[1].id, 600085);
    EXPECT_EQ(client.sent[1].body.size(), 20u);
    EXPECT_EQ(word(client.sent[1].body, 0), 12);
    EXPECT_EQ(client.sent[2].id, table::kMsgClientNote);
    EXPECT_FALSE(client.sent[2].awaited);
    ASSERT_EQ(client.sent[2].body.size(), 16u);
    EXPECT_EQ(word(client.sent[2].body, 0), kOwnUser);
    EXPECT_EQ(word(client.sent[2].body, 4), table::kNoteComputerOn);
    EXPECT_EQ(word(client.sent[2].body, 8), 4);
    EXPECT_EQ(word(client.sent[2].body, 12), 2);
}

TEST_F(LegacyQueue, WithoutAClientNothingIsSentOrQueued) {
    request->Init(nullptr);
    eng::LogCapture quiet;
    ask(kSlotRoomList);
    request->SendPulse();
    request->Reconnection();
    request->Disconnect();
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(pending->size(), 0);
    EXPECT_TRUE(client.sent.empty());
    request->Init(&client);
    request->Reconnection();
    EXPECT_EQ(client.reconnections, std::vector<int>{3});
}

}  // namespace
