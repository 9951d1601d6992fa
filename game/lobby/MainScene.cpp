// The lobby hall.
#include "game/lobby/MainScene.h"

#include "engine/scene/Layer.h"

eng::Scene* MainScene::scene(bool openLogin) {
    MainScene* layer = create(openLogin);
    if (!layer) return nullptr;
    eng::Scene* s = eng::Scene::create();
    s->addChild(layer);
    return s;
}

MainScene* MainScene::create(bool openLogin) {
    auto* layer = new MainScene();
    if (!layer->init(openLogin)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MainScene::init(bool openLogin) {
    m_bOpenLogin = openLogin;
    return BaseScene::init();
}

void MainScene::onLogin_Success() {}
void MainScene::onLogin_UserPwd(const char*, const char*) {}
void MainScene::onLogin_Error() {}
void MainScene::toolbar_menuSign(eng::Ref*) {}
void MainScene::toolbar_menuSetting(eng::Ref*) {}
void MainScene::toolbar_menuCode(eng::Ref*) {}
void MainScene::toolbar_menuCallHelp(eng::Ref*) {}
void MainScene::toolbar_menuAbout(eng::Ref*) {}
void MainScene::menuTask(eng::Ref*) {}
