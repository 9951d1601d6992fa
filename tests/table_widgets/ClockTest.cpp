// Tests of the turn clock beyond the plain countdown: a restart mid-second, a restart from inside the
// time-up callback (what the table does when the turn moves on), zero and negative times, counts above
// 99, the idle step after time-up, and the warning ending on the clock's own picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "game/table/CClock.h"
#include "game/ui/widgets/CSprNumber.h"
#include "tests/table/CardViewKit.h"
#include "tests/ui/DamagedResources.h"
#include "tests/ui/UiFixture.h"

namespace {

class ClockOwner : public eng::Ref {
public:
    void onUp(eng::Ref* sender) {
        CClock* clock = static_cast<CClock*>(sender);
        ups.push_back(clock->GetNumber()->GetText());
        if (restartWith > 0) {
            const int seconds = restartWith;
            restartWith = 0;
            clock->start(seconds, this, menu_selector(ClockOwner::onUp), menu_selector(ClockOwner::onStep));
        }
    }
    void onStep(eng::Ref* sender) { stepsAt.push_back(static_cast<CClock*>(sender)->getTime()); }
    std::vector<std::string> ups;
    std::vector<int> stepsAt;
    int restartWith = 0;
};

class TurnClock : public tabletest::ClockFixture {
protected:
    void start(int seconds) {
        clock->start(seconds, &owner, menu_selector(ClockOwner::onUp), menu_selector(ClockOwner::onStep));
    }
    std::string shown() const { return clock->GetNumber()->GetText(); }
    ClockOwner owner;
};

class ClockWithoutSheet : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = runRoot(eng::Layer::create());
    }
    eng::Layer* root = nullptr;
};

TEST_F(TurnClock, StartWhileRunningRestartsTheSecond) {
    start(10);
    advance(0.7f);
    start(5);
    EXPECT_EQ(shown(), "05");
    advance(0.5f);  // the old run would have stepped by now
    EXPECT_EQ(shown(), "05");
    EXPECT_TRUE(owner.stepsAt.empty());
    advance(0.55f);
    EXPECT_EQ(shown(), "04");
    EXPECT_EQ(owner.stepsAt, std::vector<int>{4});
}

TEST_F(TurnClock, RestartFromTheTimeUpCallbackRunsTheNewCount) {
    owner.restartWith = 3;
    start(2);
    advance(2.05f);
    EXPECT_EQ(owner.ups, std::vector<std::string>{"00"});
    EXPECT_EQ(shown(), "03");
    advance(3.0f);
    EXPECT_EQ(owner.stepsAt, (std::vector<int>{1, 2, 1}));
    EXPECT_EQ(owner.ups, (std::vector<std::string>{"00", "00"}));
    advance(3.0f);
    EXPECT_EQ(owner.ups.size(), 2u);
}

TEST_F(TurnClock, NothingLeftToCountTimesUpAfterOneSecond) {
    for (int seconds : {0, -5}) {
        owner.ups.clear();
        owner.stepsAt.clear();
        start(seconds);
        EXPECT_EQ(shown(), "00") << seconds;
        advance(0.9f);
        EXPECT_TRUE(owner.ups.empty()) << seconds;
        advance(0.15f);
        EXPECT_EQ(owner.ups.size(), 1u) << seconds;
        EXPECT_TRUE(owner.stepsAt.empty()) << seconds;
    }
}

TEST_F(TurnClock, CountsAboveNinetyNineShowEveryDigit) {
    start(120);
    EXPECT_EQ(shown(), "120");
    advance(1.05f);
    EXPECT_EQ(shown(), "119");
    clock->setTime(10);
    advance(1.0f);
    EXPECT_EQ(shown(), "09");
}

TEST_F(TurnClock, IdleStepAfterTimeUpEndsWithTheNextStart) {
    const auto idle = schedule_selector(CClock::sendMsgToServer);
    start(1);
    EXPECT_FALSE(clock->isScheduled(idle));
    advance(1.05f);
    EXPECT_TRUE(clock->isScheduled(idle));
    start(4);
    EXPECT_FALSE(clock->isScheduled(idle));
    advance(1.05f);
    EXPECT_EQ(shown(), "03");
}

TEST_F(TurnClock, InterruptedWarningStillEndsOnTheClockPicture) {
    // The picture is looked up whenever it is needed: loading the clock's sheet again replaces its frames.
    auto face = [] { return eng::SpriteFrameCache::getInstance()->spriteFrameByName("g_game_clock0.png"); };
    ASSERT_NE(face(), nullptr);
    start(5);
    clock->WarningAction();
    steps(8);
    EXPECT_FALSE(clock->isFrameDisplayed(face()));  // the animation shows its own pictures
    clock->WarningAction();
    advance(1.05f);
    EXPECT_TRUE(clock->isFrameDisplayed(face()));
    EXPECT_EQ(shown(), "04");  // the count went on under the warning
}

TEST_F(TurnClock, WarningEndsSafelyWhenTheSheetIsLoadedAgainMeanwhile) {
    start(5);
    clock->WarningAction();
    steps(8);
    // A second clock (another table being built) loads the same sheet while the warning runs.
    CClock* other = CClock::create();
    ASSERT_NE(other, nullptr);
    root->addChild(other);
    advance(0.5f);
    EXPECT_TRUE(clock->isFrameDisplayed(
        eng::SpriteFrameCache::getInstance()->spriteFrameByName("g_game_clock0.png")));
}

// The clock times the turns (the offline seats move at its time-up), so a clock sheet that does not load
// leaves a clock that shows the placeholder, hides the count, and still steps and times up.
TEST_F(ClockWithoutSheet, WithoutItsSheetTheClockStillCountsAndTimesUp) {
    uitest::DamagedResources files({"g_game_clock.plist"});
    files.install();
    eng::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("g_game_clock.plist");
    CClock* clock = CClock::create();
    ASSERT_NE(clock, nullptr);
    root->addChild(clock);
    EXPECT_TRUE(clock->isPlaceholder());
    EXPECT_GT(clock->getContentSize().width, 0);
    EXPECT_EQ(clock->GetNumber(), nullptr);
    struct Owner : eng::Ref {
        void onUp(eng::Ref*) { ++ups; }
        void onStep(eng::Ref* sender) { stepsAt.push_back(static_cast<CClock*>(sender)->getTime()); }
        int ups = 0;
        std::vector<int> stepsAt;
    } owner;
    clock->start(3, &owner, menu_selector(Owner::onUp), menu_selector(Owner::onStep));
    clock->WarningAction();
    advance(3.05f);
    EXPECT_EQ(owner.stepsAt, (std::vector<int>{2, 1}));
    EXPECT_EQ(owner.ups, 1);
    EXPECT_TRUE(clock->isPlaceholder());
}

}  // namespace
