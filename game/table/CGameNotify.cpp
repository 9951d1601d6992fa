// The game notification dispatch: connection flow, reply matching, the reply and push rows, held pushes.
#include "game/table/CGameNotify.h"

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/WebService.h"
#include "game/table/CCRequest.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CTableState.h"
#include "game/table/PushReaders.h"

namespace {

// Routes what the connection delivers: link events, replies to the request being waited for, and
// pushes. The constructor fills the tables of handlers; replies are then looked up by wait id and
// result, pushes by message id. Table pushes that come during a deal are queued in m_pHeld, and
// ReplayRequests feeds them back through OnNotifyReceived in their order. The scene kind decides
// whether a link event goes to a scene or is posted to the outside. This counter of lost links is
// shared by all instances.
int g_lostLinks = 0;

}  // namespace

CGameNotify::CGameNotify(enGAME_TYPE type) : m_nGameType(type) {
    m_pHeld = eng::Array::create();
    m_pHeld->retain();
    // The table's pushes: held while the scene deals, to the table scene only.
    AddPush(table::kPushAuction, Hold::kAtTable, table::ReadBid,
            [this](tagS_AUCTION_BANKER& r) { m_pGameScene->NTF_AuctionBanker(&r); });
    AddPush(table::kPushAuctionFinish, Hold::kAtTable, table::ReadBidEnd,
            [this](tagS_AUCTION_FINISHED& r) { m_pGameScene->NTF_AuctionFinish(&r); });
    AddPush(table::kPushThrow, Hold::kAtTable, table::ReadPlay,
            [this](tagTHROW_CARDS& r) { m_pGameScene->NTF_ThrowCards(&r, false); });
    AddPush(table::kPushRob, Hold::kAtTable, table::ReadRob,
            [this](tagS_ROB_BANKER& r) { m_pGameScene->NTF_RobBanker(&r); });
    AddPush(table::kPushRobFinish, Hold::kAtTable, table::ReadRobEnd,
            [this](tagS_ROB_FINISHED& r) { m_pGameScene->NTF_RobFinish(&r); });
    AddPush(table::kPushPass, Hold::kAtTable, table::ReadPass,
            [this](tagPASS_CARDS& r) { m_pGameScene->NTF_PassCards(&r); });
    // Seats, notes and talents are never held.
    AddPush(table::kPushOffline, Hold::kNever, table::ReadSeatOffline, [this](int& chair) {
        if (m_pGameScene) m_pGameScene->NTF_PlayerOffline(chair, true);
    });
    AddPush(table::kPushSystem, Hold::kNever, table::ReadSystemNote, [this](table::SystemNote& note) {
        if (note.subId < table::kNoteFirst || note.subId > table::kNoteLast) return;
        const int n = static_cast<int>(note.data.size());
        NTF_SystemMsg(note.subId, n > 0 ? note.data.data() : nullptr, n);
    });
    AddPush(table::kPushTalent, Hold::kNever, table::ReadTalents,
            [this](std::vector<tagTRIGGER_TALENT>& all) {
                // The scene is checked again for each trigger, so if a handler clears it the
                // remaining triggers are skipped.
                for (tagTRIGGER_TALENT& trigger : all)
                    if (m_pGameScene) m_pGameScene->NTF_TriggerTalent(&trigger);
            });
    AddSharedReplies();
}

void CGameNotify::AddSharedReplies() {
    // A refused room login ends the mode, timed out or not: the scene base shows the ticket failure.
    AddRow(table::kWaitLogin, kAnyFailure, false, [this](int, void*, int) {
        // With both scenes cleared the kind becomes kSceneNone, so a later connect event posts
        // kEnterGame instead of trying to resume a scene.
        SetGameScene(nullptr);
        SetRoomScene(nullptr);
        CGameResponse::instance()->Reset();
        CGameRequest::instance()->Reset();
        web::post(kTicketFailure);
    });
    AddRow(table::kWaitLogin, table::kResultOk, false, [this](int, void* body, int len) {
        if (m_pRoomScene) m_pRoomScene->RES_LoginRoom(body, len);
    });
    AddRow(table::kWaitLogout, table::kResultOk, false, [this](int, void*, int) {
        // A table scene takes precedence and the room is told only without one.
        if (m_pGameScene)
            m_pGameScene->RES_LogoutRoom();
        else if (m_pRoomScene)
            m_pRoomScene->RES_LogoutRoom();
    });
    AddFailurePath(table::kWaitLogout);
    AddReply<tagWEALTH>(table::kWaitWealth, table::kResultOk, table::ReadWealth, [this](tagWEALTH& wealth) {
        if (m_pGameScene)
            m_pGameScene->RES_GetWealth(&wealth);
        else if (m_pRoomScene)
            m_pRoomScene->RES_GetWealth(&wealth);
    });
    AddFailurePath(table::kWaitWealth);
    // A granted bid, rob or play is answered by its push; only a refusal needs the scene.
    AddFailurePath(table::kWaitAuction);
    AddFailurePath(table::kWaitRob);
    AddFailurePath(table::kWaitThrow);
    // A mode's rows, added in its constructor after these, are consulted first.
    m_sharedReplies = std::move(m_replies);
    // A moved-from vector has unspecified contents, so it is cleared before a mode adds its rows.
    m_replies.clear();
}

void CGameNotify::AddRow(int waitId, int result, bool failure, ReplyRun run) {
    m_replies.push_back({waitId, result, failure, std::move(run)});
}

// Matches any result but kResultOk. The failure mark makes OnNotifyResponse skip the row once the
// scene has timed out.
void CGameNotify::AddFailurePath(int waitId) {
    AddRow(waitId, kAnyFailure, true, [this, waitId](int result, void* body, int len) {
        NTF_ResponseFailed(waitId, result, body, len);
    });
}

// Gives null when nothing matches, which is normal: a granted bid has only a failure row, so its
// reply runs no handler. With a row for result 5 placed before a kAnyFailure row of the same wait
// id, 5 takes the first and 6 the second.
const CGameNotify::Reply* CGameNotify::FindReply(const std::vector<Reply>& rows, int waitId, int result) {
    // Rows of one wait id stand from the most to the least particular: the first that matches wins.
    for (const Reply& row : rows) {
        if (row.waitId != waitId) continue;
        if (row.result == result || row.result == kAnyResult ||
            (row.result == kAnyFailure && result != table::kResultOk))
            return &row;
    }
    return nullptr;
}

CGameNotify::~CGameNotify() {
    m_pHeld->release();
}

int CGameNotify::LostLinkCount() {
    return g_lostLinks;
}

void CGameNotify::SetLostLinkCount(int count) {
    g_lostLinks = count;
}

void CGameNotify::SetRoomScene(CGameNotifyRoom* scene) {
    m_pRoomScene = scene;
    m_nSceneKind = scene ? kSceneRoom : kSceneNone;
}

// Clearing the table falls back to the room scene if one is set, otherwise to kSceneNone.
void CGameNotify::SetGameScene(CGameNotifyTable* scene) {
    m_pGameScene = scene;
    if (scene)
        m_nSceneKind = kSceneTable;
    else
        SetRoomScene(m_pRoomScene);
}

// A kind other than table or room gives null, so callers must check even when a scene pointer is
// set.
CGameNotifyScene* CGameNotify::CurrentScene() const {
    if (m_nSceneKind == kSceneTable) return m_pGameScene;
    if (m_nSceneKind == kSceneRoom) return m_pRoomScene;
    return nullptr;
}

void CGameNotify::onDataReceived(mc::MCClient*, _tagCONTEXT_HEAD* head, REQUEST* request) {
    if (!m_bEnabled || !request) return;
    const int id = request->nRequestID;
    // Body and length are made to agree: either both are usable or they are null and 0.
    void* body = request->nDataLen > 0 ? request->pData : nullptr;
    const int len = body ? request->nDataLen : 0;
    if (request->nKind == MC_KIND_EVENT) {
        if (id == MC_EVENT_CONNECTED) {
            // The old wait and the queued requests belong to the previous connection and are
            // dropped, as are the held pushes when a scene resumes.
            CGameResponse::instance()->Reset();
            CGameRequest::instance()->Reset();
            if (m_nSceneKind != kSceneNone) {
                ClearRequests();
                OnSocketConnectAgain();
            } else {
                web::post(kEnterGame, HttpCallBackInfo::create(true, "", eng::Integer::create(m_nGameType)));
            }
            return;
        }
        if (m_nSceneKind == kSceneNone) {
            g_lostLinks = 0;
            web::post(kEnterGame, HttpCallBackInfo::create(false, "", eng::Integer::create(m_nGameType)));
            return;
        }
        // A connect event does not reset the count, so links that drop again before any data
        // arrives add up. The first and second loss report 1 to the scene, the third and later
        // ones 2.
        ++g_lostLinks;
        CGameNotifyScene* scene = CurrentScene();
        if (!scene) return;
        scene->NotifyHideWaiting();
        scene->OnReconnectFailed(g_lostLinks <= 2 ? 1 : 2);
        return;
    }
    // A reply or push proves that the link works.
    g_lostLinks = 0;
    if (request->nKind == MC_KIND_REPLY) {
        CGameResponse* waiting = CGameResponse::instance();
        // A reply counts only while something is waited for and its session matches. The status
        // doubles as the wait id, and the request id carries the result.
        if (head && waiting->GetStatus() != 0 && head->nSessionID == waiting->GetSession()) {
            if (CGameNotifyScene* scene = CurrentScene()) scene->NotifyHideWaiting();
            int waitId = waiting->GetStatus();
            // Reset comes before the handler, so a new wait started by the handler is not wiped.
            waiting->Reset();
            OnNotifyResponse(waitId, id, body, len);
        }
        // Runs for an unmatched reply too, so the request queue keeps moving.
        CGameRequest::instance()->ProcessFirstRequest();
        return;
    }
    OnNotifyReceived(id, body, len, true);
}

int CGameNotify::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    CGameNotifyScene* scene = CurrentScene();
    return scene ? scene->NTF_ResponseFailed(waitId, result, body, len) : 0;
}

void CGameNotify::OnSocketConnectAgain() {
    // Goes by the pointers, not by CurrentScene, so a timed-out scene is still told while its
    // pointer is set.
    if (m_pGameScene)
        m_pGameScene->OnSocketConnectAgain();
    else if (m_pRoomScene)
        m_pRoomScene->OnSocketConnectAgain();
}

void CGameNotify::OnNotifyResponse(int waitId, int result, void* body, int len) {
    // The mode's own rows come first, so they can replace a shared answer for the same wait id and
    // result.
    const Reply* row = FindReply(m_replies, waitId, result);
    if (!row) row = FindReply(m_sharedReplies, waitId, result);
    if (!row) return;
    if (row->failure && m_nSceneKind == kSceneTimedOut) return;
    row->run(result, body, len);
}

void CGameNotify::OnNotifyReceived(int msgId, void* body, int len, bool live) {
    // A length without a body is dropped, and so, below, is an unknown message id.
    if (len < 0 || (len > 0 && !body)) return;
    const auto row = m_pushes.find(msgId);
    if (row != m_pushes.end()) row->second(body, len, live);
}

bool CGameNotify::Deliverable(int msgId, void* body, int len, bool live, Hold hold) {
    if (hold == Hold::kNever) return true;
    // Without a table the push is dropped, not held for a later one.
    if (!m_pGameScene) return false;
    // A replayed push is held again only by a deal that started anew, so the replay keeps its order.
    if (m_pGameScene->DealCardIng() || (live && RequestCount() > 0)) {
        PushRequest(msgId, body, len);
        return false;
    }
    return true;
}

void CGameNotify::NTF_SystemMsg(int subId, void* data, int len) {
    if (!m_pGameScene) return;
    if (subId != table::kNoteComputerOn && subId != table::kNoteComputerOff &&
        subId != table::kNoteBackOnline)
        return;
    // The chair is read from the start of the data, but a note under 4 bytes is refused.
    if (!data || len < 4) {
        eng::log("CGameNotify: system note %d without a chair dropped", subId);
        return;
    }
    int chair = table::ReadWord(data, 0);
    if (!CTableState::IsChair(chair)) {
        table::Dropped("system note");
        return;
    }
    if (subId == table::kNoteComputerOn)
        m_pGameScene->NTF_PlayerComputer(chair, true);
    else if (subId == table::kNoteComputerOff)
        m_pGameScene->NTF_PlayerComputer(chair, false);
    else
        m_pGameScene->NTF_PlayerOffline(chair, false);
}

void CGameNotify::PushRequest(int msgId, void* body, int len) {
    m_pHeld->addObject(CCRequest::create(0, msgId, body, len));
}

// Only looks at the oldest push; RemoveFrstRequest takes it out. The pointer is borrowed from the
// array.
CCRequest* CGameNotify::PopFrstRequest() {
    return m_pHeld->empty() ? nullptr : static_cast<CCRequest*>(m_pHeld->objectAtIndex(0));
}

void CGameNotify::RemoveFrstRequest() {
    if (!m_pHeld->empty()) m_pHeld->removeObjectAtIndex(0);
}

int CGameNotify::RequestCount() {
    return static_cast<int>(m_pHeld->count());
}

void CGameNotify::ReplayRequests() {
    // The count is fixed at the start, so pushes held again are not replayed in the same pass. If
    // the first of three starts a new deal, the other two return to the queue in order and the
    // loop still ends.
    for (int n = RequestCount(); n > 0; --n) {
        CCRequest* first = PopFrstRequest();
        if (!first) break;
        // Keeps the request and its body alive through the handler once the array has let go of
        // it.
        first->retain();
        RemoveFrstRequest();
        OnNotifyReceived(first->msgId(), first->body(), first->length(), false);
        first->release();
    }
}

void CGameNotify::ClearRequests() {
    m_pHeld->removeAllObjects();
}
