// Fixture of the framework tests: a headless director at the design size with the generated
// sheets, the text table, a counting audio sink, and helpers for touches, keys and frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/services/FileUtils.h"
#include "engine/widgets/MenuItem.h"
#include "game/ui/UiAudio.h"
#include "game/ui/widgets/VisibleRect.h"

namespace uitest {

inline std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

struct CountingAudio : ui::AudioSink {
    int presses = 0;
    bool paused = false;
    int resumes = 0;
    std::vector<std::string> effects;
    void playPressEffect() override { ++presses; }
    void playEffect(const char* name) override { effects.push_back(name ? name : ""); }
    void setPaused(bool p) override { paused = p; }
    void resumeEffectsAndMusic() override { ++resumes; }
};

// A node that says when it goes: added to a scene's layer, it tells a test that the layer was freed.
class Witness : public eng::Node {
public:
    explicit Witness(bool* gone) : gone_(gone) {}
    ~Witness() override { *gone_ = true; }

private:
    bool* gone_;
};

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils& files = eng::FileUtils::getInstance();
        files.setResourceRoot(envOr("DDZ_BINARY_DIR", DDZ_BINARY_DIR_DEFAULT) + "/res");
        files.setSearchPaths(
            {"plist", "game", "image", envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT) + "/assets"});
        director = eng::Director::getInstance();
        // The phone's picture size under the 1280 x 720 design, as the application sets it up.
        ASSERT_TRUE(director->initHeadless(854, 480));
        director->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::NoBorder);
        director->setContentScaleFactor(480.0f / 720.0f);
        VisibleRect::reset();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("all.plist");
        ui::setAudioSink(&sound);
    }
    void TearDown() override {
        ui::setAudioSink(nullptr);
        eng::Director::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::getInstance().setSearchPaths({});
        eng::FileUtils::getInstance().setResourceRoot(".");
    }

    // A running scene holding root, stepped once so that it has entered.
    template <typename T>
    T* runRoot(T* root) {
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(root);
        director->runWithScene(scene);
        director->step(0);
        return root;
    }
    void steps(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) director->step(dt);
    }
    // Runs frames of 1/60 s until about `seconds` have passed.
    void advance(float seconds) { steps(static_cast<int>(seconds * 60 + 0.5f)); }
    void tap(eng::Point p) {
        director->injectTouchBegan(0, p);
        director->injectTouchEnded(0, p);
        director->step(0);
    }
    // Shown and enabled, with every parent visible.
    static bool shown(eng::MenuItem* item) {
        for (eng::Node* n = item; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return item && item->isEnabled();
    }
    // A tap on the item's centre; it must be shown.
    void press(eng::MenuItem* item) {
        ASSERT_TRUE(shown(item));
        tap(item->convertToWorldSpace(
            eng::Point(item->getContentSize().width / 2, item->getContentSize().height / 2)));
    }
    void back() {
        director->injectBackKey();
        director->step(0);
    }

    eng::Director* director = nullptr;
    CountingAudio sound;
};

}  // namespace uitest
