// The offline notification handler: the rows of the start and end-of-hand pushes of offline play.
#include "game/modes/offline/core/CGameNotifyEx.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "game/table/WireReader.h"

namespace GameOffline {

namespace {

// Offline's refusals: "CGameNotifyEx: push 201160 of 100 bytes dropped (424 expected)".
constexpr table::wire::Voice kVoice{"CGameNotifyEx", "dropped (", ")"};

// The push's records from the front of its body; bytes after them are not read.
template <typename T>
bool readRecords(int msgId, const void* body, int len, T& out) {
    table::wire::Cursor in(body, len);
    if (in.take(out)) return true;
    char what[24];
    std::snprintf(what, sizeof what, "push %d", msgId);
    return table::wire::refuse(kVoice, what, len, "%d expected", static_cast<int>(sizeof(T)));
}

}  // namespace

bool ReadStartPush(const void* body, int len, tagSTART_PUSH& out) {
    if (!readRecords(table::kMsgStart, body, len, out)) return false;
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
    return readRecords(table::kPushWin, body, len, out);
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
