// The scene factory. Each operation becomes a one-line forward when its screen lands.
#include "game/app/GameDelegate.h"

#include "game/lobby/MainScene.h"
#include "game/lobby/SettingLayer.h"
#include "game/lobby/StartScene.h"
#include "game/modes/offline/CGameSceneEx.h"
#include "game/modes/tz/CGameSceneEx.h"

eng::Scene* GameDelegate::getGameOfflineScene() {
    return GameOffline::CGameSceneEx::scene();
}

eng::Scene* GameDelegate::getStartScene() {
    return StartScene::scene();
}

eng::Scene* GameDelegate::getRoleSelectScene() {
    return nullptr;
}

eng::Scene* GameDelegate::getMainScene(bool openLogin) {
    return MainScene::scene(openLogin);
}

BaseLayer* GameDelegate::getSettingLayer(enFROM_TYPE from) {
    return SettingLayer::create(from);
}

BaseLayer* GameDelegate::getShopSelectLayer() {
    return nullptr;
}

BaseLayer* GameDelegate::getShopLayer(enSHOP_TYPE) {
    return nullptr;
}

BaseLayer* GameDelegate::getFirstPayLayer(CMainTopLayerListener*) {
    return nullptr;
}

BaseLayer* GameDelegate::getPayLayer() {
    return nullptr;
}

BaseLayer* GameDelegate::getRoleLayer(enFROM_TYPE) {
    return nullptr;
}

eng::Scene* GameDelegate::getChallengeTableScene(CRoomScene* room, bool restart,
                                                 const GameTZ::tagPLAYER_INFO* player,
                                                 const tagCOACH_INFO* coach,
                                                 const GameTZ::tagLEVEL_INFO* level) {
    return GameTZ::CGameSceneEx::scene(room, restart, player, coach, level);
}
