// The game request path: the mode's TCP client, one awaited reply, a queue, the waiting overlay, offline
// play.
#pragma once

#include "engine/base/Array.h"
#include "game/platform/Singleton.h"

namespace mc {
class MCClient;
}
class CGameServerBase;

// The scene whose waiting overlay shows while a reply is awaited. The request path knows no window: the
// table's scene base answers it with its overlay.
class IRequestWaiting {
public:
    virtual void ShowRequestWaiting(float delay, float timeout) = 0;

protected:
    ~IRequestWaiting() = default;
};

class CGameRequest : public Singleton<CGameRequest> {
public:
    // Overlay timing by the session's network kind: kind 1 waits less before it shows and gives up.
    static constexpr float kFastDelay = 2, kFastTimeout = 5, kSlowDelay = 5, kSlowTimeout = 10;

    CGameRequest();
    virtual ~CGameRequest();

    // Keeps the client. A client kept before is disconnected and destroyed first, so one mode's
    // connection never outlives the next mode's entry.
    virtual void Init(mc::MCClient* client);
    // Empties the queue.
    virtual void Reset();
    // The scene whose waiting overlay shows while a reply is awaited; null forgets it.
    virtual void SetCurScene(IRequestWaiting* scene);
    virtual bool ProcessExist(int waitId);
    // Sends the first queued request when no reply is awaited.
    virtual void ProcessFirstRequest();
    // Offline: straight to the installed server. Wait id 0: sent, not awaited. A wait id already
    // queued: dropped. A reply awaited: queued. Otherwise sent and awaited with the overlay.
    // Without a client nothing is sent and nothing is awaited.
    virtual void ProcessRequest(int waitId, int msgId, void* body, int len);
    // A client note (229510): head {user id, sub id, length} and the note; never queued or awaited.
    // False when there is no client or the note is too long to frame.
    virtual bool SendMsgToServer(unsigned long subId, void* note, unsigned long len);
    virtual void Reconnection();
    virtual void Disconnect();
    virtual void SendPulse();
    virtual void SJon_ProcessRequest(int waitId, int msgId, const char* text);
    // A server switches offline play on and is kept (a server kept before is destroyed); null
    // switches it off and destroys the kept one.
    virtual void SetOfflineMode(CGameServerBase* server);

    bool IsOffline() const { return m_bOffline; }
    mc::MCClient* GetClient() const { return m_pClient; }
    IRequestWaiting* GetCurScene() const { return m_pCurScene; }
    int QueueCount() const { return static_cast<int>(m_pQueue->count()); }

private:
    bool m_bOffline = false;
    CGameServerBase* m_pServer = nullptr;
    mc::MCClient* m_pClient = nullptr;
    IRequestWaiting* m_pCurScene = nullptr;
    eng::Array* m_pQueue = nullptr;
};
