// Test fixture of the resource tests that draw: the headless director at the resource size, the generated
// tree on the game's search paths, every cache emptied afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FileUtils.h"
#include "tests/resources/ResourceTestSupport.h"

namespace restest {

class HeadlessTree : public ::testing::Test {
protected:
    void SetUp() override {
        files.setResourceRoot(resourceRoot());
        files.setSearchPaths({"plist", "game", "image"});
        director = eng::Director::getInstance();
        ASSERT_TRUE(director->initHeadless(854, 480));
        director->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::NoBorder);
        director->setContentScaleFactor(std::min(854.0f / 1280.0f, 480.0f / 720.0f));
    }
    void TearDown() override {
        eng::SpriteFrameCache::destroyInstance();
        eng::Director::destroyInstance();
        eng::AutoreleasePool::current().drain();
        files.setSearchPaths({});
        files.setResourceRoot(".");
    }

    eng::FileUtils& files = eng::FileUtils::getInstance();
    eng::Director* director = nullptr;
};

}  // namespace restest
