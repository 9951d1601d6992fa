// The emulated game server of offline play: requests applied to the offline table, answered with pushes.
#pragma once

#include "game/modes/offline/core/GameTable.h"
#include "game/table/CGameServerBase.h"
#include "game/table/GameRecords.h"

class CBufferMy;

namespace GameOffline {

// Everything is answered with pushes before OnRequest returns; nothing is ever answered with a reply except
// a rejected own play or pass (see OnRequest).
class CGameServer : public CGameServerBase {
public:
    explicit CGameServer(IOfflineSettings* settings = nullptr);
    ~CGameServer() override;

    // A rejected play or pass sent by the player (not one made by a step) is answered with a failed reply
    // on the play's wait id and logged: the table scene then takes its early-shown cards back and keeps the
    // turn, instead of waiting for a push that never comes.
    void OnRequest(int msgId, void* body, int len) override;

    // Delivery; tests capture here.
    virtual void NotifyTablePlayers(int msgId, void* body, int len);
    virtual void NotifyRejected(int waitId);

    CGameTable& GetTable() { return m_Table; }
    // Inside OnRequest (pushes are being delivered).
    bool IsBusy() const { return m_nDepth > 0; }
    // Computer moves the table refused and a fallback replaced.
    int RefusedMoves() const { return m_nRefusedMoves; }

protected:
    void OnStartGame(CBufferMy& buffer);
    void OnAuctionBanker(CBufferMy& buffer);
    void OnThrowCards(CBufferMy& buffer, int len);
    void OnRobBanker(CBufferMy& buffer);
    void OnPassCards(CBufferMy& buffer);
    void OnNextStep();
    void OnAutoPlay();
    void OnGameWin();

    bool HandleAuction(tagC_AUCTION_BANKER& request);
    bool HandleRob(tagC_ROB_BANKER& request);
    bool HandleThrow(tagTHROW_CARDS& play);
    bool HandlePass(tagPASS_CARDS& pass);
    void refused(int chair, unsigned long status, int detail);

private:
    CGameTable m_Table;
    int m_nDepth = 0;
    int m_nRefusedMoves = 0;
};

}  // namespace GameOffline
