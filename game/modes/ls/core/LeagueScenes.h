// What the League notification handler calls on the mode's room and table scenes, besides the table's
// shared operations (game/table/GameNotifySinks.h).
#pragma once

#include "game/modes/ls/core/LSReaders.h"
#include "game/modes/ls/core/LSRecords.h"
#include "game/session/SessionTypes.h"

namespace GameLS {

// The operations the room and the table both answer. The handler hands each to the table when one is
// registered, else to the room. Every record handed over is whole and checked (see LSReaders.h); lists
// hold at most their holder's capacity.
class ILeagueScene {
public:
    virtual ~ILeagueScene() = default;
    // 5001: the player left the match.
    virtual void RES_LeaveMatch() = 0;
    // Push 800090: the match has ended and its reward came.
    virtual void NTF_RankReward(tagLS_RANK_REWARD* reward) = 0;
};

// The League room (registered with SetRoomScene).
class ILeagueRoomScene : public ILeagueScene {
public:
    // 2001: the coach places and at most kMaxCoaches coaches.
    virtual void RES_GetCoachList(const CoachListReply& list) = 0;
    // 3000: the server's time and the season with its matches, or no season.
    virtual void RES_GetLeagueInfo(const LeagueInfoReply& info) = 0;
    // 3001: the reward table's rows in arrival order.
    virtual void RES_GetRewardTable(const std::vector<tagREWARD_ITEM>& rows) = 0;
    // 3002: the player is in the match.
    virtual void RES_EnterMatch(tagS_ENTER_MATCH* reply) = 0;
};

// The League table (registered with SetGameScene). Chairs are 0..2 and card ids 0..53 (-1 in empty
// places) in every record it gets.
class ILeagueTableScene : public ILeagueScene {
public:
    // 5000 answered 210200: entered; the start push follows.
    virtual void RES_EnterGame() = 0;
    // 5000 answered 210210: a running game, with the players and their coaches by chair.
    virtual void NTF_GameDXXW(tagGAME_TABLE_INFO* table, tagPLAYER_INFO* players, tagCOACH_INFO* coaches) = 0;
    // 5000 answered 500555: too little stamina for a game.
    virtual void OnShowHPLow() = 0;
    // 4006: the stamina after the potion.
    virtual void RES_BuyDrug(int hp) = 0;
    // 5002: at most kMaxUserRankRows rows; 5003: the own club first, then at most kMaxClubRankRows others.
    virtual void RES_GetGameUserRankList(tagGAME_USER_RANK* rows, int n) = 0;
    virtual void RES_GetGameClubRankList(tagGAME_CLUB_RANK* rows, int n) = 0;
    // 5004 and 5005: at most kMaxGoods cards and kMaxUserGoods owned cards.
    virtual void RES_GetGoodsList(tagGOODS_PARAM* goods, int n) = 0;
    virtual void RES_GetUserGoods(tagUSER_GOODS* goods, int n) = 0;
    // 5006: the wealth after a card was bought; 5007: the card was used.
    virtual void RES_BuyGoods(tagWEALTH* wealth) = 0;
    virtual void RES_UseGoods() = 0;
    // Push 211028: the players and their coaches by chair, and the start record.
    virtual void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players,
                               tagCOACH_INFO* coaches) = 0;
    // Push 211080.
    virtual void NTF_GameWin(tagGAME_WIN_RESULT* result) = 0;
    // Push 800095.
    virtual void NTF_GetUserRank(tagS_GET_USER_RANK* rank) = 0;
};

}  // namespace GameLS
