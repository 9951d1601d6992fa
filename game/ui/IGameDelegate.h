// The scene factory's interfaces: the lobby's scenes and panels are created through them, so that
// the scene bases, the table and the modes never depend on the lobby; and the pause and resume
// hooks of the scene on screen.
#pragma once

namespace eng {
class Scene;
}
class BaseLayer;
class CMainTopLayerListener;

// Where a panel was opened from.
enum enFROM_TYPE { FROM_TYPE_LOBBY = 0, FROM_TYPE_GAME_ROOM = 1 };
// The goods of a shop.
enum enSHOP_TYPE { SHOP_TYPE_GOLD = 1, SHOP_TYPE_MEDAL = 2, SHOP_TYPE_COACH = 3 };

// Every operation answers a new object (never a reused one), autoreleased.
//
// Null: an operation answers null when its screen could not be made, or is not part of this
// build yet. Callers treat null as "nothing to show": a null scene is never handed to the
// director (the running scene stays) and a null panel is never stacked (AddTopLayer ignores it).
class IGameDelegate {
public:
    virtual eng::Scene* getGameOfflineScene() = 0;
    virtual eng::Scene* getStartScene() = 0;
    virtual eng::Scene* getRoleSelectScene() = 0;
    virtual eng::Scene* getMainScene(bool openLogin) = 0;
    virtual BaseLayer* getSettingLayer(enFROM_TYPE from) = 0;
    virtual BaseLayer* getShopSelectLayer() = 0;
    virtual BaseLayer* getShopLayer(enSHOP_TYPE kind) = 0;
    virtual BaseLayer* getFirstPayLayer(CMainTopLayerListener* listener) = 0;
    virtual BaseLayer* getPayLayer() = 0;
    virtual BaseLayer* getRoleLayer(enFROM_TYPE from) = 0;

protected:
    ~IGameDelegate() = default;
};

// The scene on screen, told when the application goes to the background and comes back.
class IGameDelegate2 {
public:
    virtual void onPause() = 0;
    virtual void onResume() = 0;

protected:
    ~IGameDelegate2() = default;
};
