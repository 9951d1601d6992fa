// The Challenge room's decisions without a window: the level list's offset and arrows, level touches,
// the first step of a start, the start buttons, and the ranking's band labels and countdown texts.
#include <gtest/gtest.h>

#include <climits>
#include <limits>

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

// The seconds the days count (a float, with half a second in days added) come off the period first, and
// the fraction goes last: a countdown half a second into a second already shows the next one down, and whole
// seconds show what their float days make of them.
TEST(ChallengeRoomRules, ChanceCountdownDropsTheFractionAfterTheSubtraction) {
    struct Case {
        int period;
        double gone;  // the seconds the record's days stand for
        int left;
        const char* why;
    } const cases[] = {
        {3600, 10.5, 3589, "3589.5 left"},
        {3600, 0.5, 3599, "half a second in"},
        {3600, 59.5, 3540, "3540.5 left"},
        {3600, 1799.5, 1800, "1800.5 left"},
        {3600, 3598.5, 1, "1.5 left"},
        {3600, 3599.5, 0, "the last half second"},
        {3600, 0, 3600, "none gone: the added half second in days is lost in the float"},
        {3600, 1, 3599, "one second"},
        {3600, 2, 3598, "two seconds"},
        {3600, 3000, 599, "3000 s of float days count a little over 3000 s"},
        {3600, 3599, 1, "one second left"},
        {3600, 3600, 0, "the whole period"},
        {3600, 3601, -1, "one second past it"},
        {7200, 3601, 3598, "3601 s of float days count a little over 3601 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(ChanceSecondsLeft(c.period, c.gone / 86400), c.left) << c.why;
}

// What a room period or a day count from the server makes of the countdown stays an int: the readers
// refuse days beyond tz::kMaxDays, and anything the countdown meets beyond them counts as that many.
TEST(ChallengeRoomRules, ChanceCountdownStaysWithinInt) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(ChanceSecondsLeft(INT_MIN, 10.5 / 86400), INT_MIN);  // a period of INT_MIN, 10.5 s gone
    EXPECT_EQ(ChanceSecondsLeft(INT_MIN, 0), INT_MIN);
    EXPECT_EQ(ChanceSecondsLeft(INT_MAX, -tz::kMaxDays), INT_MAX);
    EXPECT_EQ(ChanceSecondsLeft(INT_MIN, tz::kMaxDays), INT_MIN);
    EXPECT_LT(ChanceSecondsLeft(3600, tz::kMaxDays), -2147000000);
    EXPECT_EQ(ChanceSecondsLeft(3600, inf), ChanceSecondsLeft(3600, tz::kMaxDays));
    EXPECT_EQ(ChanceSecondsLeft(3600, 1e300), ChanceSecondsLeft(3600, tz::kMaxDays));
    EXPECT_EQ(ChanceSecondsLeft(3600, -inf), INT_MAX);
    EXPECT_EQ(ChanceSecondsLeft(3600, std::numeric_limits<double>::quiet_NaN()), 3600);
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

TEST_F(ChallengeRankRules, ABandAfterOneEndingAtTheTopOfIntStartsOnePastIt) {
    EXPECT_EQ(RankBandLabel(false, INT_MAX, 5), "第2147483648-5名");
    EXPECT_EQ(RankBandLabel(false, INT_MAX, INT_MAX), "第2147483648-2147483647名");
    EXPECT_EQ(RankBandLabel(false, INT_MAX - 1, INT_MAX), "第2147483647名");
    EXPECT_EQ(RankBandLabel(false, INT_MIN, INT_MIN + 1), "第-2147483647名");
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
