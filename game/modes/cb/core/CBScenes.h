// What the Versus notification handler calls on the mode's room and table scenes, besides the table's
// shared operations (game/table/GameNotifySinks.h).
#pragma once

#include <vector>

#include "game/modes/cb/core/CBReaders.h"
#include "game/modes/cb/core/CBRecords.h"
#include "game/session/SessionTypes.h"

namespace GameCB {

// The operations the room and the table both answer. The handler hands each to the table when one is
// registered, else to the room. Every record handed over is whole and checked (see CBReaders.h); lists
// hold at most their holder's capacity.
class IVersusScene {
public:
    virtual ~IVersusScene() = default;
    // 3: relief granted; the scene stores the count before the base grants the gold.
    virtual void RES_AddHelpGold(tagADD_HELP_GOLD* gold) = 0;
    // 1000: a level's reward table, every row of the reply.
    virtual void RES_GetRewardTable(int level, const std::vector<tagREWARD_ITEM>& rows) = 0;
};

// The Versus room (registered with SetRoomScene).
class IVersusRoomScene : public IVersusScene {
public:
    // 2001: the coach places and at most kMaxCoaches coaches.
    virtual void RES_GetCoachList(const CoachListReply& list) = 0;
    // 3000, and 5003 (refresh true) while the room is under the table: the open rooms of the list, at most
    // kMaxRoomsRead, not sorted yet.
    virtual void RES_GetRoomList(const std::vector<tagROOM_INFO>& rooms, bool refresh) = 0;
    // 3001: the player is in the room.
    virtual void RES_EnterRoom(tagS_ENTER_ROOM* reply) = 0;
    // Push 600025 with no table open: out of the room.
    virtual void OnRoomClose() = 0;
};

// The Versus table (registered with SetGameScene). Chairs are 0..2 and card ids 0..53 (-1 in empty
// places) in every record it gets.
class IVersusTableScene : public IVersusScene {
public:
    // 5000 answered 210200: entered; the start push follows.
    virtual void RES_EnterGame() = 0;
    // 5000 answered 210210: a running hand, with the players and their coaches by chair.
    virtual void NTF_GameDXXW(tagGAME_TABLE_INFO* table, tagPLAYER_INFO* players, tagCOACH_INFO* coaches) = 0;
    // 5000 answered 500555: too little stamina for a hand.
    virtual void OnShowHPLow() = 0;
    // 4006: the stamina after the potion.
    virtual void RES_BuyDrug(int hp) = 0;
    // 5001: the player left the room.
    virtual void RES_LeaveGame() = 0;
    // 5002: at most kMaxRankRows rows, the player's own first.
    virtual void RES_GetGameRankList(tagRANK_INFO* rows, int n) = 0;
    // 5003: the room's record again (the room, when under the table, has stored the list first).
    virtual void RES_UpdateRoomInfo() = 0;
    // Push 211028: the players and their coaches by chair, and the start record.
    virtual void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players,
                               tagCOACH_INFO* coaches) = 0;
    // Push 211080.
    virtual void NTF_GameWin(tagGAME_WIN_RESULT* result) = 0;
    // Push 600075: an award; the table asks for the wealth after it (the experience is the handler's).
    virtual void NTF_CalcReward(tagCALC_REWARD* award) = 0;
    // Push 500565: too few players in the period for awards.
    virtual void NTF_NotEnoughPlayer(tagCALC_REWARD* notice) = 0;
    // Push 600025: the room closed for that reason (cb::kResultWindowOver, kResultRoomClosed, another).
    virtual void OnRoomClose(int reason) = 0;
};

}  // namespace GameCB
