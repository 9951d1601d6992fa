// Test fixture of the engine tests: a fresh director per case, torn down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"

namespace engtest {

// The source and build trees: the environment's when the test script exports them, otherwise
// those this test was compiled in.
inline std::string treeDir(const char* env, const char* fallback) {
    const char* v = std::getenv(env);
    return v && *v ? v : fallback;
}
inline std::string sourceDir() {
    return treeDir("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT);
}
inline std::string binaryDir() {
    return treeDir("DDZ_BINARY_DIR", DDZ_BINARY_DIR_DEFAULT);
}

// A shared journal that test objects write their calls into.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    std::string joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override { director = eng::Director::getInstance(); }
    void TearDown() override {
        eng::SpriteFrameCache::destroyInstance();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::current().drain();
    }
    // Runs a fresh scene and steps once so that it has entered.
    eng::Scene* runScene() {
        eng::Scene* scene = eng::Scene::create();
        director->runWithScene(scene);
        director->step(0);
        return scene;
    }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) director->step(dt);
    }
    eng::Director* director = nullptr;
    // Outlives the teardown, where exiting nodes still write to it.
    Journal journal;
};

}  // namespace engtest
