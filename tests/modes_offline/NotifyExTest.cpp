// Offline notification handler: the two offline pushes checked and routed, and a leave from inside a push.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "engine/services/MainThreadQueue.h"
#include "game/modes/offline/core/CGameNotifyEx.h"
#include "game/modes/offline/server/OfflineServerLink.h"
#include "game/table/CGameRequest.h"
#include "tests/modes_offline/NullOfflineScene.h"

namespace {

using namespace GameOffline;

// Counts and copies the two offline pushes, so the tests can see what the notification handler
// passed on. The fixture registers this scene with the shared handler; most tests then feed it raw
// byte buffers and compare the counters and the copied fields. The last test goes through an
// installed server and the request path instead, with leaveOnStart making the scene remove that
// server while its start push is still being delivered.
class FakeScene : public offlinetest::NullOfflineScene {
public:
    void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* records) override {
        ++starts;
        lastStart = *start;
        std::memcpy(lastRecords, records, sizeof lastRecords);
        if (leaveOnStart) RemoveGameServer(token);
    }
    void NTF_GameWin(tagGAME_WIN_RESULT* result, tagPLAYER_INFO* record) override {
        ++wins;
        lastResult = *result;
        lastRecord = *record;
    }
    int starts = 0, wins = 0;
    bool leaveOnStart = false;
    int token = 0;
    tagGAME_START_INFO lastStart = {};
    tagPLAYER_INFO lastRecords[3] = {};
    tagGAME_WIN_RESULT lastResult = {};
    tagPLAYER_INFO lastRecord = {};
};

class NotifyExTest : public ::testing::Test {
protected:
    void SetUp() override { notify->SetGameScene(&scene); }
    void TearDown() override {
        // The handler is a shared instance that outlives the fixture, so it must let go of the
        // scene before the scene is destroyed.
        notify->SetGameScene(nullptr);
        // Runs what a test left in the queue, such as a deferred removal, so it does not spill
        // into the next test.
        eng::MainThreadQueue::shared().runPending();
    }
    CGameNotifyEx* notify = Singleton<CGameNotifyEx>::instance();
    FakeScene scene;
};

TEST_F(NotifyExTest, StartAndResultReachTheOfflineScene) {
    char start[OFFLINE_START_PUSH] = {};
    tagGAME_START_INFO info = {};
    info.CurrentChair = 2;
    info.CardCount = 17;
    std::memcpy(start, &info, sizeof info);
    tagPLAYER_INFO p = {};
    p.UserID = -3;
    // The records follow the start information at byte 100, 108 bytes apart, so that of chair 2
    // begins at 316.
    std::memcpy(start + 100 + 2 * 108, &p, sizeof p);
    notify->OnNotifyReceived(table::kMsgStart, start, sizeof start, true);
    EXPECT_EQ(scene.starts, 1);
    EXPECT_EQ(scene.lastStart.CurrentChair, 2);
    EXPECT_EQ(scene.lastRecords[2].UserID, -3);

    char win[OFFLINE_WIN_PUSH] = {};
    tagGAME_WIN_RESULT result = {};
    result.ScoreChange = -24;
    std::memcpy(win, &result, sizeof result);
    tagPLAYER_INFO me = {};
    me.MaxRankScore = 124;
    // In the result push the player's record begins at byte 268, after the result.
    std::memcpy(win + 268, &me, sizeof me);
    notify->OnNotifyReceived(table::kPushWin, win, sizeof win, true);
    EXPECT_EQ(scene.wins, 1);
    EXPECT_EQ(scene.lastResult.ScoreChange, -24);
    EXPECT_EQ(scene.lastRecord.MaxRankScore, 124);
}

TEST_F(NotifyExTest, DamagedOfflinePushesAreDropped) {
    char start[OFFLINE_START_PUSH] = {};
    tagGAME_START_INFO info = {};
    info.CardCount = 17;
    notify->OnNotifyReceived(table::kMsgStart, start, sizeof start - 1, true);  // cut short
    info.CurrentChair = 3;
    std::memcpy(start, &info, sizeof info);
    notify->OnNotifyReceived(table::kMsgStart, start, sizeof start, true);  // no such chair
    // The chair is made valid again, so the next push is wrong only in its card count: 21, one
    // more than the 20 a hand can hold.
    info.CurrentChair = 0;
    info.CardCount = 21;
    std::memcpy(start, &info, sizeof info);
    notify->OnNotifyReceived(table::kMsgStart, start, sizeof start, true);  // more cards than a hand holds
    notify->OnNotifyReceived(table::kPushWin, nullptr, 376, true);
    char win[OFFLINE_WIN_PUSH] = {};
    // The buffer has its full size, but the stated length is short, and the length decides.
    notify->OnNotifyReceived(table::kPushWin, win, 300, true);
    EXPECT_EQ(scene.starts, 0);
    EXPECT_EQ(scene.wins, 0);
}

TEST_F(NotifyExTest, WithoutASceneOfflinePushesAreDropped) {
    notify->SetGameScene(nullptr);
    char win[OFFLINE_WIN_PUSH] = {};
    notify->OnNotifyReceived(table::kPushWin, win, sizeof win, true);
    EXPECT_EQ(scene.wins, 0);
}

// The server whose push makes the scene leave is freed only after its request has returned (the sanitizer
// sees a use after free otherwise), and at the next frame's queue.
TEST_F(NotifyExTest, LeaveFromInsideAPushIsDeferredPastTheRequest) {
    srand48(3);
    scene.token = InstallGameServer();
    scene.leaveOnStart = true;
    char body[OFFLINE_START_REQUEST] = {};
    tagPLAYER_INFO me = {};
    me.UserID = 1;
    std::memcpy(body, &me, sizeof me);
    CGameRequest::instance()->ProcessRequest(4000, table::kMsgStart, body, sizeof body);
    EXPECT_EQ(scene.starts, 1);
    // The scene has already asked for the removal, yet the server is still installed here; only
    // running the queue below takes it away.
    EXPECT_EQ(InstalledGameServer(), scene.token);
    EXPECT_TRUE(CGameRequest::instance()->IsOffline());
    eng::MainThreadQueue::shared().runPending();
    EXPECT_EQ(InstalledGameServer(), 0);
    EXPECT_FALSE(CGameRequest::instance()->IsOffline());
}

}  // namespace
