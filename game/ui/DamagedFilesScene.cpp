// The damaged-files screen.
#include "game/ui/DamagedFilesScene.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/ui/IGame.h"
#include "game/ui/ResourceCheck.h"
#include "game/ui/widgets/VisibleRect.h"

DamagedFilesScene* DamagedFilesScene::create() {
    return eng::createAutoreleased<DamagedFilesScene>();
}

eng::Scene* DamagedFilesScene::scene() {
    return InScene(create());
}

bool DamagedFilesScene::init() {
    if (!BaseScene::init()) return false;
    // The lobby's background is a picture of its own, in no sheet: it shows whichever sheet is damaged.
    if (eng::Sprite* bg = eng::Sprite::create("bg.jpg")) {
        const eng::Rect visible = VisibleRect::getVisibleRect();
        bg->setPosition(VisibleRect::center());
        if (bg->getContentSize().width > 0 && bg->getContentSize().height > 0)
            bg->setScale(visible.size.width / bg->getContentSize().width,
                         visible.size.height / bg->getContentSize().height);
        addChild(bg, -1);
    }
    return true;
}

void DamagedFilesScene::onEnter() {
    BaseScene::onEnter(0);
    // Not cancellable: the button is the one way on, and the back key stays with the dialog.
    showMustDialog(ResourceCheck::message(), callfuncOU_selector(DamagedFilesScene::backToStart), nullptr,
                   false);
}

void DamagedFilesScene::backToStart(eng::Ref*, unsigned int) {
    if (m_bLeft) return;
    IGameDelegate* factory = IGame::get()->m_pGameDelegate;
    eng::Scene* start = factory ? factory->getStartScene() : nullptr;
    if (!start) {
        eng::log("DamagedFilesScene: no start screen to go back to");
        return;
    }
    m_bLeft = true;
    eng::Director::getInstance()->replaceScene(start);
}
