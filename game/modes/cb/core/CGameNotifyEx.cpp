// The Versus notification handler: its reply rows, its push rows and the scenes they reach.
#include "game/modes/cb/core/CGameNotifyEx.h"

#include "game/session/Global.h"

namespace GameCB {

namespace {

// A push whose body nothing reads: any body is taken.
struct Unread {};
// Neither argument is looked at, so a null or zero-length body is accepted as well.
bool ReadUnread(const void*, int, Unread&) {
    return true;
}

}  // namespace

// The rows are added once, at construction, when no scene need exist yet. Their handlers therefore
// capture this and look the scene up each time they run, so a scene change needs no new rows.
CGameNotifyEx::CGameNotifyEx() : CGameNotify(GAME_TYPE_CB) {
    AddRoomReplies();
    AddTableReplies();
    AddPushes();
}

// The cast gives null both when no scene is registered and when the registered one does not
// implement the Versus room interface, so callers test a single pointer for both cases.
IVersusRoomScene* CGameNotifyEx::Room() const {
    return dynamic_cast<IVersusRoomScene*>(GetRoomScene());
}

IVersusTableScene* CGameNotifyEx::Table() const {
    return dynamic_cast<IVersusTableScene*>(GetGameScene());
}

// The table wins even while the room is registered under it, and only one of the two is told. The
// result is null when neither answers.
IVersusScene* CGameNotifyEx::TableElseRoom() const {
    if (IVersusTableScene* table = Table()) return table;
    return Room();
}

void CGameNotifyEx::AddRoomReplies() {
    using namespace cb;
    AddReply<tagADD_HELP_GOLD>(table::kWaitHelpGold, table::kResultOk, ReadRelief,
                               [this](tagADD_HELP_GOLD& r) {
                                   if (IVersusScene* s = TableElseRoom()) s->RES_AddHelpGold(&r);
                               });
    AddFailurePath(table::kWaitHelpGold);
    AddReply<RewardTableReply>(kWaitRewardTable, table::kResultOk, ReadRewardTable,
                               [this](RewardTableReply& r) {
                                   if (IVersusScene* s = TableElseRoom())
                                       s->RES_GetRewardTable(r.level, r.rows);
                               });
    AddFailurePath(kWaitRewardTable);
    // Coaches concern the room alone: a table on top of it neither receives the list nor stops the
    // room from getting it.
    AddReply<CoachListReply>(table::kWaitCoachList, table::kResultOk, ReadCoachList,
                             [this](CoachListReply& r) {
                                 if (IVersusRoomScene* room = Room()) room->RES_GetCoachList(r);
                             });
    AddFailurePath(table::kWaitCoachList);
    AddReply<std::vector<tagROOM_INFO>>(kWaitRoomList, table::kResultOk, ReadRoomList,
                                        [this](std::vector<tagROOM_INFO>& rooms) {
                                            // False marks this as the answer to the list request
                                            // itself. The refresh reply uses the same reader and
                                            // the same room operation, but passes true.
                                            if (IVersusRoomScene* room = Room())
                                                room->RES_GetRoomList(rooms, false);
                                        });
    AddFailurePath(kWaitRoomList);
    AddReply<tagS_ENTER_ROOM>(kWaitEnterRoom, table::kResultOk, ReadEnterRoom, [this](tagS_ENTER_ROOM& r) {
        if (IVersusRoomScene* room = Room()) room->RES_EnterRoom(&r);
    });
    AddFailurePath(kWaitEnterRoom);
}

void CGameNotifyEx::AddTableReplies() {
    using namespace cb;
    AddRow(kWaitEnterGame, table::kResultStarted, false, [this](int, void*, int) {
        if (IVersusTableScene* t = Table()) t->RES_EnterGame();
    });
    // A snapshot the reader refuses leaves the table waiting for nothing: its failure handling decides.
    AddReply<RestoreReply>(
        kWaitEnterGame, table::kResultRestored, ReadRestore,
        [this](RestoreReply& r) {
            // The table record and both chair arrays come out of one reply, so they describe the
            // same moment of the hand.
            if (IVersusTableScene* t = Table()) t->NTF_GameDXXW(&r.table, r.players, r.coaches);
        },
        [this](int result) { NTF_ResponseFailed(kWaitEnterGame, result, nullptr, 0); });
    // Low stamina has a row of its own so that the table can show it as such; otherwise it would
    // fall to the any-result row below and be handled as a plain failure.
    AddRow(kWaitEnterGame, kResultLowStamina, true, [this](int, void*, int) {
        if (IVersusTableScene* t = Table()) t->OnShowHPLow();
    });
    // A success is no start either: the start's results are its own.
    AddRow(kWaitEnterGame, kAnyResult, true, [this](int result, void* body, int len) {
        // Body and length are passed on as they came, unlike the refused snapshot above, which
        // reports its result with a null body and length 0.
        NTF_ResponseFailed(kWaitEnterGame, result, body, len);
    });

    AddReply<int>(kWaitBuyPotion, table::kResultOk, ReadPotionBought, [this](int& hp) {
        if (IVersusTableScene* t = Table()) t->RES_BuyDrug(hp);
    });
    AddFailurePath(kWaitBuyPotion);
    AddRow(kWaitLeaveRoom, table::kResultOk, false, [this](int, void*, int) {
        if (IVersusTableScene* t = Table()) t->RES_LeaveGame();
    });
    AddFailurePath(kWaitLeaveRoom);
    AddReply<std::vector<tagRANK_INFO>>(
        kWaitRanking, table::kResultOk, ReadRanking, [this](std::vector<tagRANK_INFO>& rows) {
            // The count is the only bound the table gets. With no rows it is 0, and the pointer
            // must then not be read.
            if (IVersusTableScene* t = Table())
                t->RES_GetGameRankList(rows.data(), static_cast<int>(rows.size()));
        });
    AddFailurePath(kWaitRanking);
    // The room stores the list first, so that the table then finds its room's new record there.
    AddReply<std::vector<tagROOM_INFO>>(kWaitRoomRefresh, table::kResultOk, ReadRoomList,
                                        [this](std::vector<tagROOM_INFO>& rooms) {
                                            if (IVersusRoomScene* room = Room())
                                                room->RES_GetRoomList(rooms, true);
                                            // A separate test, not an else: both scenes are told
                                            // when both are registered, and a missing room does
                                            // not keep the table from updating.
                                            if (IVersusTableScene* t = Table()) t->RES_UpdateRoomInfo();
                                        });
    // The refresh comes again at the next period's end; a failed one changes nothing meanwhile.
    AddRow(kWaitRoomRefresh, kAnyFailure, true, [](int, void*, int) {});
}

void CGameNotifyEx::AddPushes() {
    using namespace cb;
    AddPush(kPushStart, Hold::kNever, ReadStart, [this](StartPush& p) {
        if (IVersusTableScene* t = Table()) t->NTF_GameStart(&p.start, p.players, p.coaches);
    });
    AddPush(kPushResult, Hold::kNever, ReadResult, [this](tagGAME_WIN_RESULT& r) {
        if (IVersusTableScene* t = Table()) t->NTF_GameWin(&r);
    });
    // Read with the same reader as the award push, but only the table hears of it: experience in
    // this record is not added to the session's.
    AddPush(kPushNotEnoughPlayers, Hold::kNever, ReadAward, [this](tagCALC_REWARD& r) {
        if (IVersusTableScene* t = Table()) t->NTF_NotEnoughPlayer(&r);
    });
    // The reason reaches only the table. With a table open the room is not called from here, even
    // when it is registered; without one the room learns just that it was closed.
    AddPush(kPushRoomClose, Hold::kNever, ReadRoomClose, [this](int& reason) {
        if (IVersusTableScene* t = Table())
            t->OnRoomClose(reason);
        else if (IVersusRoomScene* room = Room())
            room->OnRoomClose();
    });
    // The experience is the player's whatever the table does with the award.
    AddPush(kPushAward, Hold::kNever, ReadAward, [this](tagCALC_REWARD& r) {
        // The table runs before the experience is added, so inside NTF_CalcReward the session
        // still has the old value. It also gets a writable record: a change it made to Exp would
        // change what is added on the next line.
        if (IVersusTableScene* t = Table()) t->NTF_CalcReward(&r);
        Global::instance()->UpdateExp(r.Exp);
    });
    AddPush(kPushIgnored, Hold::kNever, ReadUnread, [](Unread&) {});
}

}  // namespace GameCB
