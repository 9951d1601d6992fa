// Photographs of the coach screen's merge, strengthen and draw tabs as a player meets them: three coaches
// in the merge slots, a main coach and a material on the strengthen tab, and the draw stopped on the
// drawn coach of a seeded strip, and the merge tutorial's first steps. The goldens guard against change; they
// were looked at by eye.
#include "tests/lobby/CoachTabsFixture.h"
#include "tests/support/GoldenFrame.h"

namespace halltest {
namespace {

using L = CoachLayer;

class CoachTabsGolden : public CoachTabsTest {
protected:
    void expectGolden(const std::string& name) { ddztest::expectGoldenFrame("lobby", name); }
};

TEST_F(CoachTabsGolden, MergeTabWithThreeCoachesInTheSlots) {
    ASSERT_NE(open({{1, 3}, {2, 3, 1, 0, 4}, {3, 3}, {4, 2}, {5, 5}, {6, 2, 2, 1}}), nullptr);
    tab(L::kTabMerge);
    choose(1);
    choose(2);
    choose(3);
    advance(0.5f);
    ASSERT_TRUE(screen->getJoinButton()->isEnabled());
    expectGolden("coach_merge");
}

TEST_F(CoachTabsGolden, StrengthenTabWithAMainCoachAndAMaterial) {
    CoachRow material{2, 5};
    material.powerCount = 0;
    ASSERT_NE(open({{1, 5, 2}, material, {3, 4}, {4, 3}}), nullptr);
    tab(L::kTabStreng);
    choose(1);
    choose(2);
    advance(0.5f);
    ASSERT_TRUE(screen->getStrengButton()->isEnabled());
    expectGolden("coach_streng");
}

TEST_F(CoachTabsGolden, DrawTabStoppedOnTheDrawnCoach) {
    ASSERT_NE(open({{1, 3}, {2, 2}}), nullptr);
    screen->setDrawSeed(20150301);
    tab(L::kTabDraw);
    tap(centreOf(screen->getDrawButton()));
    advance(0.5f);
    CoachRow drawn{9, 4, 2};
    drawn.avatar = 205;
    postBought(&drawn);
    for (int i = 0; i < 2000 && screen->getDrawState() == L::kDrawSpinning; ++i) director->step(1.0f / 60);
    ASSERT_EQ(screen->getDrawState(), L::kDrawFinished);
    // The congratulation closed: the strip, not the dialog, is the picture.
    closeDialog();
    advance(0.5f);
    expectGolden("coach_draw");
}

// The merge tutorial's first two steps as a new player meets them: over the merge tab, then over the first
// of his three coaches of one quality, whose row the list has scrolled to the top.
TEST_F(CoachTabsGolden, MergeTutorialOverTheTabAndTheFirstCoach) {
    Global::instance()->UserInfo->TriggerStatus = 8;
    ASSERT_NE(open({{1, 4}, {2, 4}, {3, 2}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 3}, {9, 1}}), nullptr);
    ASSERT_EQ(screen->getMergeGuideQuality(), 2);
    ASSERT_NE(guide(), nullptr);
    expectGolden("coach_merge_guide_tab");
    tap(centreOf(guide()->getCircleButton()));
    advance(0.5f);
    ASSERT_NE(guide(), nullptr);
    expectGolden("coach_merge_guide_coach");
}

}  // namespace
}  // namespace halltest
