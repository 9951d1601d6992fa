// The pieces of the scene base that belong to other parts of the game (pop-ups and task panel of
// the widget set, coach avatars, the table's falling cards), reached through one replaceable table
// so that the scene base is tested on its own; tests put recording fakes here.
#pragma once

#include <functional>
#include <string>

namespace eng {
class Node;
}
class CTopLayer;

namespace ui {

struct SceneExtras {
    // The level-up pop-up (from, to) and the worth-title pop-up of a title id; null = none.
    std::function<CTopLayer*(int oldLevel, int newLevel)> upgradeLayer;
    std::function<CTopLayer*(int titleId)> worthTitleLayer;
    // The daily task panel and its refresh.
    std::function<CTopLayer*()> taskLayer;
    std::function<void(eng::Node* panel)> updateTaskLayer;
    // A coach's avatar sprite.
    std::function<eng::Node*(int avatar, int quality, int rarity)> coachAvatar;
    // The falling-card decoration laid over a node, which holds it; null = none. It is the table's
    // (it draws the table's cards): none until the application sets it at launch.
    std::function<eng::Node*(eng::Node* node, const char* frameName)> cardDrop;
};

// The table in use; defaults build from the widget set where it exists, else plain labels.
SceneExtras& sceneExtras();
// Puts the defaults back (tests).
void resetSceneExtras();

}  // namespace ui
