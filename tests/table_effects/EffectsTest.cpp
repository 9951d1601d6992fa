// Seat bubbles, the auto-play button and the coloured fire on the headless director.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/widgets/Menu.h"
#include "game/platform/SharedHelpers.h"
#include "game/table/effects/CMenuComputer.h"
#include "game/table/effects/CParticleFire.h"
#include "game/table/effects/CSprBubble.h"
#include "tests/ui/UiFixture.h"

namespace {

// Puts seat bubbles, the auto-play button and fires on one root layer with both sheets loaded.
// Tests look at an effect as created, then advance the clock or tap, and look again at its scale,
// particle count or parent to see what time or input did to it.
class Effects : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* sheet : {"g_play.plist", "g_game.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        // A fixed seed keeps the random particle lives, and so the counts checked below,
        // repeatable.
        srand48(138);
        root = runRoot(eng::Layer::create());
    }
    eng::Layer* root = nullptr;
};

TEST_F(Effects, BubbleTakesItsBackgroundsSizeAndMirrorsForTheRightSeat) {
    CSprBubble* left = CSprBubble::create(0);
    CSprBubble* right = CSprBubble::create(2);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    eng::Node* back = left->getChildByTag(CSprBubble::kTagBubble);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(static_cast<eng::Sprite*>(back)->isPlaceholder());
    EXPECT_EQ(left->getContentSize().width, back->getContentSize().width);
    EXPECT_FLOAT_EQ(back->getScaleX(), 1);
    // The mirroring is a scale of -1 on the background child alone, so a picture placed beside it
    // in the bubble does not inherit the flip.
    EXPECT_FLOAT_EQ(right->getChildByTag(CSprBubble::kTagBubble)->getScaleX(), -1);
}

TEST_F(Effects, BubbleReplacesAnotherPictureAndOnlyReplaysThePopForTheSameOne) {
    CSprBubble* bubble = CSprBubble::create(1);
    root->addChild(bubble);
    // Hidden first, to prove that setting a picture is what makes the bubble visible.
    bubble->setVisible(false);
    bubble->SetBubbleInfo("g_play_pass_cards.png");
    eng::Node* info = bubble->getChildByTag(CSprBubble::kTagInfo);
    ASSERT_NE(info, nullptr);
    EXPECT_FLOAT_EQ(info->getPositionY(), bubble->getContentSize().height * 0.5f + 14);
    EXPECT_TRUE(bubble->isVisible());
    // The pop starts from nothing at once and has reached full size after 0.2 s.
    EXPECT_FLOAT_EQ(bubble->getScale(), 0);
    advance(0.2f);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1);

    bubble->SetBubbleInfo("g_play_pass_cards.png");
    // The same picture keeps its node: the background and one info child remain, and only the
    // scale animation restarts.
    EXPECT_EQ(bubble->getChildByTag(CSprBubble::kTagInfo), info);
    EXPECT_EQ(bubble->getChildrenCount(), 2u);
    EXPECT_FLOAT_EQ(bubble->getScale(), 0);
    advance(0.2f);
    EXPECT_FLOAT_EQ(bubble->getScale(), 1);

    // Held, so that its address cannot come back as the new picture's.
    info->retain();
    bubble->SetBubbleInfo("g_play_robbanker_tip1.png");
    // With the extra reference the old node can still be examined after its removal. The release
    // below gives that reference back.
    EXPECT_EQ(info->getParent(), nullptr) << "the old picture left the bubble";
    EXPECT_NE(bubble->getChildByTag(CSprBubble::kTagInfo), info);
    info->release();
    EXPECT_EQ(bubble->getChildrenCount(), 2u);
    EXPECT_EQ(bubble->GetBubbleInfo(), "g_play_robbanker_tip1.png");
    // An unknown picture still pops up, as the marked placeholder.
    bubble->SetBubbleInfo("g_play_no_such_tip.png");
    auto* missing = static_cast<eng::Sprite*>(bubble->getChildByTag(CSprBubble::kTagInfo));
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->isPlaceholder());
}

// Derives from Ref because menu callbacks are called as methods of a Ref. The test keeps it on the
// stack for as long as the button can be tapped.
class Taps : public eng::Ref {
public:
    void onTap(eng::Ref*) { ++taps; }
    int taps = 0;
};

TEST_F(Effects, AutoPlayButtonHasADisabledPictureAndNoPressedOne) {
    Taps taps;
    CMenuComputer* item = CMenuComputer::create(&taps, menu_selector(Taps::onTap));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    ASSERT_NE(item->getDisabledImage(), nullptr);
    EXPECT_FALSE(static_cast<eng::Sprite*>(item->getNormalImage())->isPlaceholder());
    EXPECT_FALSE(static_cast<eng::Sprite*>(item->getDisabledImage())->isPlaceholder());
    eng::Menu* menu = eng::Menu::create(item, nullptr);
    menu->setPosition(640, 360);
    root->addChild(menu);
    // A frame of zero length lets the scene run once without moving any timed action.
    director->step(0);
    tap(eng::Point(640, 360));
    EXPECT_EQ(taps.taps, 1);
    // The same point is tapped again, so an unchanged count can only come from the disabled state.
    item->setEnabled(false);
    tap(eng::Point(640, 360));
    EXPECT_EQ(taps.taps, 1);
}

TEST_F(Effects, FireEmitsItsTotalEverySecondForEver) {
    CParticleFire* fire = CParticleFire::create("hp", 7, 40);
    ASSERT_NE(fire, nullptr);
    root->addChild(fire);
    EXPECT_STREQ(fire->GetProperty(), "hp");
    EXPECT_EQ(fire->GetValue(), 7);
    // The total of 40 is also the rate per second, whatever the particles' lives are.
    EXPECT_FLOAT_EQ(fire->getEffectiveEmissionRate(), 40);
    EXPECT_FLOAT_EQ(fire->getDuration(), eng::ParticleSystem::kDurationInfinity);
    EXPECT_EQ(fire->getTotalParticles(), 40u);
    EXPECT_TRUE(fire->isBlendAdditive());
    eng::Color3B hp = GetPropertyColor("hp");
    EXPECT_FLOAT_EQ(fire->startColor.r, hp.r / 255.0f);
    EXPECT_FLOAT_EQ(fire->endColor.b, hp.b / 255.0f);
    EXPECT_FLOAT_EQ(fire->startColor.a, 1);
    EXPECT_FLOAT_EQ(fire->gravity.y, 30);
    EXPECT_FLOAT_EQ(fire->angle, -90);
    // A spread of 360 degrees around -90 covers every direction.
    EXPECT_FLOAT_EQ(fire->angleVar, 360);
    // Lives of 0.4..1.2 s at 40 a second: about 32 alive in the steady state, then as many
    // minutes later.
    advance(3);
    EXPECT_GT(fire->getParticleCount(), 20u);
    EXPECT_LE(fire->getParticleCount(), 40u);
    // 120 coarse frames of 0.5 s make 60 s, far beyond any particle's life, so those alive at the
    // end were emitted along the way.
    for (int i = 0; i < 120; ++i) director->step(0.5f);
    EXPECT_TRUE(fire->isActive());
    EXPECT_GT(fire->getParticleCount(), 0u);
    EXPECT_EQ(fire->getParent(), root);
}

TEST_F(Effects, FireWithADurationRemovesItselfThen) {
    CParticleFire* fire = CParticleFire::create("rp", 0, 40);
    root->addChild(fire);
    fire->setDuration(2);
    fire->setDuration(1);  // the later call decides
    // At 0.9 s the fire is still there and at 1.1 s it is gone, which fits the second call's 1 s
    // and rules out the first call's 2 s.
    advance(0.9f);
    EXPECT_EQ(fire->getParent(), root);
    advance(0.2f);
    // Asks the root rather than the fire, which may already have been freed by its own removal.
    EXPECT_EQ(root->getChildrenCount(), 0u);

    CParticleFire* kept = CParticleFire::create("rp", 0, 40);
    root->addChild(kept);
    kept->setDuration(1);
    // A negative duration cancels the pending removal, so the fire is still on the root after 2 s.
    kept->setDuration(-1);
    advance(2);
    EXPECT_EQ(kept->getParent(), root);
}

TEST_F(Effects, FireTakesBadArgumentsSafely) {
    // A null property is kept as an empty string and a negative total becomes zero, so the fire
    // exists but emits nothing.
    CParticleFire* none = CParticleFire::create(nullptr, 0, -5);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getTotalParticles(), 0u);
    EXPECT_STREQ(none->GetProperty(), "");
    root->addChild(none);
    advance(1);
    EXPECT_EQ(none->getParticleCount(), 0u);
    const std::string longName(300, 'x');
    CParticleFire* cut = CParticleFire::create(longName.c_str(), 0, 10);
    ASSERT_NE(cut, nullptr);
    // A name of 300 characters is cut to its first 127.
    EXPECT_EQ(std::string(cut->GetProperty()), longName.substr(0, 127));
}

}  // namespace
