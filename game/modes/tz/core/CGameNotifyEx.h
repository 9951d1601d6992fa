// The Challenge notification handler: its reply and push rows, added to the table's dispatch.
#pragma once

#include "game/modes/tz/core/ChallengeScenes.h"
#include "game/platform/Singleton.h"
#include "game/table/CGameNotify.h"

namespace GameTZ {

// The Challenge connection's sink (game type 1). The room and the table register with the base as they
// enter (SetRoomScene, SetGameScene); the handler reaches the Challenge's own operations through
// IChallengeRoomScene and IChallengeTableScene, which the registered scenes implement. A reply or push for
// a scene that is not registered is read and dropped.
//
// Replies: rows of (wait id, result) -> reader -> handler added to the base's, and consulted before them; an
// id without a row (the login 2000, logout 1, wealth 2, bids and plays 4001..4003) is the base's. A failure
// row of a request that has no failure of its own goes to the base's failure path (the current scene's
// NTF_ResponseFailed). After the time-out push no failure reaches a scene until one registers again.
// Pushes: 211080 (the table), 700200, 700300 and 705800 (the table, else the room), 705300 (the room); the
// table's shared pushes stay the base's rows.
class CGameNotifyEx : public CGameNotify, public Singleton<CGameNotifyEx> {
public:
    CGameNotifyEx();

private:
    IChallengeRoomScene* Room() const;
    IChallengeTableScene* Table() const;
    IChallengeScene* TableElseRoom() const;
    // A start or continue that brought no hand.
    void StartRefused(int result, void* body, int len);

    void AddRoomReplies();
    void AddRankReplies();
    void AddTableReplies();
    void AddPushes();
};

}  // namespace GameTZ
