// Tests of the Challenge notification handler: the reply table by wait id and result, the pushes by id, and
// the time-out that leaves reply failures with no scene.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "tests/modes_tz/ChallengeFakes.h"
#include "tests/modes_tz/ChallengeSeeds.h"
#include "tests/table/NotifyKit.h"

namespace {

using namespace GameTZ;
using tabletest::Log;
using tztest::Body;
using tztest::Bytes;

constexpr int kRefused = 700001;  // a failure with no meaning of its own

class ChallengeNotify
    : public tabletest::NotifyFixture<CGameNotifyEx, tztest::FakeChallengeRoom, tztest::FakeChallengeTable> {
};

TEST_F(ChallengeNotify, IsTheChallengesHandler) {
    EXPECT_EQ(notify->GetGameType(), GAME_TYPE_TZ);
    EXPECT_EQ(notify->GetSceneKind(), CGameNotify::kSceneTable);
}

TEST_F(ChallengeNotify, RepliesByWaitIdAndResult) {
    const int firstBidder = tztest::WordAt(Body("reply_5000_10_first_bidder"), 0);
    const int startBidder = tztest::WordAt(Body("reply_4000_210200_start"), 12);
    const int chances = tztest::WordAt(Body("reply_3000_10_chances"), 4);
    const int bought = tztest::WordAt(Body("reply_3001_10_chance_bought"), 4);
    const int potion = tztest::WordAt(Body("reply_4006_10_potion"), 8);
    const tabletest::ReplyCase cases[] = {
        // The room's requests.
        {2001, 10, Body("reply_2001_10_coaches"), {}, {"coaches 1"}},
        {2001, kRefused, {}, {"failed 2001 700001"}, {}},
        {3000, 10, Body("reply_3000_10_chances"), {}, {"chances " + std::to_string(chances)}},
        {3000, kRefused, {}, {"failed 3000 700001"}, {}},
        {3001,
         10,
         Body("reply_3001_10_chance_bought"),
         {},
         {"chances " + std::to_string(bought) + " bought"}},
        {3001, 500555, {}, {}, {"need diamonds 20"}},
        {3001, kRefused, {}, {}, {"refresh chances"}},
        {3002, 10, Body("reply_3002_10_skills"), {}, {"skills 5"}},
        {3002, kRefused, {}, {}, {"refresh chances"}},
        {3003, 10, {}, {}, {"skill upgraded"}},
        {3003, kRefused, {}, {"failed 3003 700001"}, {}},
        {3004, 10, {}, {}, {"level unlocked"}},
        {3004, kRefused, {}, {"failed 3004 700001"}, {}},
        // Rankings go to the table while there is one.
        {2002, 10, Body("reply_2002_10_rank_rows"), {"rank 0 4 s"}, {}},
        {2003, 10, Body("reply_2003_10_rank_rows"), {"rank 1 4 s"}, {}},
        {2004, 10, Body("reply_2004_10_rank_rows"), {"rank new 2 4"}, {}},
        {2005, 10, Body("reply_2005_10_rank_rows"), {"rank new 3 4"}, {}},
        {2003, kRefused, {}, {"failed 2003 700001"}, {}},
        {2007, 10, Body("reply_2007_10_bands"), {"bands 0 0 3"}, {}},
        {2008, 10, Body("reply_2008_10_bands"), {"bands 1 0 3"}, {}},
        {2009, 10, Body("reply_2009_10_bands"), {"bands 2 3600 3"}, {}},
        {2010, 10, Body("reply_2010_10_bands"), {"bands 3 86400 3"}, {}},
        {2010, kRefused, {}, {"failed 2010 700001"}, {}},
        // The start and continue answer with their own results; anything else is no hand.
        {4000, 210200, Body("reply_4000_210200_start"), {"start " + std::to_string(startBidder)}, {}},
        {4000, 210210, Body("reply_4000_210210_restore"), {"restore 0"}, {}},
        {4000, 700567, {}, {"potions"}, {}},
        {4000, 10, {}, {"start failed 10"}, {}},
        {4000, kRefused, {}, {"start failed 700001"}, {}},
        {4000, 210200, tztest::Shorter(Body("reply_4000_210200_start")), {"start failed 210200"}, {}},
        {4000, 210210, Body("reply_4000_210200_start"), {"start failed 210210"}, {}},
        // The shared failures that send the table back to the room stay the table's.
        {4000, 500520, {}, {"failed 4000 500520"}, {}},
        {4000, 500595, {}, {"failed 4000 500595"}, {}},
        {4004, 10, {}, {}, {}},
        {4004, kRefused, {}, {}, {}},
        {4005, 10, Body("reply_4005_10_offers"), {"offers 2"}, {}},
        {4005, kRefused, {}, {"failed 4005 700001"}, {}},
        {4006, 10, Body("reply_4006_10_potion"), {"bought " + std::to_string(potion)}, {}},
        {4006, kRefused, {}, {"failed 4006 700001"}, {}},
        {4007, 10, Body("reply_4007_10_clear_claimed"), {"clear reward"}, {}},
        {4007, kRefused, {}, {"failed 4007 700001"}, {}},
        {5000, 10, Body("reply_5000_10_first_bidder"), {"first bidder " + std::to_string(firstBidder)}, {}},
        {5000, kRefused, {}, {"failed 5000 700001"}, {}},
        {5001, 10, Body("reply_5001_10_skill_4"), {"skill 4"}, {}},
        {5001, 10, Body("reply_5001_10_skill_none"), {"skill 0"}, {}},
        {5001, kRefused, {}, {"failed 5001 700001"}, {}},
        {5002, 10, {}, {}, {}},
        {5002, kRefused, {}, {"failed 5002 700001"}, {}},
        {5003, 10, {}, {"box opened"}, {}},
        {5003, kRefused, {}, {"box refused"}, {}},
        // Damaged bodies of successes reach no scene.
        {2001, 10, tztest::Longer(Body("reply_2001_10_coaches")), {}, {}},
        {5001, 10, tztest::Shorter(Body("reply_5001_10_skill_none")), {}, {}},
        {4006, 10, Bytes(8), {}, {}},
        {5000, 10, tztest::WithWord(Body("reply_5000_10_first_bidder"), 0, 3), {}, {}},
        // The base's ids.
        {2000,
         10,
         Body("reply_2000_10_login"),
         {},
         {"login " + std::to_string(Body("reply_2000_10_login").size())}},
        {1, 10, {}, {"logout"}, {}},
        {4003, kRefused, {}, {"failed 4003 700001"}, {}},
        {4001, 10, {}, {}, {}},
    };
    expectReplies(cases);
}

TEST_F(ChallengeNotify, InTheRoomTheRoomAnswers) {
    notify->SetGameScene(nullptr);
    eng::LogCapture quiet;
    reply(2002, 10, Body("reply_2002_10_rank_rows"));
    reply(2009, 10, Body("reply_2009_10_bands"));
    reply(2001, kRefused);
    // The table's replies find no table.
    reply(4000, 210200, Body("reply_4000_210200_start"));
    reply(5003, kRefused);
    EXPECT_EQ(room.log, (Log{"rank 0 4 s", "bands 2 3600 3", "failed 2001 700001"}));
    EXPECT_TRUE(table.log.empty());
}

TEST_F(ChallengeNotify, PushesById) {
    const tabletest::PushCase cases[] = {
        {211080, Body("push_211080_0_result_plain"), {"win"}, {}},
        {211080, Body("push_211080_0_result_box"), {"win box 500"}, {}},
        {211080, Body("push_211080_0_result_clear"), {"win clear 2000"}, {}},
        {211080, Body("push_211080_0_result_box_clear"), {"win box 500 clear 2000"}, {}},
        {211080, tztest::Shorter(Body("push_211080_0_result_clear")), {}, {}},
        {700200, Body("push_700200_0_paid"), {"paid"}, {}},
        {705300,
         Body("push_705300_0_chances"),
         {},
         {"chances " + std::to_string(tztest::WordAt(Body("push_705300_0_chances"), 4))}},
        {705800, Body("push_705800_0_heal"), {"heal 51"}, {}},
        {705800, tztest::Longer(Body("push_705800_0_heal")), {}, {}},
        // The table's shared pushes stay with the base.
        {229500, Body("push_229500_0_note"), {"computer 1 1"}, {}},
        {221165,
         Body("push_221165_0_bid"),
         {"bid " + std::to_string(tztest::WordAt(Body("push_221165_0_bid"), 8))},
         {}},
        {299999, Bytes(16), {}, {}},
    };
    expectPushes(cases);
    // Without a table the stamina and the paid rewards reach the room; the result reaches nobody.
    notify->SetGameScene(nullptr);
    clear();
    push(705800, Body("push_705800_0_heal"));
    push(700200, Body("push_700200_0_paid"));
    push(211080, Body("push_211080_0_result_plain"));
    EXPECT_EQ(room.log, (Log{"heal 51", "paid"}));
    EXPECT_TRUE(table.log.empty());
}

TEST_F(ChallengeNotify, TimeOutWithOnlyARoom) {
    notify->SetGameScene(nullptr);
    clear();
    push(700300, Body("push_700300_0_time_out"));
    EXPECT_EQ(room.log, Log{"time out"});
    EXPECT_EQ(notify->GetSceneKind(), CGameNotify::kSceneTimedOut);
    // Failures reach no scene now, the mode's own failures as much as the base's path.
    clear();
    reply(2001, kRefused);
    reply(3001, 500555);
    reply(3002, kRefused);
    reply(4000, 10);
    reply(1, kRefused);
    EXPECT_TRUE(room.log.empty());
    // A success still reaches the room that is registered.
    reply(3000, 10, Body("reply_3000_10_chances"));
    EXPECT_EQ(room.log.size(), 1u);
    // Once a scene registers again, failures find it.
    notify->SetRoomScene(&room);
    clear();
    reply(2001, kRefused);
    EXPECT_EQ(room.log, Log{"failed 2001 700001"});
}

TEST_F(ChallengeNotify, TimeOutAtTheTableAndOutsideTheMode) {
    clear();
    push(700300, Bytes{});
    EXPECT_EQ(table.log, Log{"time out"});
    EXPECT_TRUE(room.log.empty());
    clear();
    reply(5003, kRefused);
    reply(4005, kRefused);
    EXPECT_TRUE(table.log.empty());
    // With no scene (in the hall) the push changes nothing: the next entry still hears its connection.
    notify->SetGameScene(nullptr);
    notify->SetRoomScene(nullptr);
    push(700300, Bytes{});
    EXPECT_EQ(notify->GetSceneKind(), CGameNotify::kSceneNone);
}

// Every valid body the server writes goes through the handler without a log line of refusal.
TEST_F(ChallengeNotify, EveryServerBodyIsTaken) {
    for (const auto& [name, seed] : tztest::Seeds()) {
        atTable();
        eng::LogCapture log;
        Bytes body = seed.body;
        if (name.rfind("push_", 0) == 0)
            notify->OnNotifyReceived(seed.id, body.empty() ? nullptr : body.data(),
                                     static_cast<int>(body.size()), true);
        else
            notify->OnNotifyResponse(seed.id, seed.result, body.empty() ? nullptr : body.data(),
                                     static_cast<int>(body.size()));
        EXPECT_EQ(log.count("refused"), 0) << name;
        EXPECT_EQ(log.count("dropped"), 0) << name;
    }
}

}  // namespace
