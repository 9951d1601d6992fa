// The offline notification handler and the delivery of the emulated server's answers to it.
#include "game/modes/offline/CGameNotifyEx.h"

#include "engine/base/Log.h"
#include "game/modes/offline/OfflineServerLink.h"
#include "game/platform/CBufferMy.h"

namespace GameOffline {

CGameNotifyEx::CGameNotifyEx() : CGameNotify(GAME_TYPE_OFFLINE) {}

void CGameNotifyEx::OnNotifyReceived(int msgId, void* body, int len, bool live) {
    if (msgId != kPushStart && msgId != kPushWin) {
        CGameNotify::OnNotifyReceived(msgId, body, len, live);
        return;
    }
    if (len < 0 || (len > 0 && !body)) return;
    const int need = msgId == kPushStart ? OFFLINE_START_PUSH : OFFLINE_WIN_PUSH;
    if (len < need) {
        eng::log("CGameNotifyEx: push %d of %d bytes dropped (%d expected)", msgId, len, need);
        return;
    }
    IOfflineTableScene* scene = dynamic_cast<IOfflineTableScene*>(GetGameScene());
    if (!scene) return;
    CBufferMy buffer;
    buffer.Write(body, static_cast<uint32_t>(len));
    if (msgId == kPushStart) {
        tagGAME_START_INFO start;
        tagPLAYER_INFO records[3];
        buffer.Read(&start, sizeof start);
        buffer.Read(records, sizeof records);
        if (start.CurrentChair < 0 || start.CurrentChair > 2 || start.CardCount < 0 || start.CardCount > 20) {
            eng::log("CGameNotifyEx: start push with chair %d and %d cards dropped", start.CurrentChair,
                     start.CardCount);
            return;
        }
        scene->NTF_GameStart(&start, records);
    } else {
        tagGAME_WIN_RESULT result;
        tagPLAYER_INFO record;
        buffer.Read(&result, sizeof result);
        buffer.Read(&record, sizeof record);
        scene->NTF_GameWin(&result, &record);
    }
}

void DeliverOfflinePush(int msgId, void* body, int len) {
    Singleton<CGameNotifyEx>::instance()->OnNotifyReceived(msgId, body, len, true);
}

void DeliverOfflineRejection(int waitId) {
    // Any result other than success is a failed reply: the scene's failure handling takes the play back.
    Singleton<CGameNotifyEx>::instance()->OnNotifyResponse(waitId, 0, nullptr, 0);
}

}  // namespace GameOffline
