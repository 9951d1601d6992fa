// A card manager with the card sheets loaded, and a turn clock, on the headless director: fixtures of the
// card-view tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "game/table/CClock.h"
#include "game/table/CCardManager.h"
#include "game/table/CLayerGameInfo.h"
#include "game/table/ITableSound.h"
#include "game/ui/BaseScene.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace tabletest {

// A scene that records the table sounds it is asked to play.
class SoundScene : public BaseScene, public ITableSound {
public:
    void PlayGameSound(const char* name, int, bool) override { sounds.push_back(name); }
    std::vector<std::string> sounds;
};

// The manager of a Versus table with its info bar, on a recording scene; `over` counts the deal's end.
class CardManagerFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        for (const char* sheet : {"g_card.plist", "g_game.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        scene = new SoundScene();
        ASSERT_TRUE(scene->init());
        scene->autorelease();
        runRoot(scene);
        info = CLayerGameInfo::create();
        ASSERT_NE(info, nullptr);
        info->setPosition(0, 620);
        scene->addChild(info, 3);
        manager = new CCardManager(scene, info, nullptr, GAME_TYPE_CB);
        ASSERT_TRUE(manager->init());
        manager->reset();
    }
    void TearDown() override {
        // As the table does: a flight of this frame still holds the manager through its callback.
        manager->StopFlights();
        manager->release();
        UiFixture::TearDown();
    }

    SoundScene* scene = nullptr;
    CLayerGameInfo* info = nullptr;
    CCardManager* manager = nullptr;
    Observer over{CCardManager::kDealOver};
};

// A turn clock on an empty running layer.
class ClockFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = runRoot(eng::Layer::create());
        clock = CClock::create();
        ASSERT_NE(clock, nullptr);
        root->addChild(clock);
    }

    eng::Layer* root = nullptr;
    CClock* clock = nullptr;
};

}  // namespace tabletest
