// The screen that stands in for one whose files did not load: the message that the game's files are
// damaged, and back to the start screen at its button.
#pragma once

#include "game/ui/BaseScene.h"

namespace eng {
class Scene;
}

class DamagedFilesScene : public BaseScene {
public:
    // In a new engine scene.
    static eng::Scene* scene();
    static DamagedFilesScene* create();

    bool init() override;
    void onEnter() override;
    // The dialog's button: the start screen of the scene factory, once.
    void backToStart(eng::Ref* sender, unsigned int how);

    bool hasLeft() const { return m_bLeft; }

    using BaseScene::init;
    using BaseScene::onEnter;

private:
    bool m_bLeft = false;
};
