// The legacy handler's tables: message word -> reader -> handler, and slot -> handler for the successes and
// the failures of replies.
#include <climits>

#include "engine/base/Log.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/core/CbReaders.h"
#include "game/rules/IntRange.h"
#include "game/session/Global.h"
#include "game/table/PushReaders.h"

using namespace legacy;

namespace {

// Record for words whose body carries nothing the handler needs. AddWord insists on a reader and a
// record, so ReadUnread accepts a body of any length, even none, and the handler still runs.
struct Unread {};
bool ReadUnread(const void*, int, Unread&) {
    return true;
}

// A borrowed view of the message's bytes, not a copy: it may be used only while the handler runs.
struct Body {
    const void* data = nullptr;
    int len = 0;
};
// Accepts every body without looking at the pointer or the length, so whatever receives the view
// has to check its bounds itself.
bool ReadBody(const void* body, int len, Body& out) {
    out.data = body;
    out.len = len;
    return true;
}

CbGameManage* session() {
    return CbGameManage::instance();
}

// The session's gold moved by a figure from the server, never past an int.
void addGold(int gold) {
    // UpdateWealth takes a change, not a total, so the clamped sum is turned back into a
    // difference. With 2147483600 held and 100 added, the sum stops at 2147483647 and 47 is passed
    // on. The subtraction is done in long long so that it cannot overflow.
    const int before = Global::instance()->UserInfo->Gold;
    const int after = SaturatedAdd(before, gold);
    Global::instance()->UpdateWealth(0, static_cast<int>(static_cast<long long>(after) - before), 0);
}

}  // namespace

// Fills m_words, where a second row for the same word would replace the first. The handlers
// capture this and look at the scene pointers when a message arrives, not when the row is added,
// so scenes may come and go afterwards; that is why each use tests for null.
void CbGameNotify::AddWordRows() {
    // Result 10 only says that a request succeeded, not which one, so the raw body goes on with
    // its slot for a second lookup. A reply for slot 16, for example, ends in the kSlotWealth row
    // of AddSuccessRows, which does the decoding.
    AddWord(table::kResultOk, ReadBody,
            [this](int slot, Body& b) { NTF_OperateSucceeded(slot, b.data, b.len); });
    // A result with a row of its own is handled by its word alone: the slot is ignored and the
    // slot's success and failure rows do not run.
    AddWord(table::kResultStarted, ReadUnread, [this](int, Unread&) {
        if (m_pGameScene) m_pGameScene->NTF_EnterGame_OK();
    });
    AddWord(table::kResultRestored, legacy::ReadRestore, [this](int, CbRestore& r) {
        if (m_pGameScene) m_pGameScene->NTF_EnterGame_DXXW(r.restore, r.tableNo);
    });
    AddWord(GameCB::cb::kPushStart, legacy::ReadStart, [this](int, CbStart& s) {
        if (m_pGameScene) m_pGameScene->NTF_EnterGame(s.push, s.tableNo);
    });
    AddWord(table::kPushWin, ReadHandResult, [this](int, CbHandResult& r) {
        if (m_pGameScene) m_pGameScene->NTF_GameWin(r);
    });
    AddWord(table::kPushOffline, table::ReadSeatOffline, [this](int, int& chair) {
        if (m_pGameScene) m_pGameScene->NTF_Player_OffLine(chair, true);
    });
    AddWord(table::kPushAuction, table::ReadBid, [this](int, tagS_AUCTION_BANKER& r) {
        if (m_pGameScene) m_pGameScene->NTF_AuctionBanker(r);
    });
    AddWord(table::kPushAuctionFinish, table::ReadBidEnd, [this](int, tagS_AUCTION_FINISHED& r) {
        if (m_pGameScene) m_pGameScene->NTF_AuctionFinish(r);
    });
    // The table's reader sets the card places past the play's count to -1.
    AddWord(table::kPushThrow, table::ReadPlay, [this](int, tagTHROW_CARDS& r) {
        if (m_pGameScene) m_pGameScene->NTF_ThrowCards(r, false);
    });
    AddWord(table::kPushRob, table::ReadRob, [this](int, tagS_ROB_BANKER& r) {
        if (m_pGameScene) m_pGameScene->NTF_RobBanker(r);
    });
    AddWord(table::kPushRobFinish, table::ReadRobEnd, [this](int, tagS_ROB_FINISHED& r) {
        if (m_pGameScene) m_pGameScene->NTF_RobBankerFinish(r);
    });
    AddWord(table::kPushPass, table::ReadPass, [this](int, tagPASS_CARDS& r) {
        if (m_pGameScene) m_pGameScene->NTF_PassCards(r);
    });
    AddWord(table::kPushSystem, ReadBody, [this](int, Body& b) { NTF_GameMsg(b.data, b.len); });
    // One push can carry several triggers, delivered in order. The scene is tested again for each
    // one, because handling a trigger may make the scene clear itself, and the rest are then
    // dropped.
    AddWord(table::kPushTalent, ReadTalentPush, [this](int, std::vector<CTriggerTalent>& all) {
        for (const CTriggerTalent& talent : all)
            if (m_pGameScene) m_pGameScene->NTF_TriggerTalent(talent);
    });
    // Has the same layout as the award push below, but here the record is only shown: no
    // experience is added and the wealth is not asked for again.
    AddWord(GameCB::cb::kPushNotEnoughPlayers, GameCB::ReadAward, [this](int, ZP_CALC_REWARD& r) {
        if (m_pGameScene) m_pGameScene->NTF_NotEnoughPlayer(r);
        if (m_pRestScene) m_pRestScene->NTF_NotEnoughPlayer(r);
    });
    // The reason picks one of three paths: 500540 tells the current scene and the result layer,
    // 500010 only shows a text on the current scene, and any other value is a plain leave for the
    // game and rest scenes. A registered room scene hears nothing on that last path.
    AddWord(GameCB::cb::kPushRoomClose, GameCB::ReadRoomClose, [this](int, int& reason) {
        if (reason == kReasonRoomClosed) {
            if (m_pCurScene) m_pCurScene->onRoomClose();
            if (m_pResultLayer) m_pResultLayer->NTF_OnRoomClose();
        } else if (reason == kReasonHeartbeat) {
            eng::log("CbGameNotify: the server ended the session for its missed heartbeats (reason %d)",
                     reason);
            if (m_pCurScene) m_pCurScene->ShowInformation(kHeartbeatText);
        } else {
            if (m_pGameScene) m_pGameScene->NTF_Leave_Room();
            if (m_pRestScene) m_pRestScene->NTF_Leave_Room();
        }
    });
    // The experience is the player's whatever the scenes do with the award.
    AddWord(GameCB::cb::kPushAward, GameCB::ReadAward, [this](int, ZP_CALC_REWARD& r) {
        if (m_pGameScene) m_pGameScene->NTF_CALC_REWARD(r);
        if (m_pRestScene) m_pRestScene->NTF_CALC_REWARD(r);
        if (r.Exp > 0) Global::instance()->UpdateExp(r.Exp);
        // The award's wealth is not added here; the server is asked for the balance and the
        // kSlotWealth row stores the answer. If that slot is already pending, ProcessRequest drops
        // the extra request.
        CbGameRequest::instance()->GetWealth();
    });
}

// Fills m_succeeded, keyed by slot. A body its reader refuses ends the row there, with no session
// change and no scene told. Rows that store something in the session do so before they notify,
// since several notifications carry no value and leave the scene to read the session.
void CbGameNotify::AddSuccessRows() {
    AddSuccess(kSlotRoomList, GameCB::ReadRooms, [this](std::vector<ZP_ROOM_INFO>& rooms) {
        if (m_pRoomScene) m_pRoomScene->NTF_GetRoomInfo(rooms);
    });
    // Uses the full room list's reader, but only the current room's countdown is passed on. With
    // current room 7 and rooms 5, 7 and 9, room 5 is skipped, 7 is delivered and 9 is never looked
    // at; without a match nothing happens.
    AddSuccess(kSlotRoomRefresh, GameCB::ReadRooms, [this](std::vector<ZP_ROOM_INFO>& rooms) {
        for (const ZP_ROOM_INFO& room : rooms) {
            if (room.RoomID != session()->getRoomID()) continue;
            if (m_pGameScene) m_pGameScene->NTF_GetNextRankAwardSecond(room.AwardSeconds);
            if (m_pRestScene) m_pRestScene->NTF_GetNextRankAwardSecond(room.AwardSeconds);
            return;
        }
    });
    AddSuccess(kSlotRankScore, ReadRankScore, [this](int& score) {
        session()->m_MyPlayer.RankScore = score;
        if (m_pGameScene) m_pGameScene->NTF_GetUserRank();
    });
    // The reply yields only the new HP, so the gold left after the purchase has to be requested
    // separately.
    AddSuccess(kSlotBuyPotion, GameCB::ReadPotionBought, [this](int& hp) {
        session()->m_MyPlayer.HP = hp;
        CbGameRequest::instance()->GetWealth();
        if (m_pGameScene) m_pGameScene->NTF_UpHPRP();
        if (m_pSupplyLayer) m_pSupplyLayer->NTF_UpdateHp();
        if (m_pRestScene) m_pRestScene->NTF_UpdateHp();
    });
    AddSuccess(kSlotLogin, GameCB::ReadLogin, [this](GameCB::LoginReply& r) {
        if (m_pRoomScene) m_pRoomScene->NTF_LoginGame_OK(r);
        if (m_pGameScene) m_pGameScene->NTF_LoginGame_OK(r);
    });
    AddSuccess(kSlotCoachList, legacy::ReadCoachList, [this](CbCoachList& list) {
        CbGameManage* s = session();
        // The current coach may point into the list being replaced: it follows its id into the new one.
        const bool intoList = s->m_pCurCoach && s->m_pCurCoach != &s->m_CurCoach;
        // The id must be read before the list is replaced, because the move below leaves the old
        // pointer dangling. If coach 7 moves from the third place to the first, the pointer ends
        // on the first. A pointer to m_CurCoach is not into the list and stays as it is.
        const int current = intoList ? s->m_pCurCoach->CoachID : 0;
        s->setCapacity(list.capacity);
        s->setMaxCapacity(list.maxCapacity);
        s->m_bCoachListLoaded = true;
        s->m_CoachList = std::move(list.coaches);
        if (intoList) s->m_pCurCoach = s->getCoachInfoByCoachID(current);
        if (m_pRoomScene) m_pRoomScene->NTF_Get_CoachList_OK();
    });
    AddSuccess(kSlotEnterRoom, GameCB::ReadEnterRoom, [this](GameCB::tagS_ENTER_ROOM& r) {
        if (m_pRoomScene) m_pRoomScene->NTF_EnterRoom_OK(r);
    });
    // This row has no reader, so the handler gets no body. The game and rest scenes are both told,
    // as either may be registered.
    AddSuccess(kSlotLeaveRoom, [this] {
        if (m_pGameScene) m_pGameScene->NTF_Leave_Room_OK();
        if (m_pRestScene) m_pRestScene->NTF_Leave_Room_OK();
        CbGameRequest::instance()->GetWealth();
    });
    AddSuccess(kSlotLogout, [this] {
        if (m_pRoomScene) m_pRoomScene->NTF_Logout_Game_OK();
    });
    AddSuccess(kSlotTableLogout, [this] {
        if (m_pGameScene) m_pGameScene->NTF_Logout_Game_OK();
    });
    AddSuccess(kSlotRoomTalents, ReadTalentCount, [this](int& count) {
        if (m_pRoomScene) m_pRoomScene->NTF_GetTalent_OK(count);
    });
    // The balance is kept in two places, the legacy session and Global, and both must be set here
    // or the two would show different figures.
    AddSuccess(kSlotWealth, table::ReadWealth, [this](tagWEALTH& wealth) {
        session()->m_Wealth = wealth;
        Global::instance()->SetWealth(&wealth);
        if (m_pRoomScene) m_pRoomScene->NTF_UpdateWealth();
        if (m_pSupplyLayer) m_pSupplyLayer->NTF_UpdateWealth();
    });
    // Times replaces the stored count, while Gold is an amount to add: 300 held and 2000 granted
    // give 2300. The sum is applied to the legacy session and, through addGold, to Global. The
    // scene is handed the session's m_HelpInfo, not the reply.
    AddSuccess(kSlotHelpGold, GameCB::ReadRelief, [this](tagADD_HELP_GOLD& r) {
        CbGameManage* s = session();
        s->m_MyPlayer.HelpCount = r.Times;
        s->m_Wealth.Gold = SaturatedAdd(s->m_Wealth.Gold, r.Gold);
        addGold(r.Gold);
        if (m_pCurScene) m_pCurScene->NTF_AddHelpGold(s->m_HelpInfo);
    });
    // The groups are moved into the session, so the scenes have to read them from m_RewardTables.
    AddSuccess(kSlotRewardTable, ReadRewardGroups, [this](std::vector<MY_ReWardTable>& groups) {
        session()->m_RewardTables = std::move(groups);
        if (m_pGameScene) m_pGameScene->NTF_ReWardTable();
        if (m_pRoomScene) m_pRoomScene->NTF_ReWardTable();
    });
    AddSuccess(kSlotRanking, GameCB::ReadRanking, [this](std::vector<ZP_RANK_INFO>& rows) {
        if (m_pTopLayer) m_pTopLayer->NTF_Get_RankList(rows);
    });
}

// Fills m_failed, keyed by slot, for results that have no row in m_words. Slots such as
// kSlotWealth have no row here.
void CbGameNotify::AddFailureRows() {
    AddFailure(kSlotRoomList, [this](int, const void*, int) {
        if (m_pRoomScene) m_pRoomScene->NTF_GetRoomInfo_NO();
    });
    AddFailure(kSlotBuyPotion, [this](int, const void*, int) {
        if (m_pSupplyLayer) m_pSupplyLayer->NTF_BurDrugNO();
    });
    AddFailure(kSlotLogin, [this](int, const void*, int) {
        if (m_pRoomScene) m_pRoomScene->NTF_LoginGame_NO();
    });
    AddFailure(kSlotEnterRoom, [this](int, const void*, int) {
        if (m_pRoomScene) m_pRoomScene->NTF_EnterRoom_NO();
    });
    // The player is shown a plain refusal; the server's code is for the log.
    AddFailure(kSlotLeaveRoom, [this](int result, const void*, int) {
        eng::log("CbGameNotify: the server keeps the player in the room (result %d)", result);
        if (m_pGameScene) m_pGameScene->NTF_Leave_Room_NO(result);
    });
    // This slot has a failure row but no success row; the scene's NTF_EnterGame_OK is reached
    // through the kResultStarted word instead.
    AddFailure(kSlotEnterGame, [this](int result, const void*, int) {
        if (m_pGameScene) m_pGameScene->NTF_EnterGame_NO(result);
    });
    // A refused bid, rob or play is only written to the web log; these three rows tell no scene.
    AddFailure(kSlotBid, [this](int, const void*, int) { WriteRefusal(kLogBid); });
    AddFailure(kSlotRob, [this](int, const void*, int) { WriteRefusal(kLogRob); });
    AddFailure(kSlotPlay, [this](int, const void*, int) { WriteRefusal(kLogPlay); });
    // The room scene is told first, then whichever scene is current at that moment, which need not
    // be the room scene.
    AddFailure(kSlotLogout, [this](int, const void*, int) {
        if (m_pRoomScene) m_pRoomScene->NTF_Logout_Game_NO();
        if (m_pCurScene) m_pCurScene->onDialogToMain();
    });
    AddFailure(kSlotTableLogout, [this](int, const void*, int) {
        if (m_pCurScene) m_pCurScene->onDialogToMain();
    });
    AddFailure(kSlotRoomTalents, [this](int, const void*, int) {
        if (m_pRoomScene) m_pRoomScene->NTF_GetTalent_NO();
    });
}
