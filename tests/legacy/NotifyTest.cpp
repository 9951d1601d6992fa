// Tests of the legacy handler's tables: pushes by id and replies by slot, each to the scenes and layers that
// are registered, with what the session record keeps of them.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "game/config/GameConfig.h"
#include "game/session/WebService.h"
#include "game/table/GameRecords.h"
#include "tests/legacy/LegacyBodies.h"
#include "tests/legacy/LegacyKit.h"
#include "tests/session/SessionTestKit.h"
#include "tests/table/PeerSeeds.h"

namespace {

using namespace legacytest;
using namespace legacy;

// A push and what the table and the rest scene heard of it.
struct PushCase {
    int id;
    Bytes body;
    Log table, rest;
};

// A reply on a slot and what the room, the table, the rest scene and the layers heard of it.
struct SlotCase {
    int slot;
    int result;
    Bytes body;
    Log room, table, rest, top, supply;
};

// Rooms whose first one is closed (its open flags 0): the older room lists closed rooms too.
Bytes FirstRoomClosed(Bytes rooms) {
    for (int i = 12; i < 16; ++i) rooms[static_cast<std::size_t>(i)] = 0;
    return rooms;
}

class LegacyNotify : public LegacyFixture {
protected:
    // Every scene and layer registered, the table current.
    void everywhere() {
        inRoom();
        resting();
        atTable();
        withLayers();
    }
    template <std::size_t N>
    void expectPushes(const PushCase (&cases)[N]) {
        eng::LogCapture quiet;
        for (const PushCase& c : cases) {
            clearLogs();
            push(c.id, c.body);
            EXPECT_EQ(table.log, c.table) << c.id << " of " << c.body.size();
            EXPECT_EQ(rest.log, c.rest) << c.id << " of " << c.body.size();
            EXPECT_EQ(room.log, Log{}) << c.id;
        }
    }
    // Each reply answers a request sent on its slot.
    template <std::size_t N>
    void expectReplies(const SlotCase (&cases)[N]) {
        eng::LogCapture quiet;
        for (const SlotCase& c : cases) {
            const int session = ask(c.slot);
            ASSERT_GT(session, 0) << c.slot;
            clearLogs();
            reply(session, c.result, c.body);
            EXPECT_EQ(room.log, c.room) << c.slot << " " << c.result;
            EXPECT_EQ(table.log, c.table) << c.slot << " " << c.result;
            EXPECT_EQ(rest.log, c.rest) << c.slot << " " << c.result;
            EXPECT_EQ(top.log, c.top) << c.slot << " " << c.result;
            EXPECT_EQ(supply.log, c.supply) << c.slot << " " << c.result;
            EXPECT_FALSE(pending->existsKey(c.slot)) << c.slot;
            client.sent.clear();
            CbGameManage::instance()->m_RequestQueue.clear();
            pending->clear();
        }
    }
};

TEST_F(LegacyNotify, PushesByIdReachTheTableAndTheRestScene) {
    everywhere();
    const PushCase cases[] = {
        {211028, Start(), {"start table 7 turn 2"}, {}},
        {211028, Start(2), {}, {}},
        {211028, Shorter(Start()), {}, {}},
        {211080, HandResult(), {"hand over 0 3 5"}, {}},
        {211080, cbtest::Result(), {}, {}},  // the Versus 740 bytes: no card counts
        {211080, HandResult(0, 21), {}, {}},
        {211240, Offline(1), {"offline 1 1"}, {}},
        {211240, Offline(3), {}, {}},
        {221165, Bid(2, 1), {"bid next 1"}, {}},
        {221165, Bid(4, 1), {}, {}},
        {221168, BidEnd(0), {"bid end banker 0"}, {}},
        {221170, Play({3, 4}), {"play 2 cards local 0"}, {}},
        {221170, Play({3}, 2, 5), {}, {}},  // declares more cards than it holds
        {222020, Rob(0), {"rob next 0"}, {}},
        {222030, RobEnd(1), {"rob end banker 1"}, {}},
        {222030, RobEnd(3), {}, {}},
        {223100, Pass(0), {"pass next 0"}, {}},
        {229500, Note(table::kNoteComputerOn, 2), {"auto 2 1"}, {}},
        {229500, Note(table::kNoteComputerOff, 2), {"auto 2 0"}, {}},
        {229500, Note(table::kNoteBackOnline, 1), {"offline 1 0"}, {}},
        {229500, Note(table::kNoteRestored, 1), {}, {}},
        {229500, Note(table::kNoteComputerOn, 3), {}, {}},
        {229500, Shorter(Note(table::kNoteComputerOn, 2)), {}, {}},
        // A record of no seat is left out; the others keep their order.
        {500175,
         Talents({TalentRecord(5, 1, 2), TalentRecord(6, 4, 1), TalentRecord(7, 0, 0)}),
         {"talent 5 chair 1 effects 2", "talent 7 chair 0 effects 0"},
         {}},
        {500175, Bytes(12, 0), {}, {}},
        {500565, cbtest::Award(0, 4), {"too few 4"}, {"too few 4"}},
        {500565, Bytes(36, 0), {}, {}},
        {600025, Word(600001), {"leave room"}, {"leave room"}},
        {600025, Bytes(8, 0), {}, {}},
        // The wealth it asks for shows the current scene's overlay.
        {600075, cbtest::Award(), {"award exp 25", "waiting 5 10"}, {"award exp 25"}},
        {123456, Bytes(8, 0), {}, {}},
    };
    expectPushes(cases);
}

TEST_F(LegacyNotify, AShortPlayPushLeavesTheMissingCardPlacesEmpty) {
    atTable();
    push(table::kPushThrow, Play({7, 8, 9}));
    ASSERT_EQ(table.log, Log{"play 3 cards local 0"});
    EXPECT_EQ(table.lastPlay.Unite.cards[2], 9);
    for (int i = 3; i < 20; ++i) EXPECT_EQ(table.lastPlay.Unite.cards[i], -1) << i;
}

TEST_F(LegacyNotify, PushesWithoutTheirScenesReachNobody) {
    // Only the room is up: the table's and the rest scene's pushes are read and dropped (the award's wealth
    // request aside, which nothing is waiting for here).
    inRoom();
    CbGameRequest::instance()->Init(nullptr);
    const PushCase cases[] = {
        {211028, Start(), {}, {}},
        {211080, HandResult(), {}, {}},
        {221170, Play({3}), {}, {}},
        {229500, Note(table::kNoteComputerOn, 2), {}, {}},
        {500175, Talents({TalentRecord(5, 1, 2)}), {}, {}},
        {500565, cbtest::Award(0, 4), {}, {}},
        {600025, Word(600001), {}, {}},
        {600075, cbtest::Award(), {}, {}},
    };
    expectPushes(cases);
    // Nothing registered at all.
    notify->ClearAll();
    expectPushes(cases);
}

TEST_F(LegacyNotify, TheRoomClosePushByItsReason) {
    everywhere();
    push(600025, Word(CbGameNotify::kReasonRoomClosed));
    EXPECT_EQ(table.log, Log{"room closed"});
    EXPECT_EQ(result.log, Log{"room closed"});
    EXPECT_EQ(rest.log, Log{});
    clearLogs();
    // The heartbeat kick: a plain text to the player, the reason to the log.
    eng::LogCapture lines;
    push(600025, Word(CbGameNotify::kReasonHeartbeat));
    EXPECT_EQ(table.log, Log{"information 用户心跳超时，被踢出"});
    EXPECT_TRUE(lines.contains("500010"));
    EXPECT_EQ(result.log, Log{});
}

TEST_F(LegacyNotify, TheAwardJoinsTheExperienceAndAsksForTheWealth) {
    atTable();
    Global::instance()->UserInfo->LevelID = 1;
    Global::instance()->UserInfo->Exp = 10;
    push(600075, cbtest::Award());
    EXPECT_EQ(Global::instance()->UserInfo->Exp, 35);
    EXPECT_EQ(client.ids(), std::vector<int>{table::kMsgWealth});
    // No experience: nothing joins; the wealth still awaited is not asked for twice.
    push(600075, tabletest::WithWord(cbtest::Award(), 36, -5));
    EXPECT_EQ(Global::instance()->UserInfo->Exp, 35);
    EXPECT_EQ(queued(), 1);
}

TEST_F(LegacyNotify, SuccessesBySlot) {
    everywhere();
    CbGameManage::instance()->setRoomID(11);
    const SlotCase cases[] = {
        {kSlotRoomList, 10, cbtest::RoomList(3), {"rooms 3 first 10"}, {}, {}, {}, {}},
        {kSlotRoomList, 10, Shorter(cbtest::RoomList(2)), {}, {}, {}, {}, {}},
        {kSlotRoomList, 10, FirstRoomClosed(cbtest::RoomList(3)), {"rooms 3 first 10"}, {}, {}, {}, {}},
        {kSlotRoomRefresh, 10, cbtest::RoomList(3), {}, {"award in 1800"}, {"award in 1800"}, {}, {}},
        {kSlotRoomRefresh, 10, cbtest::RoomList(1), {}, {}, {}, {}, {}},  // the current room not in it
        {kSlotRankScore, 10, RankScore(1234), {}, {"rank score"}, {}, {}, {}},
        {kSlotRankScore, 10, RankScore(1234, 15), {}, {}, {}, {}, {}},
        {kSlotBuyPotion,
         10,
         cbtest::PotionBought(),
         {},
         {"waiting 5 10", "stamina"},
         {"stamina"},
         {},
         {"stamina"}},
        {kSlotLogin, 10, cbtest::Login(true), {"login 4343 coach 9"}, {"login 4343"}, {}, {}, {}},
        {kSlotLogin, 10, Longer(cbtest::Login(false)), {}, {}, {}, {}, {}},
        {kSlotCoachList, 10, CoachGroups({2, 1}), {"coaches"}, {}, {}, {}, {}},
        {kSlotCoachList, 10, Bytes{}, {}, {}, {}, {}, {}},
        {kSlotEnterRoom, 10, cbtest::EnterRoom(), {"entered room 12"}, {}, {}, {}, {}},
        {kSlotLeaveRoom, 10, {}, {}, {"left room", "waiting 5 10"}, {"left room"}, {}, {}},
        {kSlotLogout, 10, {}, {"logged out"}, {}, {}, {}, {}},
        {kSlotRoomTalents, 10, Word(4), {"talents 4"}, {}, {}, {}, {}},
        {kSlotRoomTalents, 10, Word(-1), {}, {}, {}, {}, {}},
        {kSlotWealth, 10, Wealth(5000), {"wealth"}, {}, {}, {}, {"wealth"}},
        {kSlotWealth, 10, Shorter(Wealth(5000)), {}, {}, {}, {}, {}},
        {kSlotHelpGold, 10, cbtest::Relief(2, 300), {}, {"relief rule 1000 300 3"}, {}, {}, {}},
        {kSlotRewardTable, 10, RewardGroups(), {"reward table"}, {"reward table"}, {}, {}, {}},
        {kSlotRewardTable, 10, Shorter(RewardGroups()), {}, {}, {}, {}, {}},
        {kSlotRanking, 10, cbtest::Ranking(3), {}, {}, {}, {"ranking 3"}, {}},
        {kSlotRanking, 10, Longer(cbtest::Ranking(3)), {}, {}, {}, {}, {}},
        // The start's own results, by their words.
        {kSlotEnterGame, 210200, {}, {}, {"waiting for the start"}, {}, {}, {}},
        {kSlotLogin, 210210, Restore(), {}, {"restore table 8 turn 1"}, {}, {}, {}},
        {kSlotLogin, 210210, Shorter(Restore()), {}, {}, {}, {}, {}},
    };
    CbGameManage::instance()->m_HelpInfo = {1000, 300, 3};
    expectReplies(cases);
}

TEST_F(LegacyNotify, TheSlotsTableLogoutHasNoSenderButItsReplyIsHandled) {
    // Slot 14 goes out through a request of the caller's id (nothing in the stack sends it).
    everywhere();
    const int session = ask(kSlotTableLogout, table::kMsgLogout);
    clearLogs();
    reply(session, 10);
    EXPECT_EQ(table.log, Log{"logged out"});
}

TEST_F(LegacyNotify, FailuresBySlot) {
    everywhere();
    const SlotCase cases[] = {
        {kSlotRoomList, kRefused, {}, {"rooms refused"}, {}, {}, {}, {}},
        {kSlotRoomRefresh, kRefused, {}, {}, {}, {}, {}, {}},
        {kSlotBuyPotion, kRefused, {}, {}, {}, {}, {}, {"potion refused"}},
        {kSlotLogin, kRefused, {}, {"login refused"}, {}, {}, {}, {}},
        {kSlotEnterRoom, kRefused, {}, {"enter room refused"}, {}, {}, {}, {}},
        {kSlotLeaveRoom, kRefused, {}, {}, {"leave refused 700001"}, {}, {}, {}},
        {kSlotEnterGame, kRefused, {}, {}, {"enter game refused 700001"}, {}, {}, {}},
        // The room's refusal, then the way back from the current scene.
        {kSlotLogout, kRefused, {}, {"logout refused"}, {"to the hall"}, {}, {}, {}},
        {kSlotRoomTalents, kRefused, {}, {"talents refused"}, {}, {}, {}, {}},
        {kSlotWealth, kRefused, {}, {}, {}, {}, {}, {}},
        {kSlotRanking, kRefused, {}, {}, {}, {}, {}, {}},
        // A busy server on any slot: the current scene's overlay for two seconds.
        {kSlotRoomList, 500595, {}, {}, {"waiting 0.1 2"}, {}, {}, {}},
        {kSlotPlay, 500595, {}, {}, {"waiting 0.1 2"}, {}, {}, {}},
        {kSlotRanking, 500595, {}, {}, {"waiting 0.1 2"}, {}, {}, {}},
    };
    expectReplies(cases);
    const int session = ask(kSlotTableLogout, table::kMsgLogout);
    clearLogs();
    reply(session, kRefused);
    EXPECT_EQ(table.log, Log{"to the hall"});
}

TEST_F(LegacyNotify, RepliesWithoutTheirScenesReachNobody) {
    const SlotCase cases[] = {
        {kSlotRoomList, 10, cbtest::RoomList(3), {}, {}, {}, {}, {}},
        {kSlotLogin, 10, cbtest::Login(true), {}, {}, {}, {}, {}},
        {kSlotRanking, 10, cbtest::Ranking(3), {}, {}, {}, {}, {}},
        {kSlotHelpGold, 10, cbtest::Relief(2, 300), {}, {}, {}, {}, {}},
        {kSlotLogout, kRefused, {}, {}, {}, {}, {}, {}},
        {kSlotRoomList, 500595, {}, {}, {}, {}, {}, {}},
    };
    expectReplies(cases);
}

TEST_F(LegacyNotify, WhatTheSessionKeepsOfTheReplies) {
    atTable();
    CbGameManage* s = CbGameManage::instance();
    eng::LogCapture quiet;
    reply(ask(kSlotRankScore), 10, RankScore(1234));
    EXPECT_EQ(s->m_MyPlayer.RankScore, 1234);
    reply(ask(kSlotBuyPotion), 10, cbtest::PotionBought());
    EXPECT_EQ(s->m_MyPlayer.HP, 900);
    reply(client.sent.back().session, kRefused);  // the wealth it asked for

    // The coach list: the last group's capacities, every group's coaches; the current coach follows its id.
    s->m_CoachList = {tagCOACH_INFO{}};
    s->m_CoachList[0].CoachID = 21;
    s->m_pCurCoach = &s->m_CoachList[0];
    reply(ask(kSlotCoachList), 10, CoachGroups({2, 1}));
    EXPECT_TRUE(s->m_bCoachListLoaded);
    EXPECT_EQ(s->getCapacity(), 4);
    EXPECT_EQ(s->getMaxCapacity(), 9);
    ASSERT_EQ(s->m_CoachList.size(), 3u);
    EXPECT_EQ(s->m_CoachList[2].CoachID, 22);
    EXPECT_EQ(s->m_pCurCoach, &s->m_CoachList[1]);

    reply(ask(kSlotWealth), 10, Wealth(5000));
    EXPECT_EQ(s->m_Wealth.Gold, 5000);
    EXPECT_EQ(Global::instance()->UserInfo->Gold, 5000);
    EXPECT_EQ(Global::instance()->UserInfo->Diamond, 7);

    // Relief: the count of today and the gold, the session's too.
    reply(ask(kSlotHelpGold), 10, cbtest::Relief(2, 300));
    EXPECT_EQ(s->m_MyPlayer.HelpCount, 2);
    EXPECT_EQ(s->m_Wealth.Gold, 5300);
    EXPECT_EQ(Global::instance()->UserInfo->Gold, 5300);
    // A grant past the int's range stops at its end.
    reply(ask(kSlotHelpGold), 10, cbtest::Relief(3, 2147483000));
    EXPECT_EQ(s->m_Wealth.Gold, 2147483647);
    EXPECT_EQ(Global::instance()->UserInfo->Gold, 2147483647);

    reply(ask(kSlotRewardTable), 10, RewardGroups());
    ASSERT_EQ(s->m_RewardTables.size(), 3u);
    EXPECT_EQ(s->getRank().rows.size(), 2u);
    EXPECT_EQ(s->getMinBoutAward(), 12);
}

TEST_F(LegacyNotify, EachSceneRegistersAsTheCurrentOneAndSetsTheStatus) {
    inRoom();
    EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), 1);
    EXPECT_EQ(notify->GetCurScene(), static_cast<ICbScene*>(&room));
    atTable();
    EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), 2);
    // The room leaving after the table came keeps the table current.
    notify->ClearRoomScene();
    EXPECT_EQ(notify->GetCurScene(), static_cast<ICbScene*>(&table));
    EXPECT_EQ(notify->GetRoomScene(), nullptr);
    resting();
    EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), 3);
    notify->ClearRestScene();
    EXPECT_EQ(notify->GetCurScene(), nullptr);
    EXPECT_EQ(notify->GetGameScene(), static_cast<ICbTableScene*>(&table));
    // The status stays until the session record starts again.
    EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), 3);
    CbGameManage::instance()->InitSceneStatus();
    EXPECT_EQ(CbGameManage::instance()->getSceneStatus(), 0);
}

TEST_F(LegacyNotify, EveryMessageHidesTheWaitingOverlay) {
    atTable();
    eng::LogCapture quiet;
    push(table::kPushPass, Pass(0));
    reply(42, kRefused);
    EXPECT_EQ(table.hides, 2);
}

TEST_F(LegacyNotify, TheLogReportIsInGbkAndPercentEncoded) {
    cfg::GameConfig::shared().set("web.service", "http://web.test");
    EXPECT_EQ(web::logReportAddress("Cb_Wait_Throw_User:5 联赛"),
              "http://web.test/Other/WriteLog?msg=Cb_Wait_Throw_User%3A5%20%C1%AA%C8%FC");
}

// A refused bid, rob or play writes its report once; the test web service records what it received.
TEST_F(LegacyNotify, RefusedBidsRobsAndPlaysWriteTheirReportOnce) {
    sessiontest::WebPeer web;
    sessiontest::startSession(web.address());
    Global::instance()->UserInfo->UserID = kOwnUser;
    atTable();
    eng::LogCapture lines;
    for (int slot : {kSlotBid, kSlotRob, kSlotPlay}) reply(ask(slot), kRefused);
    // A granted one writes nothing.
    reply(ask(kSlotPlay), 10);
    std::string asked;
    ASSERT_TRUE(sessiontest::pumpUntil([&] {
        asked = web.requests();
        return asked.find("Throw_User:") != std::string::npos;
    }));
    EXPECT_NE(asked.find("\"logs\": [\"Cb_Wait_Auction_User:4343\", \"Cb_Wait_RobBanker_User:4343\", "
                         "\"Cb_Wait_Throw_User:4343\"]}"),
              std::string::npos)
        << asked;
    EXPECT_NE(asked.find("/Other/WriteLog?msg=Cb_Wait_Auction_User%3A4343"), std::string::npos) << asked;
    EXPECT_TRUE(awaitReports(lines, 3));
}

// The legacy server's own bodies (legacy_peer.py --seeds), written apart from the client: each is read
// whole and reaches a scene or a layer, but for the granted bids, robs and plays (answered by their pushes)
// and the refused ones (answered by the log report).
TEST_F(LegacyNotify, EveryBodyOfTheLegacyServerIsReadAndReachesItsScene) {
    static const std::map<std::string, tabletest::Seed> seeds = tabletest::RunSeeds(
        tabletest::seedSourceDir() + "/tests/peers/legacy_peer.py", "ddz_legacy_seeds_XXXXXX");
    if (seeds.empty()) GTEST_SKIP() << "the legacy server wrote no seeds";
    everywhere();
    eng::LogCapture reports;
    CbGameManage::instance()->setRoomID(tabletest::WordAt(seeds.at("reply_1_10_rooms").body, 0));
    for (const auto& entry : seeds) {
        // This login names coach 1 and carries no coach record, which the room login's layout requires: the
        // reader refuses it, as it should.
        if (entry.first == "reply_5_10_login") continue;
        const tabletest::Seed& seed = entry.second;
        eng::LogCapture lines;
        const int session =
            seed.result == 0 ? 0 : ask(seed.id, seed.id == kSlotTableLogout ? table::kMsgLogout : 0);
        clearLogs();
        if (seed.result == 0)
            push(seed.id, seed.body);
        else
            reply(session, seed.result, seed.body);
        EXPECT_FALSE(lines.contains("refused") || lines.contains("dropped")) << entry.first;
        const bool heard = !room.log.empty() || !table.log.empty() || !rest.log.empty() || !top.log.empty() ||
                           !supply.log.empty() || !result.log.empty();
        const bool silent = seed.result != 0 && seed.id >= kSlotBid && seed.id <= kSlotPlay;
        EXPECT_EQ(heard, !silent) << entry.first;
        request->ClearQueue();
    }
    EXPECT_TRUE(awaitReports(reports, 3));
}

}  // namespace
