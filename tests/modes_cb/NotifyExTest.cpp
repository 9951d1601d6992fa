// Tests of the Versus notification handler: the reply table by wait id and result, the pushes by id, and
// which scene each reaches.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/session/Global.h"
#include "tests/modes_cb/VersusBodies.h"
#include "tests/modes_cb/VersusFakes.h"
#include "tests/modes_cb/VersusSeeds.h"
#include "tests/table/NotifyKit.h"

namespace {

using namespace GameCB;
using namespace cbtest;
using tabletest::Log;

constexpr int kRefused = 700001;  // a failure with no meaning of its own

// A system note naming a chair.
Bytes note(int subId, int chair) {
    Bytes b;
    for (int word : {0, subId, 4, chair}) appendWord(b, word);
    return b;
}

class VersusNotify : public tabletest::NotifyFixture<CGameNotifyEx, FakeVersusRoom, FakeVersusTable> {};

TEST_F(VersusNotify, IsTheVersusHandler) {
    EXPECT_EQ(notify->GetGameType(), GAME_TYPE_CB);
    EXPECT_EQ(notify->GetSceneKind(), CGameNotify::kSceneTable);
}

TEST_F(VersusNotify, RepliesByWaitIdAndResult) {
    const tabletest::ReplyCase cases[] = {
        // Relief and the reward table are the table's while one is open.
        {3, 10, Relief(2, 300), {"relief 2 300"}, {}},
        {3, kRefused, {}, {"failed 3 700001"}, {}},
        {1000, 10, RewardTable(2), {"rewards 2 4"}, {}},
        {1000, kRefused, {}, {"failed 1000 700001"}, {}},
        // The room's requests.
        {2001, 10, CoachList(2), {}, {"coaches 2"}},
        {2001, kRefused, {}, {"failed 2001 700001"}, {}},
        {3000, 10, RoomList(3), {}, {"rooms 3"}},
        {3000, kRefused, {}, {"failed 3000 700001"}, {}},
        {3001, 10, EnterRoom(), {}, {"entered room 12"}},
        {3001, 500540, {}, {"failed 3001 500540"}, {}},
        // The start's own results; anything else, a success too, is a failure, the shared back-to-room
        // codes among them (the table's failure handling knows them).
        {5000, 210200, {}, {"entered game"}, {}},
        {5000, 210210, Restore(), {"restore 1 2 30"}, {}},
        {5000, 210210, Shorter(Restore()), {"failed 5000 210210"}, {}},
        {5000, 500555, {}, {"stamina low"}, {}},
        {5000, 10, {}, {"failed 5000 10"}, {}},
        {5000, 500520, {}, {"failed 5000 500520"}, {}},
        {4006, 10, PotionBought(), {"potion 900"}, {}},
        {4006, kRefused, {}, {"failed 4006 700001"}, {}},
        {5001, 10, {}, {"left room"}, {}},
        {5001, 500525, {}, {"failed 5001 500525"}, {}},
        {5002, 10, Ranking(3), {"ranks 3 own -1"}, {}},
        {5002, 10, {}, {"ranks 0"}, {}},  // an empty list is a list
        {5002, kRefused, {}, {"failed 5002 700001"}, {}},
        // The refresh reaches both, the room first; its failure nobody.
        {5003, 10, RoomList(2), {"room info"}, {"rooms again 2"}},
        {5003, kRefused, {}, {}, {}},
        // Damaged bodies of successes reach no scene.
        {3, 10, Shorter(Relief()), {}, {}},
        {2001, 10, Longer(CoachList(2)), {}, {}},
        {3000, 10, Shorter(RoomList(2)), {}, {}},
        {5003, 10, Longer(RoomList(2)), {}, {}},
        {3001, 10, Bytes(12), {}, {}},
        {4006, 10, Bytes(2), {}, {}},
        // The base's ids.
        {2000, 10, Login(false), {}, {"login 168"}},
        {1, 10, {}, {"logout"}, {}},
        {2, 10, Bytes(44), {"wealth 0"}, {}},
        {4003, kRefused, {}, {"failed 4003 700001"}, {}},
        {4001, 10, {}, {}, {}},
    };
    expectReplies(cases);
}

TEST_F(VersusNotify, InTheRoomTheRoomAnswers) {
    inRoom();
    eng::LogCapture quiet;
    reply(3, 10, Relief(1, 200));
    reply(1000, 10, RewardTable(4));
    reply(5003, 10, RoomList(1));
    reply(3000, kRefused);
    // The table's replies find no table.
    reply(5000, 210200);
    reply(5001, 10);
    reply(5002, 10, Ranking(2));
    EXPECT_EQ(room.log, (Log{"relief 1 200", "rewards 4 4", "rooms again 1", "failed 3000 700001"}));
    EXPECT_TRUE(table.log.empty());
}

TEST_F(VersusNotify, PushesById) {
    const tabletest::PushCase cases[] = {
        {211028, StartBody(), {"start 2 4343 32"}, {}},
        {211028, Longer(StartBody()), {}, {}},
        {211080, Result(), {"win 2"}, {}},
        {211080, Shorter(Result()), {}, {}},
        {500565, Award(16, 3), {"too few 3"}, {}},
        {500565, Shorter(Award()), {}, {}},
        {600025, RoomClose(500540), {"room closed 500540"}, {}},  // the table's only, with a table open
        {600025, RoomClose(500550), {"room closed 500550"}, {}},
        {600025, RoomClose(7), {"room closed 7"}, {}},
        {600025, Longer(RoomClose()), {}, {}},
        {600075, Award(1, 4), {"award 1"}, {}},
        {211200, Bytes(33), {}, {}},
        // The table's shared pushes stay with the base.
        {229500, note(table::kNoteComputerOn, 1), {"computer 1 1"}, {}},
        {299999, Bytes(16), {}, {}},
    };
    expectPushes(cases);
}

// With only the room: the table's pushes are read and dropped, the room close reaches the room, and an
// award's experience joins the session's all the same.
TEST_F(VersusNotify, WithOnlyTheRoom) {
    inRoom();
    Global* g = Global::instance();
    g->UserInfo->LevelID = 1;
    g->UserInfo->Exp = 5;
    eng::LogCapture log;
    push(211028, StartBody());
    push(211080, Result());
    push(500565, Award());
    push(600075, Award(16, 2));  // 25 experience
    push(600025, RoomClose(500550));
    EXPECT_EQ(room.log, (Log{"room closed"}));
    EXPECT_TRUE(table.log.empty());
    EXPECT_EQ(g->UserInfo->Exp, 30);
    EXPECT_TRUE(log.lines().empty());  // dropped for want of a table, not refused

    // At the table too, and a refused award adds nothing.
    atTable();
    push(600075, Award(8, 5));
    push(600075, Shorter(Award(8, 5)));
    EXPECT_EQ(g->UserInfo->Exp, 55);
    EXPECT_EQ(table.log, (Log{"award 8"}));
    g->UserInfo->Exp = 0;
    g->UserInfo->LevelID = 0;
}

// The Versus server's own bodies, once it writes them: none is refused or dropped by the reader its id and
// result choose (the room login by the Versus' own reader, which the room runs after the base's).
TEST_F(VersusNotify, TheServersSeedsAreAccepted) {
    if (!PeerPresent()) GTEST_SKIP() << "no Versus server in this tree";
    ASSERT_FALSE(PeerSeeds().empty()) << "the Versus server wrote no seeds";
    for (const auto& [name, seed] : PeerSeeds()) {
        atTable();
        eng::LogCapture log;
        Bytes body = seed.body;
        void* bytes = body.empty() ? nullptr : body.data();
        const int len = static_cast<int>(body.size());
        if (seed.result == 0) {
            notify->OnNotifyReceived(seed.id, bytes, len, true);
        } else if (seed.id == table::kWaitLogin && seed.result == table::kResultOk) {
            LoginReply login;
            EXPECT_TRUE(ReadLogin(bytes, len, login)) << name;
        } else {
            notify->OnNotifyResponse(seed.id, seed.result, bytes, len);
        }
        EXPECT_TRUE(log.lines().empty()) << name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

}  // namespace
