// libFuzzer target: bytes laid out as the League server's seed files (int32 id, int32 result, then the body,
// little-endian) go into every League reader and through the League notification handler, as a push when
// the result is 0 and as a reply otherwise, with fake scenes registered. Whatever a reader accepts and
// whatever reaches a scene must hold chairs 0..2, card ids 0..53 (or -1 where a place may be empty) and
// counts within their holders; and what the room and the table work out from it (the match status, the
// default match, the days left, the table state of a start, a restore and an end, the live rank) must be
// defined for it. An input whose id is kWebAnswer carries instead the JSON text of a web service answer,
// read by the League's web readers and the coach record builder: what they accept stays within the lists
// the dialogs keep with every text terminated, and what they refuse leaves their output as it was.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/core/CRoomDataEx.h"
#include "game/modes/ls/core/CTableStateEx.h"
#include "game/modes/ls/core/LSWebReaders.h"
#include "game/modes/ls/core/RoomRules.h"
#include "game/platform/JsonHelp.h"
#include "game/session/CCoachInfo.h"
#include "game/table/GameNotifySinks.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SeatChecks.h"

namespace {

using namespace GameLS;

constexpr int kOwn = 4242;
// No server id: the League's ids are below a million.
constexpr int kWebAnswer = 0x6E6F736A;  // "json"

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
        require(chair(d.Owner));
        require(++held[d.Owner] <= kMaxHandCards);
    }
    checkPlayers(r.players, 3);
}
void check(const tagGAME_WIN_RESULT& r) {
    require(chair(r.BankerChair));
    cardsOrNone(&r.Cards[0][0], 3 * kMaxHandCards);
}

// A table with its data and state, as the table scene keeps them.
struct Table {
    Table() : data(CGameDataEx::create(kOwn, 1, nullptr, nullptr)) {
        data->retain();
        data->m_MatchInfo.HandHP = 10;
        state = std::make_unique<CTableStateEx>(*data);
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
    const CTableState::Outcome o = t.state->OnRestore(form.AsHand(), form.AsProgress());
    for (int n : o.cardCounts) require(n >= 0 && n <= kMaxHandCards);
}
void endAtTable(Table& t, const tagGAME_WIN_RESULT& r) {
    for (int c = 0; c < 3; ++c) {
        const CTableStateEx::HandEndForm form = CTableStateEx::MapHandEnd(r, c);
        t.state->OnHandEnd(form.AsHandEnd());
    }
}

// A second of the room: every match's status, the default match, the strip's first card, the days left.
void roomSecond(const CRoomDataEx& d, const CLeagueClock& clock) {
    for (const tagMATCH_INFO& m : d.m_Matches) {
        const int status = GetMatchStatus(&m, clock);
        require(status >= MATCH_NONE && status <= MATCH_OVER);
        StartButtonFor(status, m.MatchID == d.m_PlayerInfo.MatchID);
    }
    const int id = CalcDefaultMatchID(d.m_Matches, clock);
    const int index = d.GetMatchIndex(id);
    const int count = static_cast<int>(d.m_Matches.size());
    const int first = FirstVisibleMatchCell(index, count);
    require(first == -1 || (first >= 0 && first < count));
    DaysLeftText(d.m_LeagueInfo, clock);
}

class Room : public CGameNotifyRoom, public ILeagueRoomScene {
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
    void RES_LeaveMatch() override { data.OnLeaveMatch(); }
    void NTF_RankReward(tagLS_RANK_REWARD*) override {}
    void RES_GetCoachList(const CoachListReply& list) override {
        require(list.coaches.size() <= static_cast<std::size_t>(kMaxCoaches));
        data.OnCoachList(list);
        data.DefaultCoach(list.total);
    }
    void RES_GetLeagueInfo(const LeagueInfoReply& info) override {
        require(info.matches.size() <= static_cast<std::size_t>(kMaxMatches));
        data.OnLeagueInfo(info, clock);
        clock.Advance(1.5f, ++frame);
        roomSecond(data, clock);
    }
    void RES_GetRewardTable(const std::vector<tagREWARD_ITEM>& rows) override {
        data.OnRewardTable(rows);
        for (const tagREWARD_ITEM& r : rows) {
            require(data.MatchInfoRows(r.Group).size() <= static_cast<std::size_t>(kMaxRankRows));
            require(data.PotionOffers(r.Group).size() <= static_cast<std::size_t>(kMaxRewardRows));
            data.FirstRankTeleFee(r.Group);
            data.ClubTitleReward(r.Group);
        }
    }
    void RES_EnterMatch(tagS_ENTER_MATCH* r) override { data.OnEnterMatch(*r); }

    CRoomDataEx data;
    CLeagueClock clock;
    uint64_t frame = 0;
};

class TableScene : public CGameNotifyTable, public ILeagueTableScene {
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
    void RES_LeaveMatch() override { table.state->OnLeaveMatch(); }
    void NTF_RankReward(tagLS_RANK_REWARD* r) override { table.state->OnRankReward(*r); }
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
    void RES_GetGameUserRankList(tagGAME_USER_RANK* rows, int n) override {
        require(n >= 0 && n <= kMaxUserRankRows);
        for (int i = 0; i < n; ++i) terminated(rows[i].NickName);
    }
    void RES_GetGameClubRankList(tagGAME_CLUB_RANK* rows, int n) override {
        require(n >= 1 && n <= kMaxClubRankRows + 1);
        for (int i = 0; i < n; ++i) terminated(rows[i].Name);
    }
    void RES_GetGoodsList(tagGOODS_PARAM* goods, int n) override {
        require(n >= 0 && n <= kMaxGoods);
        for (int i = 0; i < n; ++i) table.state->OnResetCardUsed(goods[i].ResetScore);
    }
    void RES_GetUserGoods(tagUSER_GOODS*, int n) override { require(n >= 0 && n <= kMaxUserGoods); }
    void RES_BuyGoods(tagWEALTH*) override {}
    void RES_UseGoods() override {}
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
    void NTF_GetUserRank(tagS_GET_USER_RANK* r) override {
        for (const tagGAME_CLUB_RANK& club : r->Clubs) terminated(club.Name);
        table.data->m_PlayerInfo[1].ClubID = r->Clubs[0].ClubID;
        table.state->OnLiveRank(*r);
    }

    Table table;
};

// Every reader on the same bytes; what one accepts must hold its ranges.
void readAll(const void* body, int len) {
    LoginReply login;
    if (ReadLogin(body, len, login)) terminated(login.player.NickName);
    CoachListReply coaches;
    if (ReadCoachList(body, len, coaches))
        require(coaches.coaches.size() <= static_cast<std::size_t>(kMaxCoaches));
    LeagueInfoReply info;
    if (ReadLeagueInfo(body, len, info)) {
        require(info.matches.size() <= static_cast<std::size_t>(kMaxMatches));
        CRoomDataEx room;
        CLeagueClock clock;
        room.OnLeagueInfo(info, clock);
        roomSecond(room, clock);
        clock.Advance(86400.0f, 1);  // past the next midnight
        roomSecond(room, clock);
    }
    std::vector<tagREWARD_ITEM> rewards;
    ReadRewardTable(body, len, rewards);
    tagS_ENTER_MATCH enter;
    ReadEnterMatch(body, len, enter);
    StartPush start;
    if (ReadStart(body, len, start)) check(start);
    RestoreReply restore;
    if (ReadRestore(body, len, restore)) check(restore);
    tagGAME_WIN_RESULT result;
    if (ReadResult(body, len, result)) {
        check(result);
        for (int c = 0; c < 3; ++c) CTableStateEx::MapHandEnd(result, c);
    }
    tagS_GET_USER_RANK rank;
    if (ReadLiveRank(body, len, rank))
        for (const tagGAME_CLUB_RANK& club : rank.Clubs) terminated(club.Name);
    tagLS_RANK_REWARD reward;
    ReadRankReward(body, len, reward);
    std::vector<tagGAME_USER_RANK> users;
    if (ReadUserRanks(body, len, users)) require(users.size() <= static_cast<std::size_t>(kMaxUserRankRows));
    std::vector<tagGAME_CLUB_RANK> clubs;
    if (ReadClubRanks(body, len, clubs))
        require(!clubs.empty() && clubs.size() <= static_cast<std::size_t>(kMaxClubRankRows + 1));
    std::vector<tagGOODS_PARAM> goods;
    if (ReadGoodsList(body, len, goods)) require(goods.size() <= static_cast<std::size_t>(kMaxGoods));
    std::vector<tagUSER_GOODS> owned;
    if (ReadUserGoods(body, len, owned)) require(owned.size() <= static_cast<std::size_t>(kMaxUserGoods));
    tagWEALTH wealth;
    ReadBoughtWealth(body, len, wealth);
    int hp = 0;
    ReadPotionBought(body, len, hp);
}

// One web reader over the answer: a refusal keeps the one row out held before; an acceptance keeps at most
// `most` rows, each with its texts terminated.
template <class Row, class Read, class Texts>
void readWeb(const Json::Value& answer, Read read, std::size_t most, Texts texts) {
    std::vector<Row> rows(1);
    std::memset(&rows[0], 0x5A, sizeof(Row));
    const Row before = rows[0];
    if (!read(answer, rows)) {
        require(rows.size() == 1 && std::memcmp(&rows[0], &before, sizeof(Row)) == 0);
        return;
    }
    require(rows.size() <= most);
    for (const Row& r : rows) texts(r);
}

void readWebAnswer(const char* text, int len) {
    const Json::Value answer = JsonHelp::instance()->DeserializeObject(std::string(text ? text : "", len));
    const std::size_t ranks = static_cast<std::size_t>(kMaxRankRows);
    const auto none = [](const auto&) {};
    readWeb<tagLEAGUE_REWARD>(answer, ReadLeagueRewards, static_cast<std::size_t>(kMaxRewardRows), none);
    readWeb<tagLEAGUE_CLUB_RANK>(answer, ReadLeagueClubRanks, ranks, none);
    readWeb<tagLEAGUE_USER_RANK>(answer, ReadLeagueUserRanks, ranks,
                                 [](const tagLEAGUE_USER_RANK& r) { terminated(r.NickName); });
    readWeb<tagMATCH_CLUB_RANK>(answer, ReadMatchClubRanks, ranks, none);
    readWeb<tagMATCH_USER_RANK>(answer, ReadMatchUserRanks, ranks,
                                [](const tagMATCH_USER_RANK& r) { terminated(r.NickName); });
    tagCOACH_INFO coach;
    std::memset(&coach, 0x5A, sizeof coach);
    const tagCOACH_INFO before = coach;
    if (ReadCoachRecord(answer, coach))
        terminated(coach.CoachName);
    else
        require(std::memcmp(&coach, &before, sizeof coach) == 0);
    // Both scenes keep what the builder accepts, and find it again by its id.
    CRoomDataEx data;
    tagCOACH_INFO kept{};
    if (KeepCoachAnswer(answer, data, kept, "fuzz")) {
        const tagCOACH_INFO found = data.GetCoachInfo(kept.CoachID);
        require(std::memcmp(&found, &kept, sizeof kept) == 0);
    }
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
    const std::vector<char>& body = reply.body;
    void* bytes = reply.bytes();
    const int len = reply.len();
    if (id == kWebAnswer) {
        readWebAnswer(body.data(), len);
        (void)silent;
        return 0;
    }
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
    room.clock.Advance(1.0f, ++room.frame);
    roomSecond(room.data, room.clock);
    // What the dispatch made for the frame (held pushes, notifications) goes as a frame's end would take it.
    eng::AutoreleasePool::current().drain();
    (void)silent;
    return 0;
}
