// The application's list of modes: one row per game type, and the coach keys the rooms take from it.
#include <gtest/gtest.h>

#include <set>

#include "game/app/ModeList.h"
#include "game/table/room/CRoomScene.h"

namespace {

class ModeList : public ::testing::Test {
protected:
    void SetUp() override { installGameModes(modeList()); }
    void TearDown() override { installGameModes({}); }
};

TEST_F(ModeList, EachWayToPlayHasOneRow) {
    std::multiset<int> types;
    for (const GameMode& mode : modeList()) types.insert(mode.type);
    EXPECT_EQ(types, (std::multiset<int>{GAME_TYPE_TZ, GAME_TYPE_CB, GAME_TYPE_LS, GAME_TYPE_OFFLINE}));
    // Only the online modes have a server; offline play is a table alone.
    for (const GameMode& mode : modeList()) {
        const bool online = mode.type != GAME_TYPE_OFFLINE;
        EXPECT_EQ(mode.host != nullptr, online) << mode.type;
        EXPECT_EQ(mode.port != nullptr, online) << mode.type;
        EXPECT_EQ(mode.failureKey != nullptr, online) << mode.type;
        EXPECT_EQ(mode.busyText != nullptr, online) << mode.type;
    }
    EXPECT_TRUE(findGameMode(GAME_TYPE_TZ)->built());
    EXPECT_NE(findGameMode(GAME_TYPE_TZ)->table, nullptr);
    EXPECT_NE(findGameMode(GAME_TYPE_OFFLINE)->table, nullptr);
}

TEST_F(ModeList, CoachChoiceWritesTheModesKey) {
    struct Case {
        enGAME_TYPE type;
        const char* key;
    };
    const Case cases[] = {{GAME_TYPE_TZ, "DefaultCoachID_TZ"},
                          {GAME_TYPE_CB, "DefaultCoachID_CB"},
                          {GAME_TYPE_LS, "DefaultCoachID_LS"},
                          {GAME_TYPE_NONE, "DefaultCoachID_LS"}};
    for (const Case& c : cases) EXPECT_STREQ(CRoomScene::CoachKey(c.type), c.key);
}

}  // namespace
