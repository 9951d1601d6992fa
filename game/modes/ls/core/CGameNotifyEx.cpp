// The League notification handler: its reply rows, its push rows and the scenes they reach.
#include "game/modes/ls/core/CGameNotifyEx.h"

namespace GameLS {

// Fills the dispatch with the League's rows once, at construction. A row ties a wait id and
// result, or a push id, to a handler, with a reader in front where the body is needed. Handlers
// look up the registered scene when they run instead of capturing it, so scenes may come and go
// between messages. They do capture this object, which must therefore outlive its rows.
CGameNotifyEx::CGameNotifyEx() : CGameNotify(GAME_TYPE_LS) {
    AddRoomReplies();
    AddTableReplies();
    AddPushes();
}

// Null when no room is registered or the registered one is not a League room; handlers test for it
// before each call.
ILeagueRoomScene* CGameNotifyEx::Room() const {
    return dynamic_cast<ILeagueRoomScene*>(GetRoomScene());
}

ILeagueTableScene* CGameNotifyEx::Table() const {
    return dynamic_cast<ILeagueTableScene*>(GetGameScene());
}

// The table wins when both scenes are registered, and the result is null when neither is.
ILeagueScene* CGameNotifyEx::TableElseRoom() const {
    if (ILeagueTableScene* table = Table()) return table;
    return Room();
}

// Each request here gets a row for its good result and then a failure path for the same wait id. A
// coach list that arrives with kResultOk and can be read reaches the room, while a failed one goes
// to the base's handling.
void CGameNotifyEx::AddRoomReplies() {
    using namespace GameLS::ls;
    AddReply<CoachListReply>(table::kWaitCoachList, table::kResultOk, ReadCoachList,
                             [this](CoachListReply& r) {
                                 if (ILeagueRoomScene* room = Room()) room->RES_GetCoachList(r);
                             });
    AddFailurePath(table::kWaitCoachList);
    AddReply<LeagueInfoReply>(kWaitLeagueInfo, table::kResultOk, ReadLeagueInfo, [this](LeagueInfoReply& r) {
        if (ILeagueRoomScene* room = Room()) room->RES_GetLeagueInfo(r);
    });
    AddFailurePath(kWaitLeagueInfo);
    AddReply<std::vector<tagREWARD_ITEM>>(kWaitRewardTable, table::kResultOk, ReadRewardTable,
                                          [this](std::vector<tagREWARD_ITEM>& rows) {
                                              if (ILeagueRoomScene* room = Room())
                                                  room->RES_GetRewardTable(rows);
                                          });
    AddFailurePath(kWaitRewardTable);
    AddReply<tagS_ENTER_MATCH>(kWaitEnterMatch, table::kResultOk, ReadEnterMatch,
                               [this](tagS_ENTER_MATCH& r) {
                                   if (ILeagueRoomScene* room = Room()) room->RES_EnterMatch(&r);
                               });
    AddFailurePath(kWaitEnterMatch);
    // Leaving the match is the table's while one is open.
    AddRow(kWaitLeaveMatch, table::kResultOk, false, [this](int, void*, int) {
        if (ILeagueScene* s = TableElseRoom()) s->RES_LeaveMatch();
    });
    AddFailurePath(kWaitLeaveMatch);
}

// The start request has several results with a meaning of their own, so it is spelt out in
// separate rows; the other requests follow the room's pattern of one good result plus a failure
// path.
void CGameNotifyEx::AddTableReplies() {
    using namespace GameLS::ls;
    AddRow(kWaitEnterGame, table::kResultStarted, false, [this](int, void*, int) {
        if (ILeagueTableScene* t = Table()) t->RES_EnterGame();
    });
    // A snapshot the reader refuses leaves the table waiting for nothing: its failure handling decides.
    AddReply<RestoreReply>(
        kWaitEnterGame, table::kResultRestored, ReadRestore,
        [this](RestoreReply& r) {
            // Table, players and coaches come from one reply, so the scene can rebuild the hand in
            // a single call. When reading fails, the other handler passes on the result with a
            // null body and length 0.
            if (ILeagueTableScene* t = Table()) t->NTF_GameDXXW(&r.table, r.players, r.coaches);
        },
        [this](int result) { NTF_ResponseFailed(kWaitEnterGame, result, nullptr, 0); });
    // Low stamina is kept apart from the general failures so that the table can show its own
    // notice.
    AddRow(kWaitEnterGame, kResultLowStamina, true, [this](int, void*, int) {
        if (ILeagueTableScene* t = Table()) t->OnShowHPLow();
    });
    // A success is no start either: the start's results are its own.
    AddRow(kWaitEnterGame, kAnyResult, true, [this](int result, void* body, int len) {
        // The body and its length go on as received, unlike those of a refused snapshot.
        NTF_ResponseFailed(kWaitEnterGame, result, body, len);
    });

    AddReply<int>(kWaitBuyPotion, table::kResultOk, ReadPotionBought, [this](int& hp) {
        if (ILeagueTableScene* t = Table()) t->RES_BuyDrug(hp);
    });
    AddFailurePath(kWaitBuyPotion);
    AddReply<std::vector<tagGAME_USER_RANK>>(
        kWaitUserRanks, table::kResultOk, ReadUserRanks, [this](std::vector<tagGAME_USER_RANK>& rows) {
            // An empty list arrives as count 0, and data() may then be null, so the receiver must
            // go by the count. The club ranks, goods list and user goods below are passed in the
            // same way.
            if (ILeagueTableScene* t = Table())
                t->RES_GetGameUserRankList(rows.data(), static_cast<int>(rows.size()));
        });
    AddFailurePath(kWaitUserRanks);
    AddReply<std::vector<tagGAME_CLUB_RANK>>(
        kWaitClubRanks, table::kResultOk, ReadClubRanks, [this](std::vector<tagGAME_CLUB_RANK>& rows) {
            if (ILeagueTableScene* t = Table())
                t->RES_GetGameClubRankList(rows.data(), static_cast<int>(rows.size()));
        });
    AddFailurePath(kWaitClubRanks);
    AddReply<std::vector<tagGOODS_PARAM>>(
        kWaitGoodsList, table::kResultOk, ReadGoodsList, [this](std::vector<tagGOODS_PARAM>& goods) {
            if (ILeagueTableScene* t = Table())
                t->RES_GetGoodsList(goods.data(), static_cast<int>(goods.size()));
        });
    AddFailurePath(kWaitGoodsList);
    AddReply<std::vector<tagUSER_GOODS>>(
        kWaitUserGoods, table::kResultOk, ReadUserGoods, [this](std::vector<tagUSER_GOODS>& goods) {
            if (ILeagueTableScene* t = Table())
                t->RES_GetUserGoods(goods.data(), static_cast<int>(goods.size()));
        });
    AddFailurePath(kWaitUserGoods);
    AddReply<tagWEALTH>(kWaitBuyGoods, table::kResultOk, ReadBoughtWealth, [this](tagWEALTH& wealth) {
        if (ILeagueTableScene* t = Table()) t->RES_BuyGoods(&wealth);
    });
    AddFailurePath(kWaitBuyGoods);
    // Using goods brings back nothing to read here; the table is only told that it succeeded.
    AddRow(kWaitUseGoods, table::kResultOk, false, [this](int, void*, int) {
        if (ILeagueTableScene* t = Table()) t->RES_UseGoods();
    });
    AddFailurePath(kWaitUseGoods);
}

// Pushes answer no request, so they have no failure path; one whose scene is not registered has no
// effect.
void CGameNotifyEx::AddPushes() {
    using namespace GameLS::ls;
    AddPush(kPushStart, Hold::kNever, ReadStart, [this](StartPush& p) {
        // The players and coaches are passed without a count, so the receiver relies on the fixed
        // layout of StartPush.
        if (ILeagueTableScene* t = Table()) t->NTF_GameStart(&p.start, p.players, p.coaches);
    });
    AddPush(kPushResult, Hold::kNever, ReadResult, [this](tagGAME_WIN_RESULT& r) {
        if (ILeagueTableScene* t = Table()) t->NTF_GameWin(&r);
    });
    // Unlike the other pushes here, this one can also reach the room, so an award still arrives
    // when no table is open.
    AddPush(kPushRankReward, Hold::kNever, ReadRankReward, [this](tagLS_RANK_REWARD& r) {
        if (ILeagueScene* s = TableElseRoom()) s->NTF_RankReward(&r);
    });
    // Goes to the table alone; with only a room registered, the rank is dropped.
    AddPush(kPushLiveRank, Hold::kNever, ReadLiveRank, [this](tagS_GET_USER_RANK& r) {
        if (ILeagueTableScene* t = Table()) t->NTF_GetUserRank(&r);
    });
}

}  // namespace GameLS
