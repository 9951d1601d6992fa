// The scene factory. Each operation becomes a one-line forward when its screen lands.
#include "game/app/GameDelegate.h"

#include "game/lobby/MainScene.h"
#include "game/lobby/SettingLayer.h"
#include "game/lobby/StartScene.h"
#include "game/lobby/profile/RoleLayer.h"
#include "game/lobby/profile/RoleSelectScene.h"
#include "game/lobby/recharge/PayLayer.h"
#include "game/lobby/shop/CFirstPayLayer.h"
#include "game/lobby/shop/ShopLayer.h"
#include "game/lobby/shop/ShopSelectLayer.h"
#include "game/table/GameModes.h"

// Turns each request for a screen into a call to that screen's own creator, so callers depend on
// the factory interface and not on the screens. Tables take another path: the game type is looked
// up in the installed mode list, and offline play is simply one more type there. The list must
// therefore be installed before a table is asked for.
eng::Scene* GameDelegate::getGameOfflineScene() {
    return getGameScene(GAME_TYPE_OFFLINE, nullptr, false);
}

eng::Scene* GameDelegate::getStartScene() {
    return StartScene::scene();
}

eng::Scene* GameDelegate::getRoleSelectScene() {
    return RoleSelectScene::scene();
}

eng::Scene* GameDelegate::getMainScene(bool openLogin) {
    return MainScene::scene(openLogin);
}

BaseLayer* GameDelegate::getSettingLayer(enFROM_TYPE from) {
    return SettingLayer::create(from);
}

BaseLayer* GameDelegate::getShopSelectLayer() {
    return ShopSelectLayer::create();
}

BaseLayer* GameDelegate::getShopLayer(enSHOP_TYPE kind) {
    return ShopLayer::create(kind);
}

BaseLayer* GameDelegate::getFirstPayLayer(CMainTopLayerListener* listener) {
    return CFirstPayLayer::create(listener);
}

BaseLayer* GameDelegate::getPayLayer() {
    return PayLayer::create();
}

BaseLayer* GameDelegate::getRoleLayer(enFROM_TYPE from) {
    return RoleLayer::create(from);
}

// An unknown type and a mode with an empty table creator both give null, so callers must check the
// result before running it.
eng::Scene* GameDelegate::getGameScene(int gameType, BaseScene* room, bool restart) {
    const GameMode* mode = findGameMode(gameType);
    return mode && mode->table ? mode->table(room, restart) : nullptr;
}
