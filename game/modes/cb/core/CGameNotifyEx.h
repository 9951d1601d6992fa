// The Versus notification handler: its reply and push rows, added to the table's dispatch.
#pragma once

#include "game/modes/cb/core/CBScenes.h"
#include "game/platform/Singleton.h"
#include "game/table/CGameNotify.h"

namespace GameCB {

// The Versus connection's sink (game type 2). The room and the table register with the base as they enter
// (SetRoomScene, SetGameScene); the handler reaches the Versus' own operations through IVersusRoomScene and
// IVersusTableScene, which the registered scenes implement. A reply or push for a scene that is not
// registered is read and dropped.
//
// Replies: rows of (wait id, result) -> reader -> handler added to the base's, and consulted before them; an
// id without a row (the login 2000, logout 1, wealth 2, bids, robs and plays 4001..4003) is the base's. The
// relief (3), which the base leaves to the modes, goes to the table, else the room. A failure of the
// Versus' requests, and a start's result that is no start of its own, goes to the base's failure path (the
// current scene's NTF_ResponseFailed); a failed room refresh (5003) is ignored.
// Pushes: 211028, 211080, 500565 (the table), 600025 (the table, else the room), 600075 (the table; its
// experience always joins the session's), 211200 read over; the table's shared pushes stay the base's rows.
class CGameNotifyEx : public CGameNotify, public Singleton<CGameNotifyEx> {
public:
    CGameNotifyEx();

private:
    IVersusRoomScene* Room() const;
    IVersusTableScene* Table() const;
    IVersusScene* TableElseRoom() const;

    void AddRoomReplies();
    void AddTableReplies();
    void AddPushes();
};

}  // namespace GameCB
