// The offline notification handler: the start and end-of-hand pushes of offline play.
#include "game/modes/offline/CGameNotifyEx.h"

#include "engine/base/Log.h"
#include "game/platform/CBufferMy.h"

namespace GameOffline {

// Takes the two offline pushes out of the table's message stream and hands their records to the
// registered scene. A push is checked for length first, then copied into a buffer and read front
// to back, so the order of the reads is the layout on the wire.
CGameNotifyEx::CGameNotifyEx() : CGameNotify(GAME_TYPE_OFFLINE) {}

void CGameNotifyEx::OnNotifyReceived(int msgId, void* body, int len, bool live) {
    if (msgId != table::kMsgStart && msgId != table::kPushWin) {
        CGameNotify::OnNotifyReceived(msgId, body, len, live);
        return;
    }
    // An empty body may be null; it passes here and is dropped by the length check below.
    if (len < 0 || (len > 0 && !body)) return;
    const int need = msgId == table::kMsgStart ? OFFLINE_START_PUSH : OFFLINE_WIN_PUSH;
    if (len < need) {
        eng::log("CGameNotifyEx: push %d of %d bytes dropped (%d expected)", msgId, len, need);
        return;
    }
    IOfflineTableScene* scene = dynamic_cast<IOfflineTableScene*>(GetGameScene());
    if (!scene) return;
    CBufferMy buffer;
    buffer.Write(body, static_cast<uint32_t>(len));
    if (msgId == table::kMsgStart) {
        tagGAME_START_INFO start;
        tagPLAYER_INFO records[3];
        buffer.Read(&start, sizeof start);
        buffer.Read(records, sizeof records);
        // Chairs run from 0 to 2, matching the three records.
        if (start.CurrentChair < 0 || start.CurrentChair > 2 || start.CardCount < 0 ||
            start.CardCount > kMaxHandCards) {
            eng::log("CGameNotifyEx: start push with chair %d and %d cards dropped", start.CurrentChair,
                     start.CardCount);
            return;
        }
        // Both arguments are locals, so the pointers are valid only during this call.
        scene->NTF_GameStart(&start, records);
    } else {
        tagGAME_WIN_RESULT result;
        tagPLAYER_INFO record;
        buffer.Read(&result, sizeof result);
        buffer.Read(&record, sizeof record);
        scene->NTF_GameWin(&result, &record);
    }
}

}  // namespace GameOffline
