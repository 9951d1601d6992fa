// The Challenge notification handler: the mode's replies by wait id and result, its pushes as rows of the
// table's push dispatch, everything else to the table's handler.
#pragma once

#include <climits>
#include <functional>
#include <vector>

#include "game/modes/tz/core/ChallengeScenes.h"
#include "game/platform/Singleton.h"
#include "game/table/CGameNotify.h"

namespace GameTZ {

// The Challenge connection's sink (game type 1). The room and the table register with the base as they
// enter (SetRoomScene, SetGameScene); the handler reaches the Challenge's own operations through
// IChallengeRoomScene and IChallengeTableScene, which the registered scenes implement. A reply or push for
// a scene that is not registered is read and dropped.
//
// Replies: one table of (wait id, result) -> reader -> handler, consulted before the base; an id without a
// row (the login 2000, logout 1, wealth 2, bids and plays 4001..4003) goes to the base. A failure row of a
// request that has no failure of its own goes to the base's failure path (the current scene's
// NTF_ResponseFailed). After the time-out push no failure reaches a scene until one registers again.
// Pushes: 211080 (the table), 700200, 700300 and 705800 (the table, else the room), 705300 (the room); the
// table's shared pushes stay the base's rows.
class CGameNotifyEx : public CGameNotify, public Singleton<CGameNotifyEx> {
public:
    // Result keys of a reply row besides a result code: any result but success, any result at all.
    static constexpr int kAnyFailure = INT_MIN;
    static constexpr int kAnyResult = INT_MIN + 1;

    CGameNotifyEx();

    void OnNotifyResponse(int waitId, int result, void* body, int len) override;

private:
    struct Reply {
        int waitId;
        int result;
        bool failure;  // dropped after the time-out push
        std::function<void(int result, void* body, int len)> run;
    };

    // A row whose body read decides: read answers false (it logs why) and the reply is dropped, or
    // refused(result) runs when given.
    template <typename Record, typename Read, typename Handle>
    void AddReply(int waitId, int result, Read read, Handle handle,
                  std::function<void(int result)> refused = nullptr);
    // A row whose body is not read.
    void AddRow(int waitId, int result, bool failure,
                std::function<void(int result, void* body, int len)> run);
    // The failure of a request that has no failure handling of its own.
    void AddFailurePath(int waitId);
    const Reply* FindReply(int waitId, int result) const;

    IChallengeRoomScene* Room() const;
    IChallengeTableScene* Table() const;
    IChallengeScene* TableElseRoom() const;
    // A start or continue that brought no hand.
    void StartRefused(int result, void* body, int len);

    void AddRoomReplies();
    void AddRankReplies();
    void AddTableReplies();
    void AddPushes();

    std::vector<Reply> m_replies;
};

template <typename Record, typename Read, typename Handle>
void CGameNotifyEx::AddReply(int waitId, int result, Read read, Handle handle,
                             std::function<void(int result)> refused) {
    AddRow(waitId, result,
           result != table::kResultOk && result != table::kResultStarted &&
               result != table::kResultRestored,
           [read, handle, refused](int code, void* body, int len) {
               Record record{};
               if (read(body, len, record))
                   handle(record);
               else if (refused)
                   refused(code);
           });
}

}  // namespace GameTZ
