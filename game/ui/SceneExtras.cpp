// Default pieces of the scene base.
#include "game/ui/SceneExtras.h"

#include "game/session/Coach.h"
#include "game/table/CCardDropManager.h"

namespace ui {
namespace {

SceneExtras defaults() {
    SceneExtras e;
    e.upgradeLayer = [](int, int) -> CTopLayer* { return nullptr; };
    e.worthTitleLayer = [](int) -> CTopLayer* { return nullptr; };
    e.taskLayer = []() -> CTopLayer* { return nullptr; };
    e.updateTaskLayer = [](eng::Node*) {};
    e.coachAvatar = [](int avatar, int quality, int rarity) -> eng::Node* {
        return Coach::instance()->getAvaterSpriteEx(avatar, quality, rarity);
    };
    e.cardDrop = [](eng::Node* node, const char* frameName) {
        auto* drop = new CCardDropManager();
        if (!drop->Init(node, frameName)) {
            drop->release();
            return std::shared_ptr<void>();
        }
        return std::shared_ptr<void>(drop, [](void* p) { static_cast<CCardDropManager*>(p)->release(); });
    };
    return e;
}

}  // namespace

SceneExtras& sceneExtras() {
    static SceneExtras extras = defaults();
    return extras;
}

void resetSceneExtras() {
    sceneExtras() = defaults();
}

}  // namespace ui
