// The legacy protocol's sending side: the slot queue, the one request in flight and the stack's own
// requests.
#include "game/legacy/core/CbGameRequest.h"

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameResponse.h"
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/GameRecords.h"

namespace {

// A note of more than this is no note the table sends.
constexpr unsigned long kMaxNote = 1u << 20;

// Read afresh for each request, so a change of user takes effect at once. UserInfo has to be set
// before a request is built.
int userId() {
    return Global::instance()->UserInfo->UserID;
}

}  // namespace

// The queue is emptied because its session numbers belong to the former connection. A null client
// is accepted and turns sending off.
void CbGameRequest::Init(mc::MCClient* client) {
    m_pClient = client;
    ClearQueue();
}

// Both must be cleared together: a slot left pending without its queue entry would make add refuse
// every later request of that slot.
void CbGameRequest::ClearQueue() {
    CbGameResponse::instance()->clear();
    CbGameManage::instance()->m_RequestQueue.clear();
}

// The -1 is below 1, so SendFront treats a missing client like any failed send.
int CbGameRequest::ProcessRequest(int requestId, const void* body, int length) {
    if (!m_pClient) return -1;
    return m_pClient->sendRequest(requestId, body, length, true);
}

void CbGameRequest::ProcessRequest(int slot, int requestId, const void* body, int length, bool awaitReply) {
    if (length < 0 || (length > 0 && !body)) {
        eng::log("CbGameRequest: request %d of slot %d with no body of %d bytes not sent", requestId, slot,
                 length);
        return;
    }
    if (!m_pClient) {
        eng::log("CbGameRequest: no game connection, request %d of slot %d not sent", requestId, slot);
        return;
    }
    if (!awaitReply) {
        m_pClient->sendRequest(requestId, body, length, false);
        return;
    }
    CbGameResponse* pending = CbGameResponse::instance();
    // Session 0 marks the slot as taken but not yet sent; SendFront fills in the real number. A
    // slot already pending ends the call here, before anything is queued.
    if (!pending->add(slot, 0)) return;
    std::deque<legacy::MYREQUEST>& queue = CbGameManage::instance()->m_RequestQueue;
    legacy::MYREQUEST entry;
    entry.slot = slot;
    entry.requestId = requestId;
    entry.length = length;
    // The body is copied because it may wait behind other requests, long after a caller's local
    // array, such as the one in GetWealth, is gone.
    if (length > 0) {
        const char* bytes = static_cast<const char*>(body);
        entry.body.assign(bytes, bytes + length);
    }
    queue.push_back(std::move(entry));
    // A request in flight stays at the front until its reply comes, so a size of 1 means nothing
    // else was waiting. With one in flight the new entry makes it 2 and waits for OnReplyArrived.
    if (queue.size() == 1) SendFront();
    legacy::ICbScene* scene = CbGameNotify::instance()->GetCurScene();
    // The queue is empty here if SendFront had to drop the request, and then there is nothing to
    // wait for.
    if (scene && !queue.empty()) {
        const bool fast = Global::instance()->NetworkState == 1;
        scene->ShowWaiting(fast ? CGameRequest::kFastDelay : CGameRequest::kSlowDelay,
                           fast ? CGameRequest::kFastTimeout : CGameRequest::kSlowTimeout);
    }
}

void CbGameRequest::SendFront() {
    std::deque<legacy::MYREQUEST>& queue = CbGameManage::instance()->m_RequestQueue;
    CbGameResponse* pending = CbGameResponse::instance();
    while (!queue.empty()) {
        const legacy::MYREQUEST& front = queue.front();
        const int session =
            ProcessRequest(front.requestId, front.body.empty() ? nullptr : front.body.data(), front.length);
        if (session >= 1) {
            pending->update(front.slot, session);
            return;
        }
        // Nothing answers a request that was not sent: waiting for it would hold every later one.
        eng::log("CbGameRequest: request %d of slot %d not sent, dropped", front.requestId, front.slot);
        // front refers into the queue, so its slot must be used before pop_front destroys the
        // entry.
        pending->del(front.slot);
        queue.pop_front();
    }
}

// Does not check which request was answered, so call it only for a reply that matches the front.
// An empty queue is left alone.
void CbGameRequest::OnReplyArrived() {
    std::deque<legacy::MYREQUEST>& queue = CbGameManage::instance()->m_RequestQueue;
    if (queue.empty()) return;
    CbGameResponse::instance()->del(queue.front().slot);
    queue.pop_front();
    SendFront();
}

void CbGameRequest::SendMsgToServer(int, int user, unsigned long subId, unsigned long length,
                                    const void* data) {
    if (!m_pClient) return;
    // Checking the limit first keeps the buffer size and the casts to int below in range.
    if (length > kMaxNote || (length > 0 && !data)) {
        eng::log("CbGameRequest: note %lu of %lu bytes not sent", subId, length);
        return;
    }
    // With no data the buffer is just kNoteHead bytes, so tagNOTE_HEAD must not be larger than
    // that.
    std::vector<char> buffer(length + table::kNoteHead, 0);
    tagNOTE_HEAD head;
    head.UserID = user;
    head.SubID = static_cast<int>(subId);
    head.Length = static_cast<int>(length);
    std::memcpy(buffer.data(), &head, sizeof head);
    if (length > 0) std::memcpy(buffer.data() + table::kNoteHead, data, length);
    m_pClient->sendRequest(table::kMsgClientNote, buffer.data(), static_cast<int>(buffer.size()), false);
}

// Not awaited, so a pulse goes out even while a request is in flight and never holds up the queue.
void CbGameRequest::SendPulse() {
    ProcessRequest(legacy::kSlotPulse, table::kMsgPulse, nullptr, 0, false);
}

void CbGameRequest::GetWealth() {
    // 20 bytes make five ints: the user id, then four zeros from the initializer.
    int body[kWealthBody / 4] = {userId()};
    ProcessRequest(legacy::kSlotWealth, table::kMsgWealth, body, kWealthBody, true);
}

void CbGameRequest::GetRewardTable() {
    int body[kRewardTableBody / 4] = {CbGameManage::instance()->getRoomID()};
    ProcessRequest(legacy::kSlotRewardTable, GameCB::cb::kMsgRewardTable, body, kRewardTableBody, true);
}

void CbGameRequest::Disconnect() {
    if (m_pClient) m_pClient->disconnect();
}

void CbGameRequest::Reconnection() {
    if (m_pClient) m_pClient->reconnection(3);
}
