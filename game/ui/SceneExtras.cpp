// Default pieces of the scene base.
#include "game/ui/SceneExtras.h"

#include "game/session/Coach.h"
#include "game/ui/widgets/TaskLayer.h"
#include "game/ui/widgets/UpgradeLayer.h"

namespace ui {
namespace {

// Fills a table of creator functions, each wrapped in a lambda so that no pop-up or sprite is
// built until its entry is called. The table lives in one static object made on first use, and
// callers get a reference to it, so a replaced entry holds until the defaults are assigned again.
SceneExtras defaults() {
    SceneExtras e;
    e.upgradeLayer = [](int oldLevel, int newLevel) -> CTopLayer* {
        return UpgradeLayer::create(oldLevel, newLevel);
    };
    e.worthTitleLayer = [](int titleId) -> CTopLayer* { return UpPriceTitleLayer::create(titleId); };
    e.taskLayer = []() -> CTopLayer* { return TaskLayer::create(); };
    e.updateTaskLayer = [](eng::Node* panel) {
        // A null panel, or one that is no TaskLayer, is ignored.
        if (auto* task = dynamic_cast<TaskLayer*>(panel)) task->UpdateTaskInfo();
    };
    e.coachAvatar = [](int avatar, int quality, int rarity) -> eng::Node* {
        return Coach::instance()->getAvaterSpriteEx(avatar, quality, rarity);
    };
    e.cardDrop = [](eng::Node*, const char*) -> eng::Node* { return nullptr; };
    return e;
}

}  // namespace

SceneExtras& sceneExtras() {
    static SceneExtras extras = defaults();
    return extras;
}

void resetSceneExtras() {
    // Assigns into the same object, so references taken earlier stay valid.
    sceneExtras() = defaults();
}

}  // namespace ui
