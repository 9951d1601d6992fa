// What the game notification dispatch calls on the registered room and table scenes.
#pragma once

#include "game/session/SessionTypes.h"
#include "game/table/GameRecords.h"

// The room and table scenes implement these; the dispatch knows the scenes only through them, so
// the protocol links and is tested without a window.
class CGameNotifyScene {
public:
    virtual ~CGameNotifyScene() = default;
    virtual void NotifyHideWaiting() = 0;
    // A lost connection came back.
    virtual void OnSocketConnectAgain() = 0;
    // stage 1 while reconnecting, 2 when it has failed for good.
    virtual void OnReconnectFailed(int stage) = 0;
    // Non-zero when handled.
    virtual int NTF_ResponseFailed(int waitId, int result, void* body, int len) = 0;
    virtual void RES_LogoutRoom() = 0;
    virtual void RES_GetWealth(tagWEALTH* wealth) = 0;
};

// Virtual bases: the connection-aware scene base answers the shared operations once for both.
class CGameNotifyRoom : public virtual CGameNotifyScene {
public:
    virtual void RES_LoginRoom(void* body, int len) = 0;
};

// Every record handed over is whole and checked: its chairs are 0..2 or -1 where "none" is meant.
class CGameNotifyTable : public virtual CGameNotifyScene {
public:
    virtual bool DealCardIng() = 0;
    virtual void NTF_AuctionBanker(tagS_AUCTION_BANKER* bid) = 0;
    virtual void NTF_AuctionFinish(tagS_AUCTION_FINISHED* finish) = 0;
    // own: the play was shown at once by the own seat, before the server answered.
    virtual void NTF_ThrowCards(tagTHROW_CARDS* play, bool own) = 0;
    virtual void NTF_RobBanker(tagS_ROB_BANKER* rob) = 0;
    virtual void NTF_RobFinish(tagS_ROB_FINISHED* finish) = 0;
    virtual void NTF_PassCards(tagPASS_CARDS* pass) = 0;
    virtual void NTF_PlayerOffline(int chair, bool offline) = 0;
    virtual void NTF_PlayerComputer(int chair, bool on) = 0;
    virtual void NTF_TriggerTalent(tagTRIGGER_TALENT* trigger) = 0;
};
