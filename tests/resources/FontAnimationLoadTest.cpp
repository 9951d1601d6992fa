// The generated bitmap fonts, animation files and particle files in the engine's readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "tests/resources/HeadlessTree.h"
#include "engine/text/LabelBMFont.h"

namespace {

// Loads the generated fonts, animations and particles through the engine under a headless
// director. A manifest names the font and animation files and what they should hold; the fixture
// reads it into two lists, and the tests walk these and compare. The particle test names its file
// itself and runs it in a scene. The caches are shared by the process, so tearing down empties
// those for animations and fonts before the base fixture drops the sprite frames and the director.
struct AnimEntry {
    std::string plist, sheet, name, pattern;
    int first = 0, last = 0;
    float delay = 0;
};

struct FontEntry {
    std::string path, charset;
};

// "font <path> <size> <colour> <charset>" and "anim <plist> <sheet> <name> <pattern> <first> <last> <delay>"
// lines.
void readManifest(std::vector<FontEntry>& fonts, std::vector<AnimEntry>& anims) {
    for (const auto& w : restest::manifestLines({"font", "anim"})) {
        // A font entry needs five words because w[4] is read; its size and colour are not kept.
        // Shorter lines are passed over without a message, and the list sizes checked in the tests
        // would show the loss.
        if (w[0] == "font" && w.size() >= 5) {
            fonts.push_back({w[1], w[4]});
        } else if (w[0] == "anim" && w.size() >= 8) {
            anims.push_back({w[1], w[2], w[3], w[4], std::atoi(w[5].c_str()), std::atoi(w[6].c_str()),
                             static_cast<float>(std::atof(w[7].c_str()))});
        }
    }
}

class FontAnimationLoadTest : public restest::HeadlessTree {
protected:
    void SetUp() override {
        // A failed assertion in the base leaves only that function, so the manifest is read even
        // then, though the test body does not run.
        HeadlessTree::SetUp();
        readManifest(fonts, anims);
    }
    void TearDown() override {
        eng::AnimationCache::destroyInstance();
        eng::BMFontConfiguration::purgeCache();
        HeadlessTree::TearDown();
    }

    std::vector<FontEntry> fonts;
    std::vector<AnimEntry> anims;
};

// Every font draws numbers and letters; the full fonts draw hanzi too, and a small font the few words its
// charset names ("ascii+<characters>").
TEST_F(FontAnimationLoadTest, EveryFontParsesWithDigitsLettersAndItsHanzi) {
    ASSERT_EQ(fonts.size(), 5u);
    for (const FontEntry& font : fonts) {
        const std::string& path = font.path;
        eng::BMFontConfiguration* config = eng::BMFontConfiguration::cached(path);
        ASSERT_NE(config, nullptr) << path;
        EXPECT_GT(config->lineHeight, 0) << path;
        EXPECT_FALSE(config->pages.empty()) << path;
        std::vector<unsigned> codes = {unsigned('0'), unsigned('9'), unsigned('X'), unsigned(' ')};
        const bool full = font.charset == "gb2312";
        // Decides which sample text the font can draw. A full font or one whose charset lists 连
        // gets the text with hanzi; the others get "3 X 25", which needs none.
        const bool days = full || font.charset.find("连") != std::string::npos;
        if (full) codes.insert(codes.end(), {0x7B2Cu /* 第 */, 0x5929u /* 天 */, 0x4FF1u /* 俱 */});
        for (unsigned code : codes)
            EXPECT_EQ(config->glyphs.count(code), 1u) << path << " lacks U+" << std::hex << code;
        // a label in the font lays out every character of a typical text
        eng::LabelBMFont* label = eng::LabelBMFont::create(days ? "连续3天 X 25" : "3 X 25", path);
        ASSERT_NE(label, nullptr) << path;
        // A loose lower bound, meant to tell a laid-out text from one whose characters were
        // dropped.
        EXPECT_GT(label->getContentSize().width, days ? 50.0f : 30.0f) << path;
    }
}

TEST_F(FontAnimationLoadTest, EveryAnimationLoadsWithItsFramesAndDelay) {
    ASSERT_GE(anims.size(), 10u);
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    for (const AnimEntry& a : anims) {
        ASSERT_TRUE(cache->addAnimationsWithFile(a.plist)) << a.plist;
        eng::Animation* animation = cache->animationByName(a.name);
        ASSERT_NE(animation, nullptr) << a.name;
        // Both ends of the range count: frames 1 to 8 give 8 - 1 + 1 = 8.
        EXPECT_EQ(animation->frameCount(), static_cast<std::size_t>(a.last - a.first + 1)) << a.name;
        EXPECT_NEAR(animation->getDelayPerUnit(), a.delay, 1e-4) << a.name;
        for (std::size_t i = 0; i < animation->frameCount(); ++i)
            EXPECT_NE(animation->frameAt(i), nullptr) << a.name << " frame " << i;
        // the sheet the animation names came into the frame cache with it
        char first[128];
        // The manifest's pattern serves as a printf format with one int, so it must hold a single
        // integer conversion: "a_%02d.png" with 1 gives "a_01.png".
        std::snprintf(first, sizeof first, a.pattern.c_str(), a.first);
        EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->hasFrame(first)) << first;
    }
}

TEST_F(FontAnimationLoadTest, FlowerParticlesLoadWithTheirOwnTextureAndEmit) {
    eng::ParticleSystem* flower = eng::ParticleSystem::create("flower.plist");
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->getTotalParticles(), 60u);
    EXPECT_NE(flower->getTexture(), nullptr);
    // The default texture is not null either, so the check above alone would not show that the
    // file brought its own.
    EXPECT_NE(flower->getTexture(), eng::ParticleSystem::defaultTexture());
    EXPECT_NEAR(flower->duration, 2.0f, 1e-4);
    // A fixed seed makes the random spread of the particles the same in each run.
    flower->setSeed(7);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(flower);
    director->runWithScene(scene);
    // Thirty steps of 1/60 second make half a second, well within the duration of 2 seconds, so
    // the emitter is still running when its particles are counted.
    for (int i = 0; i < 30; ++i) director->step(1.0f / 60);
    EXPECT_GT(flower->getParticleCount(), 0u);
}

}  // namespace
