// The makers of the legacy scenes.
#include "game/legacy/base/CbSceneMakers.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/rest/CbRestScene.h"
#include "game/legacy/room/CbRoomScene.h"
#include "game/legacy/table/CbGameScene.h"

namespace legacy {

CbSceneMakers& SceneMakers() {
    static CbSceneMakers makers{&CbRoomScene::scene, &CbGameScene::scene,
                                [](int seconds) { return CbRestScene::scene(seconds, 0); }};
    return makers;
}

namespace {

eng::Scene* Made(eng::Scene* scene, const char* what) {
    if (!scene) eng::log("legacy: no %s scene could be made; the running scene stays", what);
    return scene;
}

}  // namespace

eng::Scene* MakeRoomScene() {
    return Made(SceneMakers().room ? SceneMakers().room() : nullptr, "room");
}

eng::Scene* MakeTableScene() {
    return Made(SceneMakers().table ? SceneMakers().table() : nullptr, "table");
}

eng::Scene* MakeRestScene(int restSeconds) {
    return Made(SceneMakers().rest ? SceneMakers().rest(restSeconds) : nullptr, "rest");
}

namespace {

// What the handler asks when the link came back or was lost with no scene to tell: a new room.
class RoomHost : public ICbSceneHost {
public:
    void ReplaceWithRoomScene() override {
        if (eng::Scene* room = MakeRoomScene()) eng::Director::getInstance()->replaceScene(room);
    }
};

}  // namespace

void InstallSceneHost() {
    static RoomHost host;
    CbGameNotify::instance()->SetSceneHost(&host);
}

}  // namespace legacy
