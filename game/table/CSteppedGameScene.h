// The table of a server that moves the other seats only when asked (the offline server, the Challenge's):
// every clock runs hidden, and a clock that runs out asks the server for its next step.
#pragma once

#include <utility>

#include "game/table/CGameScene.h"

class CSteppedGameScene : public CGameScene {
public:
    // Asks the server to act for the seat whose turn it is.
    virtual bool GR_NextSetp() = 0;

    // Every turn clock runs hidden.
    void SetTimer(int view, int seconds, bool visible) override;
    // Another seat: the server's next step at once, again every 3 s until a new clock starts. The own seat:
    // the shared automatic move only when the player must lead a last single card; otherwise the turn
    // stays open.
    void OnTimerUp(eng::Ref* sender) override;
    // The 3 s repeat: the next step again, unless the turn is the own seat's.
    void OnPlayerOffline(float dt) override;

protected:
    CSteppedGameScene(enGAME_TYPE type, TableSetup setup) : CGameScene(type, std::move(setup)) {}
};
