// The Challenge room's decisions without a window: the level list's offset and arrows, level touches,
// the first step of a start, the start buttons, and the ranking's band labels and countdown texts.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "game/modes/tz/core/RoomRules.h"

namespace {

using namespace GameTZ;

constexpr float kW = 262.5f;  // one cell of a 1280-wide room

TEST(ChallengeRoomRules, DefaultLevelOffsetBringsTheDefaultAndTheLastUnlockableIntoView) {
    struct Case {
        int defaultIndex, unlockable;
        float cells;  // scrolled left by this many cells
    } const cases[] = {
        {0, -1, 0}, {3, -1, 0}, {4, -1, 1}, {5, -1, 2},  // six levels, the default at the end: two cells
        {2, 5, 2},                                       // the unlockable level counts too
        {5, 1, 2},  {9, -1, 6},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LevelListOffset(c.defaultIndex, c.unlockable, kW), -c.cells * kW)
            << c.defaultIndex << " " << c.unlockable;
}

TEST(ChallengeRoomRules, ArrowsShowWhereTheListCanStillGo) {
    struct Case {
        float offset;
        int levels;
        bool left, right;
    } const cases[] = {
        {0, 6, false, true},         {-kW, 6, true, true}, {-2 * kW, 6, true, false},
        {0, 4, false, false},        {0, 3, false, false},  // everything fits: no arrow
        {-0.5f * kW, 6, true, true},                        // mid-scroll
    };
    for (const Case& c : cases) {
        const ArrowsShown shown = LevelArrows(c.offset, c.levels, kW);
        EXPECT_EQ(shown.left, c.left) << c.offset << " " << c.levels;
        EXPECT_EQ(shown.right, c.right) << c.offset << " " << c.levels;
    }
}

TEST(ChallengeRoomRules, ArrowPressesMoveOneCellAndStopAtTheEnds) {
    struct Case {
        float offset;
        bool right;
        float target;
    } const cases[] = {
        {0, true, -kW},
        {-kW, true, -2 * kW},
        {-2 * kW, true, -2 * kW},     // at the end: stays
        {-1.5f * kW, true, -2 * kW},  // never past the end
        {-2 * kW, false, -kW},
        {-0.5f * kW, false, 0},
        {0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(LevelArrowTarget(c.offset, 6, kW, c.right), c.target) << c.offset << " " << c.right;
}

TEST(ChallengeRoomRules, LevelTouches) {
    struct Case {
        enLEVEL_LOCK_STATUS lock;
        enLEVEL_GAME_STATUS game;
        LevelTouch action;
    } const cases[] = {
        {LEVEL_UNLOCKABLE, LEVEL_GAME_IDLE, LevelTouch::kUnlock},
        {LEVEL_OPEN, LEVEL_GAME_IDLE, LevelTouch::kRestart},
        {LEVEL_OPEN, LEVEL_GAME_PLAYING, LevelTouch::kContinue},
        {LEVEL_OPEN, LEVEL_GAME_HAND, LevelTouch::kContinue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelTouchAction(c.lock, c.game), c.action) << c.lock << " " << c.game;
}

TEST(ChallengeRoomRules, TheFirstStepOfANewChallenge) {
    struct Case {
        int chances, coach, status;
        RestartStep step;
    } const cases[] = {
        {0, 7, 0, RestartStep::kBuyChance},
        {0, 0, 0x10, RestartStep::kBuyChance},  // no chance comes before everything else
        {1, 0, 0, RestartStep::kChooseCoach},
        {1, 0, 0x10, RestartStep::kChooseCoach},
        {1, 7, 0x10, RestartStep::kConfirmChange},
        {1, 7, 0x12, RestartStep::kConfirmChange},
        {1, 7, 0x02, RestartStep::kStart},
        {5, 7, 0, RestartStep::kStart},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RestartAction(c.chances, c.coach, c.status), c.step)
            << c.chances << " " << c.coach << " " << c.status;
}

TEST(ChallengeRoomRules, StartButtonsByTheDefaultLevelsGameStatus) {
    EXPECT_TRUE(StartButtonsFor(LEVEL_GAME_IDLE).quickStart);
    EXPECT_FALSE(StartButtonsFor(LEVEL_GAME_IDLE).continueGame || StartButtonsFor(LEVEL_GAME_IDLE).restart);
    for (enLEVEL_GAME_STATUS running : {LEVEL_GAME_PLAYING, LEVEL_GAME_HAND}) {
        const StartButtons b = StartButtonsFor(running);
        EXPECT_FALSE(b.quickStart);
        EXPECT_TRUE(b.continueGame && b.restart);
    }
    const StartButtons none = StartButtonsFor(LEVEL_GAME_NONE);
    EXPECT_FALSE(none.quickStart || none.continueGame || none.restart);
}

TEST(ChallengeRoomRules, ContinuingAsksOnlyWhenAnotherCoachIsCurrent) {
    EXPECT_FALSE(ContinueNeedsCoachSwitch(0, 5));
    EXPECT_FALSE(ContinueNeedsCoachSwitch(-1, 5));
    EXPECT_FALSE(ContinueNeedsCoachSwitch(5, 5));
    EXPECT_TRUE(ContinueNeedsCoachSwitch(5, 6));
    EXPECT_TRUE(ContinueNeedsCoachSwitch(5, 0));
}

TEST(ChallengeRoomRules, ChanceCountdownRunsTowardsThePeriod) {
    EXPECT_EQ(ChanceSecondsLeft(3600, 0), 3600);
    EXPECT_EQ(ChanceSecondsLeft(3600, 600.0 / 86400), 3000);
    EXPECT_EQ(ChanceSecondsLeft(7200, 0.5), 7200 - 43200);  // past the period: the clock shows its floor
}

// The clock form of a countdown is an engine string of the frame: the pool is drained as a frame would.
class ChallengeRankRules : public ::testing::Test {
protected:
    void TearDown() override { eng::AutoreleasePool::current().drain(); }
};

TEST_F(ChallengeRankRules, BandLabels) {
    const int last[] = {1, 2, 3, 10, 50};
    const char* const expected[] = {"第1名", "第2名", "第3名", "第4-10名", "第11-50名"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(RankBandLabel(i == 0, i > 0 ? last[i - 1] : 0, last[i]), expected[i]) << i;
    EXPECT_EQ(RankBandLabel(true, 0, 5), "第5名");  // a first band names its last rank alone
}

TEST_F(ChallengeRankRules, CountdownTexts) {
    struct Case {
        int tab, seconds;
        const char* text;
    } const cases[] = {
        {0, 25 * 3600, "派奖时间:1天后"},
        {3, 3 * 86400 + 5, "派奖时间:3天后"},
        {0, 86400, "派奖时间:24 : 00 : 00"},
        {2, 61, "派奖时间:00 : 01 : 01"},
        {1, 3600, ""},  // tab 1 never shows one
        {0, 0, ""},
        {2, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RankCountdownText(c.tab, c.seconds), c.text) << c.tab << " " << c.seconds;
}

}  // namespace
