// Default pieces of the scene base.
#include "game/ui/SceneExtras.h"

#include "engine/scene/Sprite.h"

namespace ui {
namespace {

SceneExtras defaults() {
    SceneExtras e;
    e.upgradeLayer = [](int, int) -> CTopLayer* { return nullptr; };
    e.worthTitleLayer = [](int) -> CTopLayer* { return nullptr; };
    e.taskLayer = []() -> CTopLayer* { return nullptr; };
    e.updateTaskLayer = [](eng::Node*) {};
    e.coachAvatar = [](int avatar, int, int) -> eng::Node* {
        return eng::Sprite::createWithSpriteFrameNameOrEmpty("coach_" + std::to_string(avatar) + "_head.png");
    };
    e.cardDrop = [](eng::Node*, const char*) { return std::shared_ptr<void>(); };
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
