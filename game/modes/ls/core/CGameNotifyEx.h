// The League notification handler: its reply and push rows, added to the table's dispatch.
#pragma once

#include "game/modes/ls/core/LeagueScenes.h"
#include "game/platform/Singleton.h"
#include "game/table/CGameNotify.h"

namespace GameLS {

// The League connection's sink (game type 4). The room and the table register with the base as they enter
// (SetRoomScene, SetGameScene); the handler reaches the League's own operations through ILeagueRoomScene
// and ILeagueTableScene, which the registered scenes implement. A reply or push for a scene that is not
// registered is read and dropped.
//
// Replies: rows of (wait id, result) -> reader -> handler added to the base's, and consulted before them; an
// id without a row (the login 2000, logout 1, wealth 2, bids, robs and plays 4001..4003) is the base's. A
// failure of the League's requests, and a start's result that is no start of its own, goes to the base's
// failure path (the current scene's NTF_ResponseFailed).
// Pushes: 211028, 211080 and 800095 (the table), 800090 (the table, else the room); the table's shared
// pushes stay the base's rows.
class CGameNotifyEx : public CGameNotify, public Singleton<CGameNotifyEx> {
public:
    CGameNotifyEx();

private:
    ILeagueRoomScene* Room() const;
    ILeagueTableScene* Table() const;
    ILeagueScene* TableElseRoom() const;

    void AddRoomReplies();
    void AddTableReplies();
    void AddPushes();
};

}  // namespace GameLS
