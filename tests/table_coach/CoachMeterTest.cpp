// Tests of the luck meter on the own coach's head: clamping, the ring and its point, the fires at full
// luck and the animated fill over stepped frames.
#include <gtest/gtest.h>

#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/table/coach/CMenuCoachRP.h"
#include "game/table/effects/CParticleFire.h"
#include "tests/table_coach/CoachFixture.h"

namespace {

// Drives the luck meter through its setters and stepped frames and reads the result back from its
// children. Each test gets a fresh meter, made for a coach without talents and attached to the
// running root. The ring shows the share still empty, so its percentage falls as luck rises: it
// stands at 100 minus 0.999 times the luck, out of 100. Passing false to setCurRP settles the ring
// at once, while true leaves the movement to later frames.
class CoachMeter : public coachtest::CoachFixture {
protected:
    void SetUp() override {
        CoachFixture::SetUp();
        eng::Node* root = runRoot(eng::Node::create());
        tagCOACH_INFO c = coach({});
        meter = CMenuCoachRP::create(&c, nullptr, nullptr);
        ASSERT_NE(meter, nullptr);
        // Stepped frames drive its update only while it runs on the screen.
        root->addChild(meter);
        steps(1);
    }
    int fires() const {
        int n = 0;
        // The four fires use consecutive tags from kTagFire0, and each one present adds 1.
        for (int i = 0; i < CMenuCoachRP::kFires; ++i)
            n += meter->getChildByTag(CMenuCoachRP::kTagFire0 + i) != nullptr;
        return n;
    }
    float percentage() const { return meter->GetTimer()->getPercentage(); }

    CMenuCoachRP* meter = nullptr;
};

TEST_F(CoachMeter, FullLuckIsClampedAndBurnsUntilItDrops) {
    EXPECT_EQ(meter->getCurRP(), 0);
    EXPECT_FALSE(meter->GetTimer()->isVisible());  // a full ring of emptiness is not drawn
    // 150 is cut to 100, and the ring then stands at 100 - 99.9 = 0.1.
    meter->setCurRP(150, false);
    EXPECT_EQ(meter->getCurRP(), 100);
    EXPECT_NEAR(percentage(), 0.1f, 1e-3);
    ASSERT_EQ(fires(), 4);

    const float cx = meter->getContentSize().width / 2, cy = meter->getContentSize().height / 2;
    // The distance is cut to a whole number: a width of 91 gives 45.5 - 4 = 41.5, so 41. It comes
    // from the width and serves both axes.
    const float m = static_cast<float>(static_cast<int>(meter->getContentSize().width / 2 - 4));
    // Order is top, right, bottom, left. Each fire spreads along its own side, so the variance
    // lies on the axis its offset leaves at 0.
    const struct {
        float dx, dy, varX, varY;
    } expected[4] = {{0, m, m, 0}, {m, 0, 0, m}, {0, -m, m, 0}, {-m, 0, 0, m}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        auto* fire = dynamic_cast<CParticleFire*>(meter->getChildByTag(CMenuCoachRP::kTagFire0 + i));
        ASSERT_NE(fire, nullptr);
        EXPECT_EQ(fire->getZOrder(), 2);
        EXPECT_FLOAT_EQ(fire->getPositionX(), cx + expected[i].dx);
        EXPECT_FLOAT_EQ(fire->getPositionY(), cy + expected[i].dy);
        EXPECT_FLOAT_EQ(fire->posVar.x, expected[i].varX);
        EXPECT_FLOAT_EQ(fire->posVar.y, expected[i].varY);
        EXPECT_FLOAT_EQ(fire->gravity.y, 30);
    }
    meter->setCurRP(100, false);
    EXPECT_EQ(fires(), 4);  // no second set
    meter->setCurRP(40, false);
    EXPECT_EQ(fires(), 0);
    EXPECT_NEAR(percentage(), 100 - 39.96f, 1e-3);
    meter->setCurRP(-5, false);
    EXPECT_EQ(meter->getCurRP(), 0);
}

TEST_F(CoachMeter, AnimatedFillMovesAHundredPercentASecond) {
    // The ring starts at 100 and heads for 50.05. It moves 100 / 60 a frame, so 15 frames bring it
    // to 75 and 29 to about 51.67. The 30th would reach 50, past the target, and is held at 50.05.
    meter->setCurRP(50, true);
    EXPECT_TRUE(meter->IsAnimating());
    steps(15);  // 0.25 s
    EXPECT_NEAR(percentage(), 75, 0.01);
    steps(14);  // 0.483 s: not there yet
    EXPECT_TRUE(meter->IsAnimating());
    steps(1);  // 0.5 s: past 49.95, so it lands and stops
    EXPECT_FALSE(meter->IsAnimating());
    EXPECT_NEAR(percentage(), 100 - 49.95f, 1e-3);
    EXPECT_EQ(fires(), 0);

    meter->setCurRP(100, true);
    // The remaining 49.95 also takes 30 frames; one is to spare.
    steps(31);
    EXPECT_FALSE(meter->IsAnimating());
    EXPECT_EQ(fires(), 4);  // lit only once the ring has arrived
}

TEST_F(CoachMeter, PointRunsClockwiseRoundTheFrame) {
    // The point keeps 6 from each edge, hence 12 off both sizes here and 6 added back in the
    // checks.
    const float w = meter->getContentSize().width - 12, h = meter->getContentSize().height - 12;
    // Each side covers 25 percent, starting at the top left corner. Luck 40 fills 39.96, which
    // lies on the right side, (50 - 39.96) / 25 of the height above its lower end. The point turns
    // by 90 degrees with each side.
    const struct {
        int luck;
        float x, y, rotation;
    } cases[] = {
        {10, 9.99f * w / 25, h, 0},
        {40, w, (50 - 39.96f) * h / 25, 90},
        {60, (75 - 59.94f) * w / 25, 0, 180},
        {90, 0, (89.91f - 75) * h / 25, 270},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.luck);
        meter->setCurRP(c.luck, false);
        eng::Sprite* point = meter->GetPoint();
        EXPECT_TRUE(point->isVisible());
        EXPECT_NEAR(point->getPositionX(), c.x + 6, 1e-2);
        EXPECT_NEAR(point->getPositionY(), c.y + 6, 1e-2);
        EXPECT_FLOAT_EQ(point->getRotation(), c.rotation);
    }
}

TEST_F(CoachMeter, ZeroMaximumLeavesTheMeterEmptyWithoutDividing) {
    meter->setMaxRP(0);
    // Luck and maximum are now both 0, which must not pass for full luck and light the fires.
    meter->setCurRP(50, false);
    EXPECT_EQ(meter->getCurRP(), 0);
    EXPECT_FLOAT_EQ(percentage(), 100);
    EXPECT_EQ(fires(), 0);
    meter->setMaxRP(-3);
    // The animated path is tried with a negative maximum: it has to come to rest instead of
    // chasing a target.
    meter->setCurRP(1, true);
    steps(2);
    EXPECT_FALSE(meter->IsAnimating());
    EXPECT_EQ(fires(), 0);
}

TEST_F(CoachMeter, PressAndDisableTintTheRing) {
    auto grey = [&] { return meter->GetTimer()->getColor().r; };
    meter->selected();
    EXPECT_EQ(grey(), 175);
    EXPECT_EQ(meter->GetPoint()->getColor().r, 175);
    meter->unselected();
    EXPECT_EQ(grey(), 255);
    // The press is undone first, so 128 comes from disabling alone.
    meter->setEnabled(false);
    EXPECT_EQ(grey(), 128);
    meter->setEnabled(true);
    EXPECT_EQ(grey(), 255);
}

}  // namespace
