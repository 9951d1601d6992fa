// Tests of the League notification handler: the reply table by wait id and result, the pushes by id, and
// which scene each reaches.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "tests/modes_ls/LeagueBodies.h"
#include "tests/modes_ls/LeagueFakes.h"
#include "tests/modes_ls/LeagueSeeds.h"
#include "tests/table/NotifyKit.h"

namespace {

using namespace GameLS;
using namespace lstest;
using tabletest::Log;

constexpr int kRefused = 700001;  // a failure with no meaning of its own

// A system note naming a chair.
Bytes note(int subId, int chair) {
    Bytes b;
    for (int word : {0, subId, 4, chair}) appendWord(b, word);
    return b;
}

class LeagueNotify : public tabletest::NotifyFixture<CGameNotifyEx, FakeLeagueRoom, FakeLeagueTable> {};

TEST_F(LeagueNotify, IsTheLeaguesHandler) {
    EXPECT_EQ(notify->GetGameType(), GAME_TYPE_LS);
    EXPECT_EQ(notify->GetSceneKind(), CGameNotify::kSceneTable);
}

TEST_F(LeagueNotify, RepliesByWaitIdAndResult) {
    const tabletest::ReplyCase cases[] = {
        // The room's requests.
        {2001, 10, CoachList(2), {}, {"coaches 2"}},
        {2001, kRefused, {}, {"failed 2001 700001"}, {}},
        {3000, 10, LeagueInfo(1, 5), {}, {"matches 5"}},
        {3000, 10, LeagueInfo(0, 0), {}, {"season over"}},
        {3000, kRefused, {}, {"failed 3000 700001"}, {}},
        {3001, 10, RewardTable(), {}, {"rewards 4"}},
        {3001, kRefused, {}, {"failed 3001 700001"}, {}},
        {3002, 10, EnterMatch(), {}, {"entered match 3"}},
        {3002, 500540, {}, {"failed 3002 500540"}, {}},
        // Leaving the match goes to the table while one is open.
        {5001, 10, {}, {"left match"}, {}},
        {5001, kRefused, {}, {"failed 5001 700001"}, {}},
        // The start's own results; anything else, a success too, is a failure.
        {5000, 210200, {}, {"entered game"}, {}},
        {5000, 210210, Restore(), {"restore 1 2 30"}, {}},
        {5000, 210210, Shorter(Restore()), {"failed 5000 210210"}, {}},
        {5000, 500555, {}, {"stamina low"}, {}},
        {5000, 10, {}, {"failed 5000 10"}, {}},
        {5000, 500540, {}, {"failed 5000 500540"}, {}},
        {4006, 10, PotionBought(), {"potion 90"}, {}},
        {4006, kRefused, {}, {"failed 4006 700001"}, {}},
        {5002, 10, UserRanks(3), {"users 3"}, {}},
        {5002, 10, {}, {"users 0"}, {}},  // an empty list is a list
        {5002, kRefused, {}, {"failed 5002 700001"}, {}},
        {5003, 10, ClubRanks(2), {"clubs 3 own 3"}, {}},
        {5003, kRefused, {}, {"failed 5003 700001"}, {}},
        {5004, 10, GoodsList(), {"goods 2"}, {}},
        {5004, kRefused, {}, {"failed 5004 700001"}, {}},
        {5005, 10, UserGoods(), {"owned 1"}, {}},
        {5005, kRefused, {}, {"failed 5005 700001"}, {}},
        {5006, 10, Wealth(), {"card bought 90"}, {}},
        {5006, kRefused, {}, {"failed 5006 700001"}, {}},
        {5007, 10, Bytes(7), {"card used"}, {}},  // its body is not read
        {5007, kRefused, {}, {"failed 5007 700001"}, {}},
        // Damaged bodies of successes reach no scene.
        {2001, 10, Longer(CoachList(2)), {}, {}},
        {3000, 10, Shorter(LeagueInfo(1, 5)), {}, {}},
        {3002, 10, Bytes(12), {}, {}},
        {4006, 10, Bytes(2), {}, {}},
        {5004, 10, WithWord(GoodsList(), 8, 900), {}, {}},
        // The base's ids.
        {2000, 10, Login(false), {}, {"login 156"}},
        {1, 10, {}, {"logout"}, {}},
        {4003, kRefused, {}, {"failed 4003 700001"}, {}},
        {4001, 10, {}, {}, {}},
    };
    expectReplies(cases);
}

TEST_F(LeagueNotify, InTheRoomTheRoomAnswers) {
    inRoom();
    eng::LogCapture quiet;
    reply(5001, 10);
    reply(3001, kRefused);
    // The table's replies find no table.
    reply(5000, 210200);
    reply(5002, 10, UserRanks(2));
    EXPECT_EQ(room.log, (Log{"left match", "failed 3001 700001"}));
    EXPECT_TRUE(table.log.empty());
}

TEST_F(LeagueNotify, PushesById) {
    const tabletest::PushCase cases[] = {
        {211028, StartBody(), {"start 2 4242 32"}, {}},
        {211028, Longer(StartBody()), {}, {}},
        {211080, Result(), {"win 4"}, {}},
        {211080, Shorter(Result()), {}, {}},
        {800090, RankReward(), {"reward 2"}, {}},  // the table's only, with a table open
        {800095, LiveRank(), {"live rank 2"}, {}},
        {800095, Shorter(LiveRank()), {}, {}},
        // The table's shared pushes stay with the base.
        {229500, note(table::kNoteComputerOn, 1), {"computer 1 1"}, {}},
        {299999, Bytes(16), {}, {}},
    };
    expectPushes(cases);
}

// With only the room: a start is read and dropped, the match-end reward reaches the room.
TEST_F(LeagueNotify, WithOnlyTheRoom) {
    inRoom();
    eng::LogCapture log;
    push(211028, StartBody());
    push(211080, Result());
    push(800095, LiveRank());
    push(800090, RankReward());
    EXPECT_EQ(room.log, (Log{"reward 2"}));
    EXPECT_TRUE(table.log.empty());
    EXPECT_TRUE(log.lines().empty());  // dropped for want of a table, not refused
}

// The League server's own bodies, once it writes them: none is refused or dropped by the reader its id and
// result choose (the room login's tail by the League's own reader).
TEST_F(LeagueNotify, TheServersSeedsAreAccepted) {
    if (!PeerPresent()) GTEST_SKIP() << "no League server in this tree";
    ASSERT_FALSE(PeerSeeds().empty()) << "the League server wrote no seeds";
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
