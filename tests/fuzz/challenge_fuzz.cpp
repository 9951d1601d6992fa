// libFuzzer target: bytes laid out as the Challenge server's seed files (int32 id, int32 result, then the
// body, little-endian) go into every Challenge reader and through the Challenge notification handler, as a
// push when the result is 0 and as a reply otherwise, with fake scenes registered. Whatever a reader
// accepts and whatever reaches a scene must hold chairs 0..2, card ids 0..53 (or -1 where a place may be
// empty) and counts within their holders; and what the room, its ranking and the table work out from it
// (the countdowns of every second, the band labels, the star and box rules, the give-up cost) must be
// defined for it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/core/CRoomDataEx.h"
#include "game/modes/tz/core/ChallengeRules.h"
#include "game/modes/tz/core/RoomRules.h"
#include "game/platform/SharedHelpers.h"
#include "game/table/GameNotifySinks.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SeatChecks.h"

namespace {

using namespace GameTZ;

using namespace fuzz::seats;

void check(const StartReply& r) {
    require(chair(r.start.FirstChair));
    cardsOrNone(r.start.Cards, kMaxHandCards);
    require(r.start.LuckCard == -1 || card(r.start.LuckCard));
    checkPlayers(r.players, 3);
}
void check(const RestoreReply& r) {
    const tagGAME_TABLE_INFO& t = r.table;
    require(chairOrNone(t.TurnChair) && chairOrNone(t.BankerChair) && chairOrNone(t.LastChair));
    require(t.LastPlay.count >= 0 && t.LastPlay.count <= kMaxHandCards);
    cards(t.LastPlay.cards, t.LastPlay.count);
    cardsOrNone(t.BottomCards, 3);
    cardsOrNone(&t.Cards[0][0], 3 * kMaxHandCards);
    for (int c : t.CardCounts) require(c >= 0 && c <= kMaxHandCards);
    checkPlayers(r.players, 3);
}
void check(const tagGAME_WIN_RESULT& result, const tagPLAYER_INFO& player) {
    cardsOrNone(&result.Cards[0][0], 3 * kMaxHandCards);
    checkPlayers(&player, 1);
}
void check(const SkillReply& r) {
    const int skill = r.head.SkillID;
    if (skill == 1 || skill == 5) require(card(r.head.CardID));
    if (skill == 4) {
        cards(r.bottom, 3);
        require(r.handCount >= 0 && r.handCount <= kMaxHandCards);
        cards(r.hand, r.handCount);
    }
    if (skill == 5) require(card(r.newCard));
}

// The reward bands as the ranking dialog labels them.
void bandLabels(const std::vector<tagRANK_REWARD>& bands) {
    for (std::size_t i = 0; i < bands.size(); ++i)
        RankBandLabel(i == 0, i > 0 ? bands[i - 1].LastRank : 0, bands[i].LastRank);
}

// A second of the room (its UpdateSecond) and of an open ranking dialog: the chance countdown as the label
// shows it, the payment countdowns and every tab's band labels.
void roomSecond(CRoomDataEx& d) {
    d.m_PlayerInfo.Days += 1.0 / 86400.0;
    ConvertTime(ChanceSecondsLeft(d.m_RoomInfo.ChancePeriod, d.m_PlayerInfo.Days));
    d.TickRankSeconds();
    for (int tab = 0; tab < tz::kRankTabs; ++tab) {
        RankCountdownText(tab, d.m_RankSeconds[tab]);
        bandLabels(d.m_RankRewards[tab]);
    }
}

// What the table, the result dialog and the box tip work out from a player record on each of the room's
// levels: the stars, the treasure boxes and the stamina recovery, and the countdown its days make.
void playerRules(const CRoomDataEx& d, const tagPLAYER_INFO& p) {
    ConvertTime(ChanceSecondsLeft(d.m_RoomInfo.ChancePeriod, p.Days));
    PointsPerMinute(d.m_RoomInfo.HPSeconds);
    for (const tagLEVEL_INFO& level : d.m_Levels) {
        for (int kind = kStarCount; kind <= kStarComboWins; ++kind) {
            const int stars = CalcStarFlag(&p, &level, kind);
            require(stars >= 0 && stars <= 3);
        }
        const int box = GetBoxIndex(p.TotalWins, level.BoxWins);
        require(box >= 0 && box < kBoxSteps);
        GetBoxScale(p.TotalWins, level.BoxWins);
        GetBoxSprName(p.TotalWins, level.BoxWins, true);
        GetNextBoxWins(p.TotalWins, level.BoxWins, false);
        GetNextBoxWins(p.TotalWins, level.BoxWins, true);
        GetBoxTipWidth(level.BoxWins, level.BoutCount);
    }
}

class Room : public CGameNotifyRoom, public IChallengeRoomScene {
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
            require(r.skills.size() <= static_cast<std::size_t>(kMaxSkillBases));
            data.OnLogin(r);
        }
    }
    void RES_GetGameRank(int tab, int seconds, const tagRANK_INFO*, int n) override {
        require(tab >= 0 && tab <= 1 && n >= 0 && n <= kMaxRankRows);
        data.SetRankSeconds(tab, seconds);
    }
    void RES_GetGameRankNew(int tab, const tagRANK_INFO*, int n) override {
        require(tab >= 2 && tab <= 3 && n >= 0 && n <= kMaxRankRows);
    }
    void RES_GetRankReward(int tab, int seconds, const tagRANK_REWARD* bands, int n) override {
        require(tab >= 0 && tab <= 3 && n >= 0 && n <= kMaxRankRewards);
        data.SetRankRewards(tab, seconds, bands, n);
    }
    void NTF_RankReward() override { data.ResetRankInfo(); }
    void NTF_TimeOut() override {}
    void NTF_HPHeal(tagHP_HEAL*) override {}
    CRoomDataEx& GetRoomDataEx() override { return data; }
    void RES_GetCoachList(const CoachListReply& list) override {
        require(list.coaches.size() <= static_cast<std::size_t>(kMaxCoaches));
        data.OnCoachList(list);
    }
    void RES_RefreshResetCount(tagREFRESH_RESETCOUNT* r, bool) override { data.OnChances(*r, 4242); }
    void ShowNeedDiamond(int) override {}
    void GR_RefreshResetCount() override {}
    void RES_GetSkillList(tagSKILL_INFO* skills, int n) override {
        require(n >= 0 && n <= kMaxSkillInfos);
        data.SetSkillInfos(skills, n);
    }
    void RES_UnlockSkill() override {}
    void RES_UnlockLevel() override { data.OnUnlockLevel(); }

    CRoomDataEx data;
};

class Table : public CGameNotifyTable, public IChallengeTableScene {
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
    }
    void RES_GetGameRank(int tab, int, const tagRANK_INFO*, int n) override {
        require(tab >= 0 && tab <= 1 && n >= 0 && n <= kMaxRankRows);
    }
    void RES_GetGameRankNew(int tab, const tagRANK_INFO*, int n) override {
        require(tab >= 2 && tab <= 3 && n >= 0 && n <= kMaxRankRows);
    }
    void RES_GetRankReward(int tab, int, const tagRANK_REWARD*, int n) override {
        require(tab >= 0 && tab <= 3 && n >= 0 && n <= kMaxRankRewards);
    }
    void NTF_RankReward() override {}
    void NTF_TimeOut() override {}
    void NTF_HPHeal(tagHP_HEAL*) override {}
    void NTF_GameStart(tagGAME_START_INFO* start, tagPLAYER_INFO* players) override {
        StartReply r;
        r.start = *start;
        std::memcpy(r.players, players, sizeof r.players);
        check(r);
        for (const tagPLAYER_INFO& p : r.players) playerRules(room->data, p);
    }
    void NTF_GameDXXW(tagGAME_TABLE_INFO* table, tagPLAYER_INFO* players) override {
        RestoreReply r;
        r.table = *table;
        std::memcpy(r.players, players, sizeof r.players);
        check(r);
        for (const tagPLAYER_INFO& p : r.players) playerRules(room->data, p);
        for (bool banker : {false, true})
            GiveUpCost(table->BaseScore, table->Bid, table->Bombs, banker, table->SkillID);
    }
    void NTF_GameStartFailed(int) override {}
    bool GR_GetDrug() override { return true; }
    void RES_GetDrug(tagDRUG_INFO_TZ*, int n) override { require(n >= 0 && n <= kMaxOffers); }
    void RES_BuyDrug(tagBUY_DRUG*) override {}
    void RES_GetClearReward(tagWEALTH*) override {}
    void RES_StartAuction(int c) override { require(chair(c)); }
    void RES_UseSkill(const SkillReply& r) override { check(r); }
    void RES_GetBoxReward(bool) override {}
    void NTF_GameWin(tagGAME_WIN_RESULT* result, tagPLAYER_INFO* player, tagREWARD_BOX*,
                     tagCLEAR_REWARD*) override {
        check(*result, *player);
        playerRules(room->data, *player);
    }

    const Room* room = nullptr;  // the levels and the room record the table reads
};

// Every reader on the same bytes; what one accepts must hold its ranges.
void readAll(const void* body, int len) {
    LoginReply login;
    if (ReadLogin(body, len, login)) {
        require(login.skills.size() <= static_cast<std::size_t>(kMaxSkillBases));
        CRoomDataEx room;
        room.OnLogin(login);
        for (int id = -1; id <= 11; ++id) {
            require(room.GetLevelLockStatus(id) >= 0 && room.GetLevelLockStatus(id) <= 2);
            require(room.GetLevelGameStatus(id) >= 0 && room.GetLevelGameStatus(id) <= 3);
        }
        room.GetEnableUnlockLevel();
        room.GetIndexByLevel(room.CalcDefaultLevel());
        playerRules(room, room.m_PlayerInfo);
        roomSecond(room);
        roomSecond(room);
    }
    CoachListReply coaches;
    if (ReadCoachList(body, len, coaches))
        require(coaches.coaches.size() <= static_cast<std::size_t>(kMaxCoaches));
    std::vector<tagSKILL_INFO> skills;
    if (ReadSkillList(body, len, skills)) require(skills.size() <= static_cast<std::size_t>(kMaxSkillInfos));
    for (bool flag : {false, true}) {
        RankRowsReply rows;
        if (ReadRankRows(body, len, flag, rows)) {
            require(rows.rows.size() <= static_cast<std::size_t>(kMaxRankRows));
            for (int tab = 0; tab < tz::kRankTabs; ++tab) RankCountdownText(tab, rows.seconds);
        }
        RankBandsReply bands;
        if (ReadRankBands(body, len, flag, bands)) {
            require(bands.bands.size() <= static_cast<std::size_t>(kMaxRankRewards));
            bandLabels(bands.bands);
            for (int tab = 0; tab < tz::kRankTabs; ++tab) RankCountdownText(tab, bands.seconds);
        }
    }
    tagREFRESH_RESETCOUNT chance;
    if (ReadChance(body, len, chance)) {
        CRoomDataEx room;
        room.m_RoomInfo.ChancePeriod = 3600;
        require(room.OnChances(chance, chance.UserID));
        roomSecond(room);
    }
    StartReply start;
    if (ReadStart(body, len, start)) check(start);
    RestoreReply restore;
    if (ReadRestore(body, len, restore)) check(restore);
    ResultPush result;
    if (ReadResult(body, len, result)) check(result.result, result.player);
    SkillReply skill;
    if (ReadSkillReply(body, len, skill)) check(skill);
    std::vector<tagDRUG_INFO_TZ> offers;
    if (ReadOffers(body, len, offers)) require(offers.size() <= static_cast<std::size_t>(kMaxOffers));
    tagBUY_DRUG bought;
    ReadBought(body, len, bought);
    tagHP_HEAL heal;
    ReadHeal(body, len, heal);
    tagWEALTH wealth;
    ReadClearWealth(body, len, wealth);
    int chair = -1;
    if (ReadFirstBidder(body, len, chair)) require(::chair(chair));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every refusal is logged: the lines go nowhere.
    static const bool silent = (eng::setLogSink([](const std::string&) {}), true);
    static Room room;
    static Table table;
    table.room = &room;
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
    // The room carries what the dispatch left it into its next second.
    roomSecond(room.data);
    // What the dispatch made for the frame (held pushes, notifications) goes as a frame's end would take it.
    eng::AutoreleasePool::current().drain();
    (void)silent;
    return 0;
}
