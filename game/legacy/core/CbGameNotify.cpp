// The legacy protocol's receiver: connection events, the queue's moves, and the word and slot tables that
// hand each read record to the registered scenes.
#include "game/legacy/core/CbGameNotify.h"

#include <climits>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/services/HttpResponse.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/core/CbGameResponse.h"
#include "game/legacy/core/CbReaders.h"
#include "game/rules/IntRange.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/WebService.h"
#include "game/table/CGameNotify.h"
#include "game/table/CTableState.h"
#include "game/table/PushReaders.h"

namespace {

// Kept outside the scenes, so the count carries on when one scene replaces another.
int g_lostLinks = 0;

// The legacy stack's game type, as the hall's enter-game callback carries it.
constexpr int kLegacyGameType = 2;

// The user the refusal reports and the stack's own requests name.
int userId() {
    return Global::instance()->UserInfo->UserID;
}

}  // namespace

using namespace legacy;

// The three tables are filled here, before anything can arrive. A slot without a row in the
// success or failure table is passed over silently.
CbGameNotify::CbGameNotify() {
    AddWordRows();
    AddSuccessRows();
    AddFailureRows();
}

CbGameNotify::~CbGameNotify() = default;

int CbGameNotify::LostLinkCount() {
    return g_lostLinks;
}

void CbGameNotify::SetLostLinkCount(int count) {
    g_lostLinks = count;
}

// The same scene arrives through two interfaces, and the last scene to register becomes the one
// that gets waiting and link events. The handler only borrows the pointers, so a scene must be
// cleared before it is destroyed.
void CbGameNotify::InitRoomScene(ICbScene* scene, ICbRoomScene* room) {
    m_pCurScene = m_pRoomBase = scene;
    m_pRoomScene = room;
    CbGameManage::instance()->setSceneStatus(CbGameManage::kSceneRoom);
}

void CbGameNotify::InitGameScene(ICbScene* scene, ICbTableScene* table) {
    m_pCurScene = m_pGameBase = scene;
    m_pGameScene = table;
    CbGameManage::instance()->setSceneStatus(CbGameManage::kSceneTable);
}

void CbGameNotify::InitRestScene(ICbScene* scene, ICbRestScene* rest) {
    m_pCurScene = m_pRestBase = scene;
    m_pRestScene = rest;
    CbGameManage::instance()->setSceneStatus(CbGameManage::kSceneRest);
}

void CbGameNotify::ClearRoomScene() {
    // The next scene may register before the old one clears: if a table has already taken over,
    // m_pCurScene is the table's and must stay. The scene status is not touched, so a link lost
    // between two scenes still counts as lost inside the legacy stack.
    if (m_pCurScene == m_pRoomBase) m_pCurScene = nullptr;
    m_pRoomBase = nullptr;
    m_pRoomScene = nullptr;
}

void CbGameNotify::ClearGameScene() {
    if (m_pCurScene == m_pGameBase) m_pCurScene = nullptr;
    m_pGameBase = nullptr;
    m_pGameScene = nullptr;
}

void CbGameNotify::ClearRestScene() {
    if (m_pCurScene == m_pRestBase) m_pCurScene = nullptr;
    m_pRestBase = nullptr;
    m_pRestScene = nullptr;
}

void CbGameNotify::ClearAll() {
    ClearRoomScene();
    ClearGameScene();
    ClearRestScene();
    m_pCurScene = nullptr;
    m_pTopLayer = nullptr;
    m_pSupplyLayer = nullptr;
    m_pResultLayer = nullptr;
}

void CbGameNotify::onDataReceived(mc::MCClient*, _tagCONTEXT_HEAD* head, REQUEST* request) {
    if (!request) return;
    const int id = request->nRequestID;
    // Data and length are made to agree: a null pointer or a length of 0 or less becomes null with
    // 0, so the readers get no length without bytes behind it.
    const void* body = request->nDataLen > 0 ? request->pData : nullptr;
    const int len = body ? request->nDataLen : 0;
    if (request->nKind == MC_KIND_EVENT) {
        if (id == MC_EVENT_CONNECTED)
            OnConnected();
        else if (id == 1 || id == MC_EVENT_FAILED || id == MC_EVENT_CLOSED)
            OnLinkLost();
        else
            eng::log("CbGameNotify: connection event %d ignored", id);
        return;
    }
    // A missing head counts as session 0, which can match no request, because the look-up asks for
    // a session of at least 1.
    OnNotifyReceived(request->nKind, head ? head->nSessionID : 0, id, body, len);
}

void CbGameNotify::OnConnected() {
    // The queue is emptied first: done after the new room is made below, it would also throw away
    // any requests that room had queued.
    CbGameRequest::instance()->ClearQueue();
    if (m_pCurScene) m_pCurScene->HideWaiting();
    // With no legacy scene registered yet, the connection was asked for from the hall, so the hall
    // is told and the lost-link count starts again. Otherwise the count stands and a new room
    // takes over.
    if (CbGameManage::instance()->getSceneStatus() == CbGameManage::kSceneNone) {
        g_lostLinks = 0;
        web::post(CGameNotify::kEnterGame,
                  HttpCallBackInfo::create(true, "", eng::Integer::create(kLegacyGameType)));
        return;
    }
    ReplaceWithRoomScene();
}

void CbGameNotify::OnLinkLost() {
    if (CbGameManage::instance()->getSceneStatus() == CbGameManage::kSceneNone) {
        web::post(CGameNotify::kEnterGame,
                  HttpCallBackInfo::create(false, "", eng::Integer::create(kLegacyGameType)));
        return;
    }
    // The count stops at INT_MAX, since a wrap to a negative number would pass the test for 2 or
    // fewer below and bring mode 1 back.
    if (g_lostLinks < INT_MAX) ++g_lostLinks;
    if (!m_pCurScene) {
        ReplaceWithRoomScene();
        return;
    }
    m_pCurScene->HideWaiting();
    // The count already includes this loss: the first and second give mode 1, the third and later
    // ones mode 2.
    m_pCurScene->onReconnFailure(g_lostLinks <= 2 ? 1 : 2);
}

void CbGameNotify::ReplaceWithRoomScene() {
    if (m_pSceneHost)
        m_pSceneHost->ReplaceWithRoomScene();
    else
        eng::log("CbGameNotify: no scene host, the running scene stays");
}

void CbGameNotify::OnNotifyReceived(int kind, int session, int word, const void* body, int len) {
    // Only the reply to the request in flight frees its slot: queued slots wait with session 0, as every
    // push carries, so a look-up by session alone would free one of them and lose its reply.
    int slot = -1;
    if (kind == MC_KIND_REPLY) {
        const std::deque<legacy::MYREQUEST>& queue = CbGameManage::instance()->m_RequestQueue;
        if (session >= 1 && !queue.empty() &&
            CbGameResponse::instance()->sessionOf(queue.front().slot) == session)
            slot = queue.front().slot;
        else
            eng::log("CbGameNotify: reply %d of session %d matches no request in flight", word, session);
    }
    // The overlay goes before any handler runs, so that a handler which shows it again is not
    // undone.
    if (m_pCurScene) m_pCurScene->HideWaiting();
    // The slot was copied out above because the queue's front may change here; the handlers below
    // work from that copy.
    if (slot >= 0) CbGameRequest::instance()->OnReplyArrived();
    auto row = m_words.find(word);
    // A word with a row goes to that row whether it came as a push or as a reply. Among the rest,
    // a reply is treated as a failure of its request and a push is dropped.
    if (row != m_words.end()) {
        // A success without its slot has nobody to go to.
        if (word != table::kResultOk || kind == MC_KIND_REPLY) row->second(slot, body, len);
        return;
    }
    if (kind == MC_KIND_REPLY) NTF_ResponseFailed(slot, word, body, len);
}

void CbGameNotify::NTF_OperateSucceeded(int slot, const void* body, int len) {
    // A row is found by the slot of the request answered, not by the word, so one success code
    // serves every kind of request.
    auto row = m_succeeded.find(slot);
    if (row != m_succeeded.end()) row->second(table::kResultOk, body, len);
}

void CbGameNotify::NTF_ResponseFailed(int slot, int result, const void* body, int len) {
    // A busy room is not passed to the slot's failure row. OnNotifyReceived has just hidden the
    // overlay, so it is shown again here.
    if (result == table::kResultRoomBusy) {
        if (m_pCurScene) m_pCurScene->ShowWaiting(kBusyDelay, kBusyTimeout);
        return;
    }
    auto row = m_failed.find(slot);
    if (row != m_failed.end()) row->second(result, body, len);
}

void CbGameNotify::NTF_GameMsg(const void* body, int len) {
    table::SystemNote note;
    if (!table::ReadSystemNote(body, len, note)) return;
    if (note.subId < table::kNoteFirst || note.subId > table::kNoteLast) return;
    const int n = static_cast<int>(note.data.size());
    // An empty note is passed on as null with length 0, which NTF_SystemMsg turns down as naming
    // no chair.
    NTF_SystemMsg(note.subId, n > 0 ? note.data.data() : nullptr, n);
}

void CbGameNotify::NTF_SystemMsg(int subId, const void* data, int len) {
    if (subId != table::kNoteComputerOn && subId != table::kNoteComputerOff &&
        subId != table::kNoteBackOnline)
        return;
    // The chair is read from the first word of the data, so fewer than 4 bytes cannot name one.
    if (!data || len < 4) {
        eng::log("CbGameNotify: note %d of %d bytes names no chair", subId, len);
        return;
    }
    const int chair = table::ReadWord(data, 0);
    // The chair comes off the wire, so it is checked before a scene can use it to pick a seat.
    if (!CTableState::IsChair(chair)) {
        eng::log("CbGameNotify: note %d at chair %d dropped", subId, chair);
        return;
    }
    if (!m_pGameScene) return;
    // Being back on line clears the off-line mark; the other two notes set or clear auto-play, on
    // for kNoteComputerOn and off for kNoteComputerOff.
    if (subId == table::kNoteBackOnline)
        m_pGameScene->NTF_Player_OffLine(chair, false);
    else
        m_pGameScene->NTF_Player_AutoPlay(chair, subId == table::kNoteComputerOn);
}

void CbGameNotify::WriteLog(const std::string& text) {
    // The answer comes later through WriteLogComplete, which only logs it, so the caller learns
    // nothing of the outcome.
    web::get(web::logReportAddress(text), this, &CbGameNotify::WriteLogComplete);
}

void CbGameNotify::WriteLogComplete(eng::HttpClient*, eng::HttpResponse* response) {
    if (!response || !response->isSucceed()) {
        eng::log("CbGameNotify: log report went unanswered");
        return;
    }
    const std::vector<char>& data = response->getResponseData();
    // The response bytes carry no closing zero, so the length is given explicitly, and at most 200
    // of them are logged.
    eng::log("CbGameNotify: log report answered %.*s",
             static_cast<int>(data.size() > 200 ? 200 : data.size()), data.data());
}

// The format must hold exactly one %d, as the user id is the only argument; a text longer than 63
// characters is cut.
void CbGameNotify::WriteRefusal(const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, userId());
    WriteLog(text);
}

void CbGameNotify::AddSuccess(int slot, std::function<void()> handle) {
    // The wrapper drops the result, body and length, so a success handler added here learns only
    // that its request succeeded. A second row for a slot replaces the first.
    m_succeeded[slot] = [handle](int, const void*, int) { handle(); };
}

void CbGameNotify::AddFailure(int slot, SlotRun run) {
    // Failure rows keep the full signature, so one handler can tell the result codes apart and
    // read the body.
    m_failed[slot] = std::move(run);
}
