// The game request path: send, await, queue, and the offline short cut.
#include "game/table/CGameRequest.h"

#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "game/table/CCRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameServerBase.h"
#include "game/table/GameRecords.h"

// Sends a mode's requests over the one kept client, with at most one reply awaited at a time.
// ProcessRequest sends at once while the status in CGameResponse is 0 and records the new session
// and wait id there; otherwise it copies the request into the queue. ProcessFirstRequest takes the
// oldest entry once the status is 0 again, so the status has to be cleared before the queue can
// move. Offline play bypasses all this and hands requests straight to the installed server.
CCRequest* CCRequest::create(int waitId, int msgId, const void* body, int len) {
    CCRequest* entry = eng::createAutoreleased<CCRequest>();
    entry->m_nWaitId = waitId;
    entry->m_nMsgId = msgId;
    if (body && len > 0) {
        const char* bytes = static_cast<const char*>(body);
        entry->m_body.assign(bytes, bytes + len);
    }
    return entry;
}

CCRequest* CCRequest::create(const CCRequest* other) {
    if (!other) return nullptr;
    CCRequest* entry = eng::createAutoreleased<CCRequest>();
    entry->m_nWaitId = other->m_nWaitId;
    entry->m_nMsgId = other->m_nMsgId;
    entry->m_body = other->m_body;
    return entry;
}

CGameRequest::CGameRequest() {
    m_pQueue = eng::Array::create();
    m_pQueue->retain();
}

CGameRequest::~CGameRequest() {
    if (m_pClient) m_pClient->destroy();
    delete m_pServer;
    m_pQueue->release();
}

void CGameRequest::Init(mc::MCClient* client) {
    // Passing the client already kept changes nothing; passing null drops the kept one.
    if (m_pClient && m_pClient != client) {
        m_pClient->disconnect();
        m_pClient->destroy();
    }
    m_pClient = client;
}

void CGameRequest::Reset() {
    m_pQueue->removeAllObjects();
}

void CGameRequest::SetCurScene(IRequestWaiting* scene) {
    m_pCurScene = scene;
}

bool CGameRequest::ProcessExist(int waitId) {
    for (eng::Ref* object : *m_pQueue) {
        CCRequest* entry = static_cast<CCRequest*>(object);
        if (entry->waitId() == waitId) return true;
    }
    return false;
}

void CGameRequest::ProcessFirstRequest() {
    if (m_pQueue->empty() || CGameResponse::instance()->GetStatus() != 0) return;
    CCRequest* first = static_cast<CCRequest*>(m_pQueue->objectAtIndex(0));
    first->retain();
    // Removed before it is sent, because ProcessExist would otherwise find this entry and drop the
    // request. The retain above keeps its body alive meanwhile.
    m_pQueue->removeObjectAtIndex(0);
    ProcessRequest(first->waitId(), first->msgId(), first->body(), first->length());
    first->release();
}

void CGameRequest::ProcessRequest(int waitId, int msgId, void* body, int len) {
    if (len < 0 || (len > 0 && !body)) return;
    if (m_bOffline) {
        if (m_pServer) m_pServer->OnRequest(msgId, body, len);
        return;
    }
    if (!m_pClient) {
        eng::log("CGameRequest: no game connection, request %d not sent", msgId);
        return;
    }
    // Goes out even while a reply is awaited, without touching the queue or the status.
    if (waitId == table::kWaitNone) {
        m_pClient->sendRequest(msgId, body, len, false);
        return;
    }
    // Only the queue is searched, so a repeat of the request now awaited is still queued, once.
    if (ProcessExist(waitId)) return;
    CGameResponse* waiting = CGameResponse::instance();
    if (waiting->GetStatus() != 0) {
        // The entry copies the body, since callers pass the address of a local struct.
        m_pQueue->addObject(CCRequest::create(waitId, msgId, body, len));
        return;
    }
    int session = m_pClient->sendRequest(msgId, body, len, true);
    waiting->SetSession(session);
    waiting->SetStatus(waitId);
    if (m_pCurScene) {
        bool fast = Global::instance()->NetworkState == 1;
        m_pCurScene->ShowRequestWaiting(fast ? kFastDelay : kSlowDelay, fast ? kFastTimeout : kSlowTimeout);
    }
}

bool CGameRequest::SendMsgToServer(unsigned long subId, void* note, unsigned long len) {
    if (!m_pClient) return false;
    // The limit is 1048576 bytes, so the length fits the int field of the head.
    if (len > (1u << 20) || (len > 0 && !note)) return false;
    std::vector<char> buffer(len + table::kNoteHead, 0);
    tagNOTE_HEAD head;
    head.UserID = Global::instance()->UserInfo->UserID;
    head.SubID = static_cast<int>(subId);
    head.Length = static_cast<int>(len);
    std::memcpy(buffer.data(), &head, sizeof head);
    if (len > 0) std::memcpy(buffer.data() + table::kNoteHead, note, len);
    m_pClient->sendRequest(table::kMsgClientNote, buffer.data(), static_cast<int>(buffer.size()), false);
    return true;
}

void CGameRequest::Reconnection() {
    // Status and queue go first: a reply awaited on the old link would otherwise keep new requests
    // queued.
    CGameResponse::instance()->Reset();
    Reset();
    if (m_pClient) m_pClient->reconnection(3);
}

void CGameRequest::Disconnect() {
    if (m_pClient) m_pClient->disconnect();
}

void CGameRequest::SendPulse() {
    ProcessRequest(table::kWaitNone, table::kMsgPulse, nullptr, 0);
}

void CGameRequest::SJon_ProcessRequest(int waitId, int msgId, const char* text) {
    if (!text) return;
    // The terminating zero is not sent: "abc" goes out as 3 bytes, an empty text as null with
    // length 0.
    std::vector<char> copy(text, text + std::strlen(text));
    ProcessRequest(waitId, msgId, copy.empty() ? nullptr : copy.data(), static_cast<int>(copy.size()));
}

void CGameRequest::SetOfflineMode(CGameServerBase* server) {
    if (m_pServer != server) delete m_pServer;
    m_pServer = server;
    m_bOffline = server != nullptr;
}
