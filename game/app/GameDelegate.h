// The one scene factory: forwards each operation to the creator of that screen.
#pragma once

#include "game/platform/Singleton.h"
#include "game/ui/IGameDelegate.h"

// Stateless. Screens of the lobby, the modes and the offline table that are not part of this
// build yet answer null (see IGameDelegate for what callers do).
class GameDelegate : public IGameDelegate, public Singleton<GameDelegate> {
public:
    // Offline play's table, found in the list of modes like every other table.
    eng::Scene* getGameOfflineScene() override;
    eng::Scene* getStartScene() override;
    eng::Scene* getRoleSelectScene() override;
    eng::Scene* getMainScene(bool openLogin) override;
    BaseLayer* getSettingLayer(enFROM_TYPE from) override;
    BaseLayer* getShopSelectLayer() override;
    BaseLayer* getShopLayer(enSHOP_TYPE kind) override;
    BaseLayer* getFirstPayLayer(CMainTopLayerListener* listener) override;
    BaseLayer* getPayLayer() override;
    BaseLayer* getRoleLayer(enFROM_TYPE from) override;
    // The table of the mode of that type in the list of modes (GameModes.h); null when the type has no row
    // or its table is not built.
    eng::Scene* getGameScene(int gameType, BaseScene* room, bool restart) override;

private:
    friend class Singleton<GameDelegate>;
    GameDelegate() = default;
};
