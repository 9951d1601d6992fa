// The legacy protocol's sending side: requests keyed by slot, one in flight, the rest queued in the
// session record.
#pragma once

#include "game/platform/Singleton.h"

namespace mc {
class MCClient;
}

// Without a client (Init was never called, as in the product, where nothing binds the legacy stack to a
// connection) nothing is sent and nothing is queued.
class CbGameRequest : public Singleton<CbGameRequest> {
public:
    // Bodies of the requests the stack builds itself.
    static constexpr int kWealthBody = 20;       // user id
    static constexpr int kRewardTableBody = 20;  // current room id

    virtual ~CbGameRequest() = default;

    // Keeps the client (not owned) and forgets every pending slot and queued request.
    virtual void Init(mc::MCClient* client);
    mc::MCClient* GetClient() const { return m_pClient; }

    // Not awaited: sent at once, nothing remembered. Awaited: dropped when the slot is pending already;
    // otherwise queued behind the request in flight, or sent now when nothing is in flight. A send that
    // yields no session (not connected) drops that request, frees its slot and sends the next queued one,
    // so the queue never stalls. The current legacy scene shows its waiting overlay while a request is in
    // flight (2 s / 5 s on the fast network kind, else 5 s / 10 s).
    virtual void ProcessRequest(int slot, int requestId, const void* body, int length, bool awaitReply);
    // Sends with a reply awaited; the session number, below 1 when not sent.
    virtual int ProcessRequest(int requestId, const void* body, int length);
    // The reply to the request in flight has come: that request leaves the queue and the next one goes.
    virtual void OnReplyArrived();
    // Empties the queue and the pending slots (the connection was made again).
    virtual void ClearQueue();

    // A client note (229510): head {user id, sub id, length} and the data; never awaited. The first
    // argument is not read.
    virtual void SendMsgToServer(int unused, int userId, unsigned long subId, unsigned long length,
                                 const void* data);
    // Slot 0, 500005, no body, not awaited.
    virtual void SendPulse();
    // Slot 16: the wealth, for the session's user.
    virtual void GetWealth();
    // Slot 18: the reward table of the session record's current room.
    virtual void GetRewardTable();
    virtual void Disconnect();
    // At most three tries.
    virtual void Reconnection();

private:
    // Sends the queue's front; fronts that get no session are dropped with their slots until one goes.
    void SendFront();

    mc::MCClient* m_pClient = nullptr;
};
