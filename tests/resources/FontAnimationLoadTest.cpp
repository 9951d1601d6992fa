// The generated bitmap fonts, animation files and particle files in the engine's readers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/services/FileUtils.h"
#include "engine/text/LabelBMFont.h"

namespace {

std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

struct AnimEntry {
    std::string plist, sheet, name, pattern;
    int first = 0, last = 0;
    float delay = 0;
};

// "font <path> ..." and "anim <plist> <sheet> <name> <pattern> <first> <last> <delay>" lines.
void readManifest(std::vector<std::string>& fonts, std::vector<AnimEntry>& anims) {
    std::ifstream in(envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT) + "/assets/manifest/resources.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string tag;
        words >> tag;
        if (tag == "font") {
            std::string path;
            if (words >> path) fonts.push_back(path);
        } else if (tag == "anim") {
            AnimEntry a;
            if (words >> a.plist >> a.sheet >> a.name >> a.pattern >> a.first >> a.last >> a.delay)
                anims.push_back(a);
        }
    }
}

class FontAnimationLoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(envOr("DDZ_BINARY_DIR", DDZ_BINARY_DIR_DEFAULT) + "/res");
        files.setSearchPaths({"plist", "game", "image"});
        director = eng::Director::getInstance();
        ASSERT_TRUE(director->initHeadless(854, 480));
        director->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::NoBorder);
        director->setContentScaleFactor(std::min(854.0f / 1280.0f, 480.0f / 720.0f));
        readManifest(fonts, anims);
    }
    void TearDown() override {
        eng::AnimationCache::destroyInstance();
        eng::BMFontConfiguration::purgeCache();
        eng::SpriteFrameCache::destroyInstance();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::current().drain();
        files.setSearchPaths({});
        files.setResourceRoot(".");
    }

    eng::FileUtils& files = eng::FileUtils::getInstance();
    eng::Director* director = nullptr;
    std::vector<std::string> fonts;
    std::vector<AnimEntry> anims;
};

TEST_F(FontAnimationLoadTest, EveryFontParsesWithDigitsLettersAndHanzi) {
    ASSERT_EQ(fonts.size(), 5u);
    for (const std::string& path : fonts) {
        eng::BMFontConfiguration* config = eng::BMFontConfiguration::cached(path);
        ASSERT_NE(config, nullptr) << path;
        EXPECT_GT(config->lineHeight, 0) << path;
        EXPECT_FALSE(config->pages.empty()) << path;
        for (unsigned code : {unsigned('0'), unsigned('9'), unsigned('X'), unsigned(' '), 0x7B2Cu /* 第 */,
                              0x5929u /* 天 */, 0x4FF1u /* 俱 */})
            EXPECT_EQ(config->glyphs.count(code), 1u) << path << " lacks U+" << std::hex << code;
        // a label in the font lays out every character of a typical text
        eng::LabelBMFont* label = eng::LabelBMFont::create("连续3天 X 25", path);
        ASSERT_NE(label, nullptr) << path;
        EXPECT_GT(label->getContentSize().width, 50.0f) << path;
    }
}

TEST_F(FontAnimationLoadTest, EveryAnimationLoadsWithItsFramesAndDelay) {
    ASSERT_GE(anims.size(), 10u);
    eng::AnimationCache* cache = eng::AnimationCache::getInstance();
    for (const AnimEntry& a : anims) {
        ASSERT_TRUE(cache->addAnimationsWithFile(a.plist)) << a.plist;
        eng::Animation* animation = cache->animationByName(a.name);
        ASSERT_NE(animation, nullptr) << a.name;
        EXPECT_EQ(animation->frameCount(), static_cast<std::size_t>(a.last - a.first + 1)) << a.name;
        EXPECT_NEAR(animation->getDelayPerUnit(), a.delay, 1e-4) << a.name;
        for (std::size_t i = 0; i < animation->frameCount(); ++i)
            EXPECT_NE(animation->frameAt(i), nullptr) << a.name << " frame " << i;
        // the sheet the animation names came into the frame cache with it
        char first[128];
        std::snprintf(first, sizeof first, a.pattern.c_str(), a.first);
        EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->hasFrame(first)) << first;
    }
}

TEST_F(FontAnimationLoadTest, FlowerParticlesLoadWithTheirOwnTextureAndEmit) {
    eng::ParticleSystem* flower = eng::ParticleSystem::create("flower.plist");
    ASSERT_NE(flower, nullptr);
    EXPECT_EQ(flower->getTotalParticles(), 60u);
    EXPECT_NE(flower->getTexture(), nullptr);
    EXPECT_NE(flower->getTexture(), eng::ParticleSystem::defaultTexture());
    EXPECT_NEAR(flower->duration, 2.0f, 1e-4);
    flower->setSeed(7);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(flower);
    director->runWithScene(scene);
    for (int i = 0; i < 30; ++i) director->step(1.0f / 60);
    EXPECT_GT(flower->getParticleCount(), 0u);
}

}  // namespace
