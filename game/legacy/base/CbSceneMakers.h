// How a legacy scene makes the next one: the room, the table and the rest scene are made through these
// makers, so that each scene names only the makers, and tests record which scene was asked for.
#pragma once

#include <functional>

namespace eng {
class Scene;
}

namespace legacy {

struct CbSceneMakers {
    // A new room scene; defaults to CbRoomScene::scene().
    std::function<eng::Scene*()> room;
    // A new table scene (a new hand, or the running one after a re-login); defaults to CbGameScene::scene().
    std::function<eng::Scene*()> table;
    // A new rest scene that rests for the given seconds; defaults to CbRestScene::scene(seconds, 0).
    std::function<eng::Scene*(int restSeconds)> rest;
};

// The makers in use; a maker that is empty, or answers null, leaves the running scene where it is.
CbSceneMakers& SceneMakers();
// Each answers the maker's scene, or null (one log line) when there is no maker or it made nothing.
eng::Scene* MakeRoomScene();
eng::Scene* MakeTableScene();
eng::Scene* MakeRestScene(int restSeconds);
// Gives the legacy handler the host that puts a new room in place of the running scene (every legacy scene
// installs it as it enters; installing it again changes nothing).
void InstallSceneHost();

}  // namespace legacy
