// The offline table scene replaced by a plain scene in the middle of its first deal: the old table is freed,
// the frames after it run on, and nothing of it is reached once it is gone (the sanitizer build reports the
// first such touch). The table scene's other pending work is covered on the bare table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/modes/offline/table/CGameSceneEx.h"
#include "game/table/CCardManager.h"
#include "tests/modes_offline/OfflineSceneFixture.h"

namespace {

using namespace GameOffline;

class SceneTeardown : public offlinetest::OfflineSceneFixture {
protected:
    // The offline table as the running scene, its first hand started, with a witness among its children.
    CGameSceneEx* visit() {
        CGameSceneEx* table = CGameSceneEx::create();
        EXPECT_NE(table, nullptr);
        if (!table) return nullptr;
        auto* witness = new uitest::Witness(&gone);
        witness->autorelease();
        table->addChild(witness);
        runRoot(table);
        return table;
    }
    // Frames of dt until the condition holds; false after `frames` frames.
    bool stepUntil(const std::function<bool()>& done, int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            director->step(dt);
        }
        return done();
    }
    // The table replaced at once by an empty scene; frames run until the old table is freed and on a while.
    void replaceAndRun(float dt) {
        director->replaceScene(eng::Scene::create());
        for (int i = 0; i < 120; ++i) director->step(dt);
        EXPECT_TRUE(gone) << "the replaced table was never freed";
    }

    bool gone = false;
};

// The deal flies the cards with callbacks into the card manager, and a flight started in the frame that
// switches scenes is still held by that frame's autorelease pool when the old table goes.
TEST_F(SceneTeardown, ReplacedWhileTheCardsAreDealt) {
    // A frame of one deal step starts a flight in the switching frame itself; a shorter frame also leaves
    // flights midway; the deal is cut at its start, its middle and its last cards.
    const struct {
        int landed;  // cards landed before the switch
        float dt;
    } cases[] = {{0, CGameScene::kDealStep}, {1, 1.0f / 60}, {20, CGameScene::kDealStep}, {52, 1.0f / 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE("landed " + std::to_string(c.landed));
        gone = false;
        CGameSceneEx* table = visit();
        ASSERT_NE(table, nullptr);
        ASSERT_TRUE(
            stepUntil([&] { return table->DealCardIng() && table->GetCardManager()->GetDealt() >= c.landed; },
                      600, c.dt));
        ASSERT_TRUE(table->DealCardIng());
        replaceAndRun(c.dt);
    }
}

}  // namespace
