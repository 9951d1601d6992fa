// The offline notification handler: the rows of the start and end-of-hand pushes of offline play.
#include "game/modes/offline/core/CGameNotifyEx.h"

#include <cstring>

#include "engine/base/Log.h"

namespace GameOffline {

namespace {

bool longEnough(int msgId, int len, int need) {
    if (len >= need) return true;
    eng::log("CGameNotifyEx: push %d of %d bytes dropped (%d expected)", msgId, len, need);
    return false;
}

}  // namespace

bool ReadStartPush(const void* body, int len, tagSTART_PUSH& out) {
    if (!longEnough(table::kMsgStart, len, OFFLINE_START_PUSH) || !body) return false;
    std::memcpy(&out, body, sizeof out);
    const tagGAME_START_INFO& start = out.start;
    if (start.CurrentChair < 0 || start.CurrentChair > 2 || start.CardCount < 0 ||
        start.CardCount > kMaxHandCards) {
        eng::log("CGameNotifyEx: start push with chair %d and %d cards dropped", start.CurrentChair,
                 start.CardCount);
        return false;
    }
    return true;
}

bool ReadWinPush(const void* body, int len, tagWIN_PUSH& out) {
    if (!longEnough(table::kPushWin, len, OFFLINE_WIN_PUSH) || !body) return false;
    std::memcpy(&out, body, sizeof out);
    return true;
}

CGameNotifyEx::CGameNotifyEx() : CGameNotify(GAME_TYPE_OFFLINE) {
    AddPush(table::kMsgStart, Hold::kNever, ReadStartPush, [this](tagSTART_PUSH& push) {
        if (auto* scene = dynamic_cast<IOfflineTableScene*>(GetGameScene()))
            scene->NTF_GameStart(&push.start, push.records);
    });
    AddPush(table::kPushWin, Hold::kNever, ReadWinPush, [this](tagWIN_PUSH& push) {
        if (auto* scene = dynamic_cast<IOfflineTableScene*>(GetGameScene()))
            scene->NTF_GameWin(&push.result, &push.record);
    });
}

}  // namespace GameOffline
