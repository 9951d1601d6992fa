// The result banner's particles and the jumping-letter tip on the headless director.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Texture2D.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "game/table/effects/CGameTipAni.h"
#include "game/table/effects/CSprWinLose.h"
#include "tests/ui/UiFixture.h"

namespace {

// Runs on a root layer with the result sheet loaded. Banners and tips are first checked as built,
// which needs no running scene, and are added to the root only where particles or jumps have to
// advance with the frames.
class BannerTip : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_game_result.plist");
        // A fixed seed makes the random spread of the particles the same on every run.
        srand48(164);
        root = runRoot(eng::Layer::create());
    }
    eng::Layer* root = nullptr;
};

TEST_F(BannerTip, BannersCarryStarsOrRain) {
    struct Case {
        bool win;
        float y;           // of the particles, in banner heights
        float varX, varY;  // in banner sizes
        float speed, gravityY;
    };
    // A win spreads its particles over the whole banner, the middle plus or minus half of each
    // side, without motion. A loss starts them around two thirds of the height, from 5/12 to
    // 11/12, with a speed of 30 and a downward pull of 10.
    const Case cases[] = {{true, 0.5f, 0.5f, 0.5f, 0, 0}, {false, 2.0f / 3, 0.25f, 0.25f, 30, -10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win);
        CSprWinLose* banner = CSprWinLose::create(c.win);
        ASSERT_NE(banner, nullptr);
        EXPECT_FALSE(banner->isPlaceholder());
        EXPECT_FLOAT_EQ(banner->getAnchorPoint().y, 0);
        eng::Size size = banner->getContentSize();
        eng::ParticleSystem* p = banner->GetParticles();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(banner->getChildByTag(CSprWinLose::kTagParticles), p);
        EXPECT_EQ(p->getTotalParticles(), 4u);
        // Four particles over a mean life of 3 s need 4 / 3 new ones a second to keep the total
        // alive.
        EXPECT_NEAR(p->getEffectiveEmissionRate(), 4.0f / 3, 1e-5f);
        EXPECT_FLOAT_EQ(p->life, 3);
        EXPECT_FLOAT_EQ(p->lifeVar, 1);
        // The final opacity is 0.75 plus or minus 0.25, so particles end between half and fully
        // opaque.
        EXPECT_FLOAT_EQ(p->endColor.a, 0.75f);
        EXPECT_FLOAT_EQ(p->endColorVar.a, 0.25f);
        ASSERT_NE(p->getTexture(), nullptr);
        EXPECT_NE(p->getTexture(), eng::ParticleSystem::defaultTexture());
        // Starting at the texture's width means that particles begin at the picture's natural
        // size.
        EXPECT_FLOAT_EQ(p->startSize, p->getTexture()->getContentSize().width);
        EXPECT_FLOAT_EQ(p->getPositionX(), size.width * 0.5f);
        EXPECT_FLOAT_EQ(p->getPositionY(), size.height * c.y);
        EXPECT_FLOAT_EQ(p->posVar.x, size.width * c.varX);
        EXPECT_FLOAT_EQ(p->posVar.y, size.height * c.varY);
        EXPECT_FLOAT_EQ(p->speed, c.speed);
        EXPECT_FLOAT_EQ(p->gravity.y, c.gravityY);
        EXPECT_FLOAT_EQ(p->sourcePosition.x, 0);
        root->addChild(banner);
        // Ten seconds is well past the longest life of 3 + 1 = 4 s, so the count is that of the
        // steady state and not of the start.
        advance(10);
        EXPECT_GE(p->getParticleCount(), 1u);
        EXPECT_LE(p->getParticleCount(), 4u);
    }
}

TEST_F(BannerTip, TipRowsThirteenLettersAndThreeDots) {
    // Letters 1 to 13 plus three dots make the 16 sprites. The last two arguments are the interval
    // in seconds and the jump height.
    CGameTipAni* tip = CGameTipAni::create("g_tipani_", "g_tipani_dian", 1, 13, 0.1f, 10);
    ASSERT_NE(tip, nullptr);
    const auto& letters = tip->GetLetters();
    ASSERT_EQ(letters.size(), 16u);
    // The running sum of widths is the expected left edge of the next sprite and, after the loop,
    // the width of the whole tip.
    float x = 0, height = 0;
    for (eng::Sprite* s : letters) {
        EXPECT_FALSE(s->isPlaceholder());
        EXPECT_FLOAT_EQ(s->getPositionX(), x);
        EXPECT_FLOAT_EQ(s->getPositionY(), 0);
        x += s->getContentSize().width;
        height = std::max(height, s->getContentSize().height);
    }
    EXPECT_FLOAT_EQ(tip->getContentSize().width, x);
    EXPECT_FLOAT_EQ(tip->getContentSize().height, height);
    // The last three are dots, narrower than the letters.
    EXPECT_LT(letters[13]->getContentSize().width, letters[12]->getContentSize().width);
    // The index starts on the last sprite so that the first step wraps round to letter 0.
    EXPECT_EQ(tip->GetCurIndex(), 15);
}

TEST_F(BannerTip, LettersJumpOneAfterAnother) {
    CGameTipAni* tip = CGameTipAni::create("g_tipani_", "g_tipani_dian", 1, 13, 0.1f, 10);
    root->addChild(tip);
    const auto& letters = tip->GetLetters();
    director->step(0);
    // An interval of 0.1 s is six frames, so seven frames hold exactly one step.
    steps(7);  // the first step has run: letter 0 is on its way up
    EXPECT_EQ(tip->GetCurIndex(), 0);
    EXPECT_GT(letters[0]->getPositionY(), 0);
    steps(6);  // one interval later: letter 0 is up, letter 1 starts
    EXPECT_EQ(tip->GetCurIndex(), 1);
    // The tolerance is wide because the letter is caught near the top of its jump, not exactly at
    // the peak.
    EXPECT_NEAR(letters[0]->getPositionY(), 10, 3.5f);
    steps(60);
    int up = 0;
    for (eng::Sprite* s : letters) {
        EXPECT_GE(s->getPositionY(), 0);
        EXPECT_LE(s->getPositionY(), 10);
        if (s->getPositionY() > 0) ++up;
    }
    EXPECT_LE(up, 2);  // the rising one and the falling one
    // After a whole wave the index wraps.
    steps(16 * 6);
    EXPECT_GE(tip->GetCurIndex(), 0);
    EXPECT_LT(tip->GetCurIndex(), 16);
}

TEST_F(BannerTip, TipRangesOfNoLettersOrWildOnes) {
    // The range 5 to 4 holds 4 - 5 + 1 = 0 letters and leaves only the three dots. The range 10 to
    // 1 comes to -8, and then even the dots are left out.
    CGameTipAni* dots = CGameTipAni::create("g_tipani_", "g_tipani_dian", 5, 4, 0.1f, 10);
    ASSERT_NE(dots, nullptr);
    EXPECT_EQ(dots->GetLetters().size(), 3u);
    CGameTipAni* none = CGameTipAni::create("g_tipani_", "g_tipani_dian", 10, 1, 0.1f, 10);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->GetLetters().empty());
    root->addChild(none);
    steps(20);  // a step with no letters does nothing
    // This range spans 4294967295 numbers, more than an int can hold, so the count must not be
    // computed in plain int. The row stops at 64 sprites.
    CGameTipAni* wide = CGameTipAni::create("x_", "x_dot", -2147483647, 2147483647, 0.1f, 10);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->GetLetters().size(), 64u);
}

}  // namespace
