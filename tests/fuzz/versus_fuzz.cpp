// libFuzzer target: bytes laid out as the Versus server's seed files (int32 id, int32 result, then the body,
// little-endian) go into every Versus reader and through the Versus notification handler, as a push when
// the result is 0 and as a reply otherwise, with fake scenes registered. Whatever a reader accepts and
// whatever reaches a scene must hold chairs 0..2, card ids 0..53 (or -1 where a place may be empty) and
// counts within their holders; and what the room and the table work out from it (the sorted rooms, the
// default room, the start decisions, the table state of a start, a restore and an end, the countdowns) must
// be defined for it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "game/modes/cb/core/CGameNotifyEx.h"
#include "game/modes/cb/core/CRoomDataEx.h"
#include "game/modes/cb/core/CTableStateEx.h"
#include "game/modes/cb/core/RoomRules.h"
#include "game/modes/cb/core/VersusRules.h"
#include "game/table/GameNotifySinks.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SeatChecks.h"

namespace {

using namespace GameCB;

constexpr int kOwn = 4343;

using namespace fuzz::seats;

void check(const StartPush& p) {
    require(chair(p.start.TurnChair));
    cardsOrNone(p.start.Cards, kMaxHandCards);
    cardsOrNone(&p.start.LuckCard, 1);
    checkPlayers(p.players, 3);
}
void check(const RestoreReply& r) {
    const tagGAME_TABLE_INFO& t = r.table;
    require(chairOrNone(t.TurnChair) && chairOrNone(t.BankerChair) && chairOrNone(t.LastChair));
    require(t.LastPlay.count >= 0 && t.LastPlay.count <= kMaxHandCards);
    cards(t.LastPlay.cards, t.LastPlay.count);
    cardsOrNone(t.BottomCards, 3);
    cardsOrNone(t.Cards, kMaxHandCards);
    int held[3] = {0, 0, 0};
    for (const tagDECK_CARD& d : t.Deck) {
        cardsOrNone(&d.CardID, 1);
        if (d.State != kCardInHand) continue;
        require(card(d.CardID) && chair(d.Owner));
        require(++held[d.Owner] <= kMaxHandCards);
    }
    checkPlayers(r.players, 3);
}
void check(const tagGAME_WIN_RESULT& r) {
    require(chair(r.BankerChair));
    cardsOrNone(&r.Cards[0][0], 3 * kMaxHandCards);
}
void check(const std::vector<tagROOM_INFO>& rooms) {
    require(rooms.size() <= static_cast<std::size_t>(kMaxRoomsRead));
    for (const tagROOM_INFO& r : rooms) require(r.OpenFlags > 0);
}

// A table with its data and state, as the table scene keeps them.
struct Table {
    Table() : data(CGameDataEx::create(kOwn, 1, nullptr, nullptr)) {
        data->retain();
        state = std::make_unique<CTableStateEx>(*data);
        tagROOM_INFO room{};
        room.RoomID = 1;
        room.HandHP = 10;
        room.RestSeconds = 20;
        room.AwardSeconds = 310;
        room.WindowEnd = 2630;
        tagPLAYER_INFO own{};
        own.UserID = kOwn;
        own.Status = cb::kPlayerSeated;
        state->OnEnterTable(own, room);
    }
    ~Table() {
        state.reset();
        data->release();
    }
    CGameDataEx* data;
    std::unique_ptr<CTableStateEx> state;
};

// What the table works out from each of its events.
void startAtTable(Table& t, const StartPush& p, int ownUserId) {
    CTableStateEx::StartForm form;
    if (!CTableStateEx::MapStart(p.start, p.players, p.coaches, ownUserId, form)) return;
    t.state->OnStart(form.AsHand(), form.luckCard);
    for (int i = 0; i < kMaxHandCards; ++i) cardsOrNone(&t.data->m_Hands[1][i], 1);
}
void restoreAtTable(Table& t, const RestoreReply& r, int ownUserId) {
    CTableStateEx::RestoreForm form;
    if (!CTableStateEx::MapRestore(r.table, r.players, r.coaches, ownUserId, form)) return;
    for (int n : form.cardCounts) require(n >= 0 && n <= kMaxHandCards);
    cardsOrNone(form.ownCards, kMaxHandCards);
    const CTableState::Outcome o = t.state->OnRestore(form.AsHand(), form.AsProgress());
    for (int n : o.cardCounts) require(n >= 0 && n <= kMaxHandCards);
}
void endAtTable(Table& t, const tagGAME_WIN_RESULT& r) {
    for (int c = 0; c < 3; ++c) {
        const CTableStateEx::HandEndForm form = CTableStateEx::MapHandEnd(r, c, t.data->m_RoomInfo.HandCost);
        t.state->OnHandEnd(form.AsHandEnd());
    }
}

// What the room works out from its data: the default room, where the list shows it, a start's decision.
void roomDecisions(const CRoomDataEx& d, int gold) {
    require(d.m_Rooms.size() <= static_cast<std::size_t>(kMaxRooms));
    const int id = CalcDefaultRoomID(d.m_Rooms, gold);
    const int index = d.GetIndexByRoomID(id);
    require(index >= 0 && (index < kMaxRooms || d.m_Rooms.empty()));
    DefaultRoomOffset(index, 200.0f);
    const tagROOM_INFO room = d.GetRoomInfoByID(id);
    StartFacts facts;
    facts.coachId = d.m_PlayerInfo.CoachID;
    facts.status = d.m_PlayerInfo.Status;
    facts.gold = gold;
    facts.deposit = room.Deposit;
    facts.helpCount = d.m_PlayerInfo.HelpCount;
    facts.helpMost = d.m_HelpInfo.Most;
    StartAction(facts);
    EnterFailureText(room, cb::kResultWindowOver);
    LowStaminaTriesRelief(room.Deposit, d.LowestDeposit());
}

class Room : public CGameNotifyRoom, public IVersusRoomScene {
public:
    void NotifyHideWaiting() override {}
    void OnSocketConnectAgain() override {}
    void OnReconnectFailed(int) override {}
    int NTF_ResponseFailed(int, int, void*, int) override { return 1; }
    void RES_LogoutRoom() override {}
    void RES_GetWealth(tagWEALTH*) override {}
    void RES_LoginRoom(void* body, int len) override {
        LoginReply r;
        if (ReadLogin(body, len, r)) {
            terminated(r.player.NickName);
            data.OnLogin(r);
        }
    }
    void RES_AddHelpGold(tagADD_HELP_GOLD* gold) override { data.m_PlayerInfo.HelpCount = gold->Times; }
    void RES_GetRewardTable(int level, const std::vector<tagREWARD_ITEM>& rows) override {
        RewardTableReply r;
        r.level = level;
        r.rows = rows;
        data.OnRewardTable(r);
        const std::vector<tagREWARD_ITEM> levelRows =
            data.RewardItems(level, cb::kRewardBout, kMaxPotionRows);
        FirstGuideBout(levelRows);
        require(PotionOffers(data.RewardItems(level, cb::kRewardPotion, kMaxPotionRows)).size() <=
                static_cast<std::size_t>(kMaxPotionRows));
    }
    void RES_GetCoachList(const CoachListReply& list) override {
        require(list.coaches.size() <= static_cast<std::size_t>(kMaxCoaches));
        data.OnCoachList(list);
    }
    void RES_GetRoomList(const std::vector<tagROOM_INFO>& rooms, bool) override {
        check(rooms);
        data.OnRoomList(rooms);
        roomDecisions(data, 1000);
    }
    void RES_EnterRoom(tagS_ENTER_ROOM* r) override { data.OnEnterRoom(*r); }
    void OnRoomClose() override { data.OnRoomClose(); }

    CRoomDataEx data;
};

class TableScene : public CGameNotifyTable, public IVersusTableScene {
public:
    void NotifyHideWaiting() override {}
    void OnSocketConnectAgain() override {}
    void OnReconnectFailed(int) override {}
    int NTF_ResponseFailed(int, int, void*, int) override { return 1; }
    void RES_LogoutRoom() override {}
    void RES_GetWealth(tagWEALTH*) override {}
    bool DealCardIng() override { return false; }
    void NTF_AuctionBanker(tagS_AUCTION_BANKER* b) override { require(chairOrNone(b->NextChair)); }
    void NTF_AuctionFinish(tagS_AUCTION_FINISHED* f) override {
        require(chair(f->Banker) && chairOrNone(f->CurrentChair));
        cards(f->BottomCards, 3);
    }
    void NTF_ThrowCards(tagTHROW_CARDS* p, bool) override {
        require(chairOrNone(p->NextChair) && p->Unite.count >= 0 && p->Unite.count <= kMaxHandCards);
        cards(p->Unite.cards, p->Unite.count);
    }
    void NTF_RobBanker(tagS_ROB_BANKER* r) override { require(chairOrNone(r->NextChair)); }
    void NTF_RobFinish(tagS_ROB_FINISHED* f) override {
        require(chair(f->Banker));
        cards(f->BottomCards, 3);
    }
    void NTF_PassCards(tagPASS_CARDS* p) override { require(chair(p->NextChair)); }
    void NTF_PlayerOffline(int c, bool) override { require(chair(c)); }
    void NTF_PlayerComputer(int c, bool) override { require(chair(c)); }
    void NTF_TriggerTalent(tagTRIGGER_TALENT* t) override {
        require(chair(t->Chair) && t->Count >= 0 && t->Count <= 10);
        table.state->OnTalent(*t);
    }
    void RES_AddHelpGold(tagADD_HELP_GOLD* gold) override { table.state->OnRelief(*gold); }
    void RES_GetRewardTable(int level, const std::vector<tagREWARD_ITEM>& rows) override {
        const tagPLAYER_INFO& own = table.data->m_PlayerInfo[1];
        CounterText(own.GameCount, NextThreshold(rows, cb::kRewardBout, own.GameCount));
        CounterText(own.ComboWins, NextThreshold(rows, cb::kRewardCombo, own.ComboWins));
        require(PotionOffers(rows).size() <= static_cast<std::size_t>(kMaxPotionRows));
        (void)level;
    }
    void RES_EnterGame() override { table.state->OnEntered(); }
    void NTF_GameDXXW(tagGAME_TABLE_INFO* t, tagPLAYER_INFO* players, tagCOACH_INFO* coaches) override {
        RestoreReply r;
        r.table = *t;
        std::memcpy(r.players, players, sizeof r.players);
        std::memcpy(r.coaches, coaches, sizeof r.coaches);
        check(r);
        // As the own user, and as the user the first record names.
        restoreAtTable(table, r, kOwn);
        restoreAtTable(table, r, players[0].UserID);
    }
    void OnShowHPLow() override { table.state->StaminaCovers(); }
    void RES_BuyDrug(int hp) override { table.state->OnBuyDrug(hp); }
    void RES_LeaveGame() override { table.state->OnLeaveRoom(); }
    void RES_GetGameRankList(tagRANK_INFO* rows, int n) override {
        require(n >= 0 && n <= kMaxRankRows);
        for (int i = 0; i < n; ++i) terminated(rows[i].NickName);
    }
    void RES_UpdateRoomInfo() override {
        // The room list's first room stands for the table's own.
        tagROOM_INFO room = table.data->m_RoomInfo;
        room.AwardSeconds = room.AwardSeconds ^ 0x5a;
        table.state->OnRoomRecord(room);
    }
    void NTF_GameStart(tagGAME_START_INFO* s, tagPLAYER_INFO* players, tagCOACH_INFO* coaches) override {
        StartPush p;
        p.start = *s;
        std::memcpy(p.players, players, sizeof p.players);
        std::memcpy(p.coaches, coaches, sizeof p.coaches);
        check(p);
        startAtTable(table, p, kOwn);
        startAtTable(table, p, players[0].UserID);
    }
    void NTF_GameWin(tagGAME_WIN_RESULT* r) override {
        check(*r);
        endAtTable(table, *r);
    }
    void NTF_CalcReward(tagCALC_REWARD* a) override { AwardAmountsText(*a); }
    void NTF_NotEnoughPlayer(tagCALC_REWARD* a) override { AwardAmountsText(*a); }
    void OnRoomClose(int reason) override {
        RoomClosedText(reason);
        table.state->OnLeaveRoom();
    }

    Table table;
};

// Every reader on the same bytes; what one accepts must hold its ranges.
void readAll(const void* body, int len) {
    LoginReply login;
    if (ReadLogin(body, len, login)) {
        terminated(login.player.NickName);
        CRoomDataEx room;
        room.OnLogin(login);
    }
    std::vector<tagROOM_INFO> rooms;
    if (ReadRoomList(body, len, rooms)) {
        check(rooms);
        CRoomDataEx room;
        room.OnRoomList(rooms);
        roomDecisions(room, 0);
        roomDecisions(room, 1 << 30);
        for (const tagROOM_INFO& r : room.m_Rooms) {
            RoomWindowText(r);
            WindowEndTipMinutes(r.WindowEnd, 3600);
            r.GetRoomName();
        }
    }
    CoachListReply coaches;
    if (ReadCoachList(body, len, coaches))
        require(coaches.coaches.size() <= static_cast<std::size_t>(kMaxCoaches));
    RewardTableReply rewards;
    if (ReadRewardTable(body, len, rewards)) {
        require(PotionOffers(rewards.rows).size() <= static_cast<std::size_t>(kMaxPotionRows));
        FirstGuideBout(rewards.rows);
    }
    tagS_ENTER_ROOM enter;
    ReadEnterRoom(body, len, enter);
    std::vector<tagRANK_INFO> ranks;
    if (ReadRanking(body, len, ranks)) require(ranks.size() <= static_cast<std::size_t>(kMaxRankRows));
    StartPush start;
    if (ReadStart(body, len, start)) check(start);
    RestoreReply restore;
    if (ReadRestore(body, len, restore)) check(restore);
    tagGAME_WIN_RESULT result;
    if (ReadResult(body, len, result)) {
        check(result);
        for (int c = 0; c < 3; ++c) CTableStateEx::MapHandEnd(result, c, result.H[c]);
    }
    tagCALC_REWARD award;
    if (ReadAward(body, len, award)) AwardAmountsText(award);
    int reason = 0;
    ReadRoomClose(body, len, reason);
    tagADD_HELP_GOLD relief;
    ReadRelief(body, len, relief);
    int hp = 0;
    ReadPotionBought(body, len, hp);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every refusal is logged: the lines go nowhere.
    static const bool silent = (eng::setLogSink([](const std::string&) {}), true);
    static Room room;
    static TableScene table;
    fuzz::Reply reply;
    if (!fuzz::takeReply(data, size, reply)) return 0;
    int id = reply.id, result = reply.result;
    void* bytes = reply.bytes();
    const int len = reply.len();
    readAll(bytes, len);

    CGameNotifyEx* notify = Singleton<CGameNotifyEx>::instance();
    notify->SetRoomScene(&room);
    // One bit of the id leaves the table out, so that the room's side of "table, else room" runs too.
    constexpr int kRoomOnly = 0x40000000;
    const bool roomOnly = (id & kRoomOnly) != 0;
    id &= ~kRoomOnly;
    notify->SetGameScene(roomOnly ? nullptr : &table);
    if (result == 0)
        notify->OnNotifyReceived(id, bytes, len, true);
    else
        notify->OnNotifyResponse(id, result, bytes, len);
    notify->ClearRequests();
    notify->SetGameScene(nullptr);
    notify->SetRoomScene(nullptr);
    // The table carries what the dispatch left it into its next second, at a second of the day the input
    // chooses.
    table.table.state->OnSecond(static_cast<int>(static_cast<unsigned>(id) % 86400u));
    // What the dispatch made for the frame (held pushes, notifications) goes as a frame's end would take it.
    eng::AutoreleasePool::current().drain();
    (void)silent;
    return 0;
}
