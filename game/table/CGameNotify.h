// The game notification dispatch: a mode's TCP sink for connection events, replies and table pushes.
#pragma once

#include "engine/base/Array.h"
#include "game/network/MCClient.h"
#include "game/session/SessionTypes.h"
#include "game/table/GameNotifySinks.h"

class CCRequest;

class CGameNotify : public mc::MCClientNotify {
public:
    static constexpr const char* kEnterGame = "MainScene::enterGameCallback";
    static constexpr const char* kTicketFailure = "BaseScene::checkTicketFailureCallback";

    explicit CGameNotify(enGAME_TYPE type);
    // Connection events are told from replies by the kind first: a reply whose result code is 1 to
    // 4 is a reply.
    void onDataReceived(mc::MCClient* client, _tagCONTEXT_HEAD* head, REQUEST* request) override;
    ~CGameNotify() override;
    virtual void NTF_SystemMsg(int subId, void* data, int len);
    virtual int NTF_ResponseFailed(int waitId, int result, void* body, int len);
    virtual void OnSocketConnectAgain();
    virtual void OnNotifyResponse(int waitId, int result, void* body, int len);
    // Bodies are checked against their lengths and chairs against 0..2 before anything reads them;
    // a bad one is dropped with a log line.
    virtual void OnNotifyReceived(int msgId, void* body, int len, bool live);
    virtual void PushRequest(int msgId, void* body, int len);
    // The first held push (still owned by the queue), or null.
    virtual CCRequest* PopFrstRequest();
    virtual void RemoveFrstRequest();
    virtual int RequestCount();

    // Delivers the pushes held when it starts, once each, so it ends even if the deal starts again
    // meanwhile (those pushes are then held anew, in order).
    virtual void ReplayRequests();
    // Drops every held push: a reconnection or a new hand makes them stale.
    virtual void ClearRequests();

    void NotifyEnable(bool enable) { m_bEnabled = enable; }
    bool IsEnabled() const { return m_bEnabled; }
    void SetRoomScene(CGameNotifyRoom* scene);
    void SetGameScene(CGameNotifyTable* scene);
    enGAME_TYPE GetGameType() const { return m_nGameType; }
    int GetSceneKind() const { return m_nSceneKind; }
    CGameNotifyRoom* GetRoomScene() const { return m_pRoomScene; }
    CGameNotifyTable* GetGameScene() const { return m_pGameScene; }

    // Consecutive lost-link events, shared by every mode's dispatch.
    static int LostLinkCount();
    static void SetLostLinkCount(int count);

protected:
    // The registered scene of the current kind, or null.
    CGameNotifyScene* CurrentScene() const;
    void OnTalentTriggers(const void* body, int len);

private:
    bool m_bEnabled = true;
    eng::Array* m_pHeld = nullptr;
    enGAME_TYPE m_nGameType;
    int m_nSceneKind = 0;
    CGameNotifyRoom* m_pRoomScene = nullptr;
    CGameNotifyTable* m_pGameScene = nullptr;
};
