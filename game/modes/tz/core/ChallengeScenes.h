// What the Challenge notification handler calls on the mode's room and table scenes, besides the table's
// shared operations (game/table/GameNotifySinks.h).
#pragma once

#include "game/modes/tz/core/TZReaders.h"
#include "game/modes/tz/core/TZRecords.h"
#include "game/session/SessionTypes.h"

namespace GameTZ {

class CRoomDataEx;

// The operations the room and the table both answer. The handler hands each to the table when one is
// registered, else to the room. Every record handed over is whole and checked (see TZReaders.h); lists
// hold at most their holder's capacity.
class IChallengeScene {
public:
    virtual ~IChallengeScene() = default;
    // Ranking rows of tabs 0 and 1 with the seconds until payment (wait ids 2002, 2003).
    virtual void RES_GetGameRank(int tab, int seconds, const tagRANK_INFO* rows, int n) = 0;
    // Rows of tabs 2 and 3 (2004, 2005): their seconds come with their reward bands.
    virtual void RES_GetGameRankNew(int tab, const tagRANK_INFO* rows, int n) = 0;
    // Reward bands of a tab (2007..2010); seconds 0 for tabs 0 and 1, whose rows bring them.
    virtual void RES_GetRankReward(int tab, int seconds, const tagRANK_REWARD* bands, int n) = 0;
    // Push 700200: the rank rewards were paid.
    virtual void NTF_RankReward() = 0;
    // Push 700300: the challenge ran out of time. From now on reply failures reach no scene until a scene
    // registers again; only the dialog this opens leads on (to the hall).
    virtual void NTF_TimeOut() = 0;
    // Push 705800: stamina came back.
    virtual void NTF_HPHeal(tagHP_HEAL* heal) = 0;
};

// The Challenge room (registered with SetRoomScene).
class IChallengeRoomScene : public IChallengeScene {
public:
    // The room's data, for the price a reply failure names.
    virtual CRoomDataEx& GetRoomDataEx() = 0;
    // 2001: the coach places and at most kMaxCoaches coaches.
    virtual void RES_GetCoachList(const CoachListReply& list) = 0;
    // 3000, 3001 (bought) and push 705300: a chance record; the room ignores one of another user.
    virtual void RES_RefreshResetCount(tagREFRESH_RESETCOUNT* record, bool bought) = 0;
    // 3001 refused for want of diamonds: the price of one chance.
    virtual void ShowNeedDiamond(int price) = 0;
    // Any other failure of 3001, and a failure of 3002: ask for the chances again (3000).
    virtual void GR_RefreshResetCount() = 0;
    // 3002: at most kMaxSkillInfos skills, in arrival order.
    virtual void RES_GetSkillList(tagSKILL_INFO* skills, int n) = 0;
    // 3003 and 3004 accepted.
    virtual void RES_UnlockSkill() = 0;
    virtual void RES_UnlockLevel() = 0;
};

// The Challenge table (registered with SetGameScene). Chairs are 0..2 and card ids 0..53 (-1 in empty
// places) in every record it gets.
class IChallengeTableScene : public IChallengeScene {
public:
    // 4000 answered 210200: the start and the three players by chair.
    virtual void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players) = 0;
    // 4000 answered 210210: a running hand, the snapshot and the three players by chair.
    virtual void NTF_GameDXXW(tagGAME_TABLE_INFO* table, tagPLAYER_INFO* players) = 0;
    // 4000 answered anything else (a success included) but the shared back-to-room failures, or a start or
    // restore whose body was refused: the hand could not start. The table logs the code, tells the player
    // and goes back to the room, which puts its own record back.
    virtual void NTF_GameStartFailed(int result) = 0;
    // 4000 answered 700567: too little stamina; the potion list. True when it went ahead.
    virtual bool GR_GetDrug() = 0;
    // 4005: at most kMaxOffers offers.
    virtual void RES_GetDrug(tagDRUG_INFO_TZ* offers, int n) = 0;
    // 4006: the new stamina and the purchases left.
    virtual void RES_BuyDrug(tagBUY_DRUG* bought) = 0;
    // 4007: the wealth totals after the clear reward was claimed.
    virtual void RES_GetClearReward(tagWEALTH* wealth) = 0;
    // 5000: the chair that bids first.
    virtual void RES_StartAuction(int chair) = 0;
    // 5001: the skill reply with its tail read.
    virtual void RES_UseSkill(const SkillReply& reply) = 0;
    // 5003: the box opened, or not (the coach bench is full).
    virtual void RES_GetBoxReward(bool ok) = 0;
    // Push 211080: box and clear are zero unless the result's flags are set.
    virtual void NTF_GameWin(tagGAME_WIN_RESULT* result, tagPLAYER_INFO* player, tagREWARD_BOX* box,
                             tagCLEAR_REWARD* clear) = 0;
};

}  // namespace GameTZ
