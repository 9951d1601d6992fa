// The game notification dispatch: connection flow, reply matching, checked table pushes, held pushes.
#include "game/table/CGameNotify.h"

#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/session/WebService.h"
#include "game/table/CCRequest.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"

namespace {

int g_lostLinks = 0;

bool isChair(int chair) {
    return chair >= 0 && chair <= 2;
}
bool isChairOrNone(int chair) {
    return chair == -1 || isChair(chair);
}
bool isCard(int id) {
    return id >= 0 && id <= 53;
}
bool areCards(const int* ids, int n) {
    for (int i = 0; i < n; ++i)
        if (!isCard(ids[i])) return false;
    return true;
}

int readInt(const void* body, int offset) {
    int value = 0;
    std::memcpy(&value, static_cast<const char*>(body) + offset, 4);
    return value;
}

// A fixed push must be exactly its record: a different length means another layout or a cut body.
template <typename T>
bool readFixed(const char* what, const void* body, int len, T& out) {
    if (!body || len != static_cast<int>(sizeof(T))) {
        eng::log("CGameNotify: %s push of %d bytes dropped (%d expected)", what, len,
                 static_cast<int>(sizeof(T)));
        return false;
    }
    std::memcpy(&out, body, sizeof(T));
    return true;
}

void dropped(const char* what) {
    eng::log("CGameNotify: %s push with an invalid chair or card dropped", what);
}

}  // namespace

CGameNotify::CGameNotify(enGAME_TYPE type) : m_nGameType(type) {
    m_pHeld = eng::Array::create();
    m_pHeld->retain();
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
    m_nSceneKind = scene ? 1 : 0;
}

void CGameNotify::SetGameScene(CGameNotifyTable* scene) {
    m_pGameScene = scene;
    if (scene)
        m_nSceneKind = 2;
    else
        SetRoomScene(m_pRoomScene);
}

CGameNotifyScene* CGameNotify::CurrentScene() const {
    if (m_nSceneKind == 2) return m_pGameScene;
    if (m_nSceneKind == 1) return m_pRoomScene;
    return nullptr;
}

void CGameNotify::onDataReceived(mc::MCClient*, _tagCONTEXT_HEAD* head, REQUEST* request) {
    if (!m_bEnabled || !request) return;
    const int id = request->nRequestID;
    void* body = request->nDataLen > 0 ? request->pData : nullptr;
    const int len = body ? request->nDataLen : 0;
    if (request->nKind == MC_KIND_EVENT) {
        if (id == MC_EVENT_CONNECTED) {
            CGameResponse::instance()->Reset();
            CGameRequest::instance()->Reset();
            if (m_nSceneKind != 0) {
                ClearRequests();
                OnSocketConnectAgain();
            } else {
                web::post(kEnterGame, HttpCallBackInfo::create(true, "", eng::Integer::create(m_nGameType)));
            }
            return;
        }
        if (m_nSceneKind == 0) {
            g_lostLinks = 0;
            web::post(kEnterGame, HttpCallBackInfo::create(false, "", eng::Integer::create(m_nGameType)));
            return;
        }
        ++g_lostLinks;
        CGameNotifyScene* scene = CurrentScene();
        if (!scene) return;
        scene->NotifyHideWaiting();
        scene->OnReconnectFailed(g_lostLinks <= 2 ? 1 : 2);
        return;
    }
    g_lostLinks = 0;
    if (request->nKind == MC_KIND_REPLY) {
        CGameResponse* waiting = CGameResponse::instance();
        if (head && waiting->GetStatus() != 0 && head->nSessionID == waiting->GetSession()) {
            if (CGameNotifyScene* scene = CurrentScene()) scene->NotifyHideWaiting();
            int waitId = waiting->GetStatus();
            waiting->Reset();
            OnNotifyResponse(waitId, id, body, len);
        }
        CGameRequest::instance()->ProcessFirstRequest();
        return;
    }
    OnNotifyReceived(id, body, len, true);
}

int CGameNotify::NTF_ResponseFailed(int waitId, int result, void* body, int len) {
    if (m_nSceneKind == 2 && m_pGameScene) return m_pGameScene->NTF_ResponseFailed(waitId, result, body, len);
    if (m_nSceneKind == 1 && m_pRoomScene) return m_pRoomScene->NTF_ResponseFailed(waitId, result, body, len);
    return 0;
}

void CGameNotify::OnSocketConnectAgain() {
    if (m_pGameScene)
        m_pGameScene->OnSocketConnectAgain();
    else if (m_pRoomScene)
        m_pRoomScene->OnSocketConnectAgain();
}

void CGameNotify::OnNotifyResponse(int waitId, int result, void* body, int len) {
    if (result != table::kResultOk && waitId == table::kWaitLogin) {
        SetGameScene(nullptr);
        SetRoomScene(nullptr);
        CGameResponse::instance()->Reset();
        CGameRequest::instance()->Reset();
        web::post(kTicketFailure);
        return;
    }
    switch (waitId) {
        case table::kWaitLogout:
            if (result != table::kResultOk)
                NTF_ResponseFailed(waitId, result, body, len);
            else if (m_pGameScene)
                m_pGameScene->RES_LogoutRoom();
            else if (m_pRoomScene)
                m_pRoomScene->RES_LogoutRoom();
            break;
        case table::kWaitWealth: {
            if (result != table::kResultOk) {
                NTF_ResponseFailed(waitId, result, body, len);
                break;
            }
            tagWEALTH wealth;
            if (!readFixed("wealth", body, len, wealth)) break;
            if (m_pGameScene)
                m_pGameScene->RES_GetWealth(&wealth);
            else if (m_pRoomScene)
                m_pRoomScene->RES_GetWealth(&wealth);
            break;
        }
        case table::kWaitLogin:
            if (m_pRoomScene) m_pRoomScene->RES_LoginRoom(body, len);
            break;
        case table::kWaitAuction:
        case table::kWaitRob:
        case table::kWaitThrow:
            if (result != table::kResultOk) NTF_ResponseFailed(waitId, result, body, len);
            break;
        default:
            break;
    }
}

void CGameNotify::OnNotifyReceived(int msgId, void* body, int len, bool live) {
    if (len < 0 || (len > 0 && !body)) return;
    switch (msgId) {
        case table::kPushAuction:
        case table::kPushAuctionFinish:
        case table::kPushThrow:
        case table::kPushRob:
        case table::kPushRobFinish:
        case table::kPushPass:
            break;
        case table::kPushOffline: {
            if (len < table::kOfflineWire || len > 64) {
                eng::log("CGameNotify: seat-offline push of %d bytes dropped", len);
                return;
            }
            int chair = readInt(body, 12);
            if (!isChair(chair)) return dropped("seat-offline");
            if (m_pGameScene) m_pGameScene->NTF_PlayerOffline(chair, true);
            return;
        }
        case table::kPushSystem: {
            if (len < table::kNoteHead || readInt(body, 8) != len - table::kNoteHead) {
                eng::log("CGameNotify: system push of %d bytes dropped (length word does not match)", len);
                return;
            }
            int subId = readInt(body, 4);
            if (subId >= table::kNoteFirst && subId <= table::kNoteLast) {
                int dataLen = len - table::kNoteHead;
                NTF_SystemMsg(subId, dataLen > 0 ? static_cast<char*>(body) + table::kNoteHead : nullptr,
                              dataLen);
            }
            return;
        }
        case table::kPushTalent:
            OnTalentTriggers(body, len);
            return;
        default:
            return;
    }

    // One of the six table pushes: checked whole before it is held or shown.
    union {
        tagS_AUCTION_BANKER bid;
        tagS_AUCTION_FINISHED bidEnd;
        tagTHROW_CARDS play;
        tagS_ROB_BANKER rob;
        tagS_ROB_FINISHED robEnd;
        tagPASS_CARDS pass;
    } r;
    bool ok = false;
    switch (msgId) {
        case table::kPushAuction:
            ok = readFixed("bid", body, len, r.bid);
            if (ok && (!isChairOrNone(r.bid.NextChair) || r.bid.Points < 0 || r.bid.Points > 3)) {
                dropped("bid");
                ok = false;
            }
            break;
        case table::kPushAuctionFinish:
            ok = readFixed("end-of-bidding", body, len, r.bidEnd);
            if (ok && (!isChair(r.bidEnd.Banker) || !isChairOrNone(r.bidEnd.CurrentChair) ||
                       !areCards(r.bidEnd.BottomCards, 3))) {
                dropped("end-of-bidding");
                ok = false;
            }
            break;
        case table::kPushThrow:
            ok =
                table::ReadThrowCards(body, len, r.play) && len == table::ThrowWireLength(r.play.Unite.count);
            if (!ok) {
                eng::log("CGameNotify: play push of %d bytes dropped", len);
            } else if (!isChairOrNone(r.play.NextChair) ||
                       !areCards(r.play.Unite.cards, r.play.Unite.count)) {
                dropped("play");
                ok = false;
            }
            break;
        case table::kPushRob:
            ok = readFixed("rob", body, len, r.rob);
            if (ok && !isChairOrNone(r.rob.NextChair)) {
                dropped("rob");
                ok = false;
            }
            break;
        case table::kPushRobFinish:
            ok = readFixed("end-of-robbing", body, len, r.robEnd);
            if (ok && (!isChair(r.robEnd.Banker) || !areCards(r.robEnd.BottomCards, 3))) {
                dropped("end-of-robbing");
                ok = false;
            }
            break;
        case table::kPushPass:
            ok = readFixed("pass", body, len, r.pass);
            if (ok && !isChair(r.pass.NextChair)) {
                dropped("pass");
                ok = false;
            }
            break;
    }
    if (!ok || !m_pGameScene) return;
    if (m_pGameScene->DealCardIng() || (live && RequestCount() > 0)) {
        PushRequest(msgId, body, len);
        return;
    }
    switch (msgId) {
        case table::kPushAuction:
            m_pGameScene->NTF_AuctionBanker(&r.bid);
            break;
        case table::kPushAuctionFinish:
            m_pGameScene->NTF_AuctionFinish(&r.bidEnd);
            break;
        case table::kPushThrow:
            m_pGameScene->NTF_ThrowCards(&r.play, false);
            break;
        case table::kPushRob:
            m_pGameScene->NTF_RobBanker(&r.rob);
            break;
        case table::kPushRobFinish:
            m_pGameScene->NTF_RobFinish(&r.robEnd);
            break;
        case table::kPushPass:
            m_pGameScene->NTF_PassCards(&r.pass);
            break;
    }
}

void CGameNotify::NTF_SystemMsg(int subId, void* data, int len) {
    if (!m_pGameScene) return;
    if (subId != table::kNoteComputerOn && subId != table::kNoteComputerOff &&
        subId != table::kNoteBackOnline)
        return;
    if (!data || len < 4) {
        eng::log("CGameNotify: system note %d without a chair dropped", subId);
        return;
    }
    int chair = readInt(data, 0);
    if (!isChair(chair)) return dropped("system note");
    if (subId == table::kNoteComputerOn)
        m_pGameScene->NTF_PlayerComputer(chair, true);
    else if (subId == table::kNoteComputerOff)
        m_pGameScene->NTF_PlayerComputer(chair, false);
    else
        m_pGameScene->NTF_PlayerOffline(chair, false);
}

void CGameNotify::OnTalentTriggers(const void* body, int len) {
    if (!body || len < table::kTalentPushHead) {
        eng::log("CGameNotify: talent push of %d bytes dropped", len);
        return;
    }
    const char* bytes = static_cast<const char*>(body);
    int at = table::kTalentPushHead;
    while (at < len) {
        int left = len - at;
        if (left < table::kTalentHead) {
            eng::log("CGameNotify: talent record cut to %d bytes dropped", left);
            return;
        }
        int declared = readInt(bytes + at, 20);
        // The count comes from the network: never below 0, never past the body or the record.
        int held = (left - table::kTalentHead) / table::kTalentEffect;
        int k = declared < 0 ? 0 : declared;
        if (k > held) k = held;
        int taken = k < table::kTalentMaxEffects ? k : table::kTalentMaxEffects;
        tagTRIGGER_TALENT trigger;
        std::memset(&trigger, 0, sizeof trigger);
        std::memcpy(&trigger, bytes + at,
                    static_cast<std::size_t>(table::kTalentHead + taken * table::kTalentEffect));
        trigger.Count = taken;
        for (int i = 0; i < taken; ++i) trigger.Effects[i].Name[sizeof trigger.Effects[i].Name - 1] = 0;
        // A record that declares more than the body holds runs to the body's end.
        at = declared > held ? len : at + table::kTalentHead + k * table::kTalentEffect;
        if (!isChair(trigger.Chair)) {
            dropped("talent");
            continue;
        }
        if (m_pGameScene) m_pGameScene->NTF_TriggerTalent(&trigger);
    }
}

void CGameNotify::PushRequest(int msgId, void* body, int len) {
    m_pHeld->addObject(CCRequest::create(0, msgId, body, len));
}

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
    for (int n = RequestCount(); n > 0; --n) {
        CCRequest* first = PopFrstRequest();
        if (!first) break;
        first->retain();
        RemoveFrstRequest();
        OnNotifyReceived(first->msgId(), first->body(), first->length(), false);
        first->release();
    }
}

void CGameNotify::ClearRequests() {
    m_pHeld->removeAllObjects();
}
