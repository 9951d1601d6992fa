// Fixture of the offline table scene's tests: the headless director with the shared card sheets, settings in
// a scratch folder with no highest rank score yet, and the game request path reset.
#pragma once

#include <stdlib.h>

#include "engine/services/FileUtils.h"
#include "engine/services/UserDefault.h"
#include "game/modes/offline/core/CGameDataEx.h"
#include "game/table/CGameRequest.h"
#include "tests/support/ScratchDir.h"
#include "tests/ui/UiFixture.h"

namespace offlinetest {

class OfflineSceneFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static const ddztest::ScratchDir writable("ddz_offline_scene");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        eng::UserDefault::getInstance().setIntegerForKey(GameOffline::kMaxRankScoreKey, 0);
        // The shared sheets the start screen loads before any table.
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_card.plist");
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
    }
    void TearDown() override {
        // The scenes give their servers back as the director goes.
        UiFixture::TearDown();
        CGameRequest::instance()->SetCurScene(nullptr);
    }
};

}  // namespace offlinetest
