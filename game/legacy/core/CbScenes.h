// What the legacy notification handler calls on the legacy scenes and layers. Every record handed over has
// been read within its bytes and checked (chairs 0..2, cards 0..53 or -1 in empty places); a reply or push
// whose scene or layer is not registered is read and dropped.
#pragma once

#include <string>
#include <vector>

#include "game/legacy/core/CbRecords.h"

class CTriggerTalent;

namespace legacy {

// The scene that is showing, whichever of the three it is (CbBaseScene).
class ICbScene {
public:
    virtual ~ICbScene() = default;
    virtual void ShowWaiting(float delay, float timeout) = 0;
    virtual void HideWaiting() = 0;
    // The game link was lost: 1 while fewer than three losses in a row, 2 from the third on.
    virtual void onReconnFailure(int mode) = 0;
    // Push 600025 with reason 500540.
    virtual void onRoomClose() = 0;
    // The information dialog with a text already converted for display.
    virtual void ShowInformation(const std::string& text) = 0;
    // Slot 17: relief granted; the session already holds the new count and gold.
    virtual void NTF_AddHelpGold(const ZP_HELP_INFO& rule) = 0;
    // Back to the hall after a refused log-out.
    virtual void onDialogToMain() = 0;
};

// The room scene (CbRoomScene).
class ICbRoomScene {
public:
    virtual ~ICbRoomScene() = default;
    // Slot 1: every room of the reply, in the order received.
    virtual void NTF_GetRoomInfo(const std::vector<ZP_ROOM_INFO>& rooms) = 0;
    virtual void NTF_GetRoomInfo_NO() = 0;
    // Slot 5.
    virtual void NTF_LoginGame_OK(const GameCB::LoginReply& reply) = 0;
    virtual void NTF_LoginGame_NO() = 0;
    // Slot 6: the session holds the coaches.
    virtual void NTF_Get_CoachList_OK() = 0;
    // Slot 7.
    virtual void NTF_EnterRoom_OK(const GameCB::tagS_ENTER_ROOM& reply) = 0;
    virtual void NTF_EnterRoom_NO() = 0;
    // Slot 13.
    virtual void NTF_Logout_Game_OK() = 0;
    virtual void NTF_Logout_Game_NO() = 0;
    // Slot 15 (no request sends it): nothing to do.
    virtual void NTF_GetTalent_OK(int count) = 0;
    virtual void NTF_GetTalent_NO() = 0;
    // Slot 16: the session holds the wealth.
    virtual void NTF_UpdateWealth() = 0;
    // Slot 18: the session holds the reward table.
    virtual void NTF_ReWardTable() = 0;
};

// The table scene (CbGameScene).
class ICbTableScene {
public:
    virtual ~ICbTableScene() = default;
    // Slot 9 answered 210200: the start push follows.
    virtual void NTF_EnterGame_OK() = 0;
    // Slot 9 refused with that result.
    virtual void NTF_EnterGame_NO(int result) = 0;
    // A log-in while a hand runs answered 210210: the running hand.
    virtual void NTF_EnterGame_DXXW(const GameCB::RestoreReply& restore, int tableNo) = 0;
    // Push 211028 (three players).
    virtual void NTF_EnterGame(const GameCB::StartPush& start, int tableNo) = 0;
    virtual void NTF_GameWin(const CbHandResult& result) = 0;
    // Push 211240 (offline true) and system note 19840324 (false).
    virtual void NTF_Player_OffLine(int chair, bool offline) = 0;
    virtual void NTF_AuctionBanker(const tagS_AUCTION_BANKER& bid) = 0;
    virtual void NTF_AuctionFinish(const tagS_AUCTION_FINISHED& end) = 0;
    virtual void NTF_RobBanker(const tagS_ROB_BANKER& rob) = 0;
    virtual void NTF_RobBankerFinish(const tagS_ROB_FINISHED& end) = 0;
    // Push 221170 (local false); card places past the play's count are -1.
    virtual void NTF_ThrowCards(const tagTHROW_CARDS& play, bool local) = 0;
    virtual void NTF_PassCards(const tagPASS_CARDS& pass) = 0;
    virtual void NTF_TriggerTalent(const CTriggerTalent& talent) = 0;
    virtual void NTF_NotEnoughPlayer(const ZP_CALC_REWARD& notice) = 0;
    virtual void NTF_CALC_REWARD(const ZP_CALC_REWARD& award) = 0;
    // Push 600025 with a reason other than the room closing or the heartbeat kick.
    virtual void NTF_Leave_Room() = 0;
    // System notes 19840329 (on) and 19840330 (off).
    virtual void NTF_Player_AutoPlay(int chair, bool on) = 0;
    // Slot 2: the current room's seconds to its award.
    virtual void NTF_GetNextRankAwardSecond(int seconds) = 0;
    // Slot 3: the session holds the own rank score.
    virtual void NTF_GetUserRank() = 0;
    // Slot 4: the session holds the new stamina.
    virtual void NTF_UpHPRP() = 0;
    // Slot 5 (a re-login from the table).
    virtual void NTF_LoginGame_OK(const GameCB::LoginReply& reply) = 0;
    // Slot 8.
    virtual void NTF_Leave_Room_OK() = 0;
    virtual void NTF_Leave_Room_NO(int result) = 0;
    // Slot 14.
    virtual void NTF_Logout_Game_OK() = 0;
    // Slot 18.
    virtual void NTF_ReWardTable() = 0;
};

// The rest scene between hands (CbRestScene).
class ICbRestScene {
public:
    virtual ~ICbRestScene() = default;
    virtual void NTF_NotEnoughPlayer(const ZP_CALC_REWARD& notice) = 0;
    virtual void NTF_CALC_REWARD(const ZP_CALC_REWARD& award) = 0;
    virtual void NTF_Leave_Room() = 0;
    virtual void NTF_Leave_Room_OK() = 0;
    virtual void NTF_GetNextRankAwardSecond(int seconds) = 0;
    virtual void NTF_UpdateHp() = 0;
};

// The period ranking (CbTopLayer): slot 19's rows, at most its reply's.
class ICbTopLayer {
public:
    virtual ~ICbTopLayer() = default;
    virtual void NTF_Get_RankList(const std::vector<ZP_RANK_INFO>& rows) = 0;
};

// The supply layer (CbSupplyLayer).
class ICbSupplyLayer {
public:
    virtual ~ICbSupplyLayer() = default;
    virtual void NTF_UpdateHp() = 0;
    virtual void NTF_UpdateWealth() = 0;
    virtual void NTF_BurDrugNO() = 0;
};

// The result layer (CbResultLayer).
class ICbResultLayer {
public:
    virtual ~ICbResultLayer() = default;
    virtual void NTF_OnRoomClose() = 0;
};

}  // namespace legacy
