// libFuzzer target: bytes laid out as the legacy server's seed files (int32 id, int32 result, then the body,
// little-endian) go into every legacy reader and through the legacy notification handler: as a push of that
// id when the result is 0, otherwise as the reply of that result word to a request sent on slot id; with
// recording scenes and layers registered and a recording client bound. Bits of the id choose the message's
// form: a connection event, a reply whose session matches nothing, only the room registered. Whatever a
// reader accepts and whatever reaches a scene must hold chairs 0..2, card ids 0..53 (or -1 where a place may
// be empty) and counts within their holders; the request queue must keep its one request in flight.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "game/config/GameConfig.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/core/CbGameResponse.h"
#include "game/legacy/core/CbReaders.h"
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SeatChecks.h"

namespace {

using namespace legacy;
using namespace fuzz::seats;

void check(const GameCB::StartPush& s) {
    require(chair(s.start.TurnChair));
    cardsOrNone(s.start.Cards, kMaxHandCards);
    require(s.start.LuckCard == -1 || card(s.start.LuckCard));
    checkPlayers(s.players, 3);
}
void check(const GameCB::RestoreReply& r) {
    const GameCB::tagGAME_TABLE_INFO& t = r.table;
    require(chairOrNone(t.TurnChair) && chairOrNone(t.BankerChair) && chairOrNone(t.LastChair));
    require(t.LastPlay.count >= 0 && t.LastPlay.count <= kMaxHandCards);
    cards(t.LastPlay.cards, t.LastPlay.count);
    cardsOrNone(t.BottomCards, 3);
    cardsOrNone(t.Cards, kMaxHandCards);
    checkPlayers(r.players, 3);
}
void check(const CbHandResult& r) {
    require(chair(r.result.BankerChair));
    cardsOrNone(&r.result.Cards[0][0], 3 * kMaxHandCards);
    for (int n : r.cardCounts) require(n >= 0 && n <= kMaxHandCards);
}
void check(const CTriggerTalent& t) {
    require(chair(t.Chair) && t.Effects.size() <= static_cast<std::size_t>(table::kTalentMaxEffects));
    for (const tagTALENT_EFFECT& e : t.Effects) terminated(e.Name);
}
void check(const tagTHROW_CARDS& p) {
    require(chairOrNone(p.NextChair) && p.Unite.count >= 0 && p.Unite.count <= kMaxHandCards);
    cards(p.Unite.cards, p.Unite.count);
    cardsOrNone(p.Unite.cards + p.Unite.count, kMaxHandCards - p.Unite.count);
}

// What every scene and layer reached checks; the session's figures are read as the scenes read them.
class Scene : public ICbScene {
public:
    void ShowWaiting(float, float) override {}
    void HideWaiting() override {}
    void onReconnFailure(int mode) override { require(mode == 1 || mode == 2); }
    void onRoomClose() override {}
    void ShowInformation(const std::string&) override {}
    void NTF_AddHelpGold(const ZP_HELP_INFO&) override {}
    void onDialogToMain() override {}
};

void sessionFigures() {
    CbGameManage* s = CbGameManage::instance();
    s->getRoomInfo();
    s->getInitHp();
    s->getRoomName();
    s->getRoomTime();
    for (const ZP_ROOM_INFO& room : s->m_RoomList) {
        CbGameManage::getRoomTime2(room);
        CbGameManage::isActive(room.WindowStart, room.WindowEnd);
        CbGameManage::getFormatSeconds(CbGameManage::getDiffEndTime(room.WindowStart, room.WindowEnd));
    }
    s->getMinBoutAward();
    tagCOACH_INFO coaches[4];
    require(s->GetAllCoachInfos(coaches, 4) <= 4);
    require(s->m_CoachList.size() <= static_cast<std::size_t>(GameCB::kMaxCoaches));
}

class Room : public Scene, public ICbRoomScene {
public:
    void NTF_GetRoomInfo(const std::vector<ZP_ROOM_INFO>& rooms) override {
        require(rooms.size() <= static_cast<std::size_t>(GameCB::kMaxRoomsRead));
        CbGameManage::instance()->m_RoomList = rooms;
        sessionFigures();
    }
    void NTF_GetRoomInfo_NO() override {}
    // The own record of a room login sits at no table yet: its chair is not read.
    void NTF_LoginGame_OK(const GameCB::LoginReply& r) override { terminated(r.player.NickName); }
    void NTF_LoginGame_NO() override {}
    void NTF_Get_CoachList_OK() override { sessionFigures(); }
    void NTF_EnterRoom_OK(const GameCB::tagS_ENTER_ROOM& r) override {
        CbGameManage::instance()->setRoomID(r.RoomID);
        sessionFigures();
    }
    void NTF_EnterRoom_NO() override {}
    void NTF_Logout_Game_OK() override {}
    void NTF_Logout_Game_NO() override {}
    void NTF_GetTalent_OK(int count) override { require(count >= 0); }
    void NTF_GetTalent_NO() override {}
    void NTF_UpdateWealth() override {}
    void NTF_ReWardTable() override { sessionFigures(); }
};

class Table : public Scene, public ICbTableScene {
public:
    void NTF_EnterGame_OK() override {}
    void NTF_EnterGame_NO(int) override {}
    void NTF_EnterGame_DXXW(const GameCB::RestoreReply& r, int) override { check(r); }
    void NTF_EnterGame(const GameCB::StartPush& s, int) override { check(s); }
    void NTF_GameWin(const CbHandResult& r) override { check(r); }
    void NTF_Player_OffLine(int c, bool) override { require(chair(c)); }
    void NTF_AuctionBanker(const tagS_AUCTION_BANKER& b) override {
        require(chairOrNone(b.NextChair) && b.Points >= 0 && b.Points <= 3);
    }
    void NTF_AuctionFinish(const tagS_AUCTION_FINISHED& f) override {
        require(chair(f.Banker) && chairOrNone(f.CurrentChair));
        cards(f.BottomCards, 3);
    }
    void NTF_RobBanker(const tagS_ROB_BANKER& r) override { require(chairOrNone(r.NextChair)); }
    void NTF_RobBankerFinish(const tagS_ROB_FINISHED& f) override {
        require(chair(f.Banker));
        cards(f.BottomCards, 3);
    }
    void NTF_ThrowCards(const tagTHROW_CARDS& p, bool) override { check(p); }
    void NTF_PassCards(const tagPASS_CARDS& p) override { require(chair(p.NextChair)); }
    void NTF_TriggerTalent(const CTriggerTalent& t) override { check(t); }
    void NTF_NotEnoughPlayer(const ZP_CALC_REWARD&) override {}
    void NTF_CALC_REWARD(const ZP_CALC_REWARD&) override {}
    void NTF_Leave_Room() override {}
    void NTF_Player_AutoPlay(int c, bool) override { require(chair(c)); }
    void NTF_GetNextRankAwardSecond(int seconds) override { CbGameManage::getFormatSeconds(seconds); }
    void NTF_GetUserRank() override {}
    void NTF_UpHPRP() override {}
    void NTF_LoginGame_OK(const GameCB::LoginReply& r) override { terminated(r.player.NickName); }
    void NTF_Leave_Room_OK() override {}
    void NTF_Leave_Room_NO(int) override {}
    void NTF_Logout_Game_OK() override {}
    void NTF_ReWardTable() override { sessionFigures(); }
};

class Rest : public Scene, public ICbRestScene {
public:
    void NTF_NotEnoughPlayer(const ZP_CALC_REWARD&) override {}
    void NTF_CALC_REWARD(const ZP_CALC_REWARD&) override {}
    void NTF_Leave_Room() override {}
    void NTF_Leave_Room_OK() override {}
    void NTF_GetNextRankAwardSecond(int seconds) override { CbGameManage::getFormatSeconds(seconds); }
    void NTF_UpdateHp() override {}
};

class Layers : public ICbTopLayer, public ICbSupplyLayer, public ICbResultLayer {
public:
    void NTF_Get_RankList(const std::vector<ZP_RANK_INFO>& rows) override {
        require(rows.size() <= static_cast<std::size_t>(GameCB::kMaxRankRows));
        for (const ZP_RANK_INFO& row : rows) terminated(row.NickName);
    }
    void NTF_UpdateHp() override {}
    void NTF_UpdateWealth() override {}
    void NTF_BurDrugNO() override {}
    void NTF_OnRoomClose() override {}
};

class Host : public ICbSceneHost {
public:
    void ReplaceWithRoomScene() override {}
};

// Answers sessions 1, 2, 3 ..., and refuses every eighth send as a link that is down.
class Client : public mc::MCClient {
public:
    int sendRequest(int, const void*, int, bool needResponse) override {
        if (!needResponse) return 0;
        ++sends;
        return sends % 8 == 0 ? -1 : sends;
    }
    int reconnection(int) override { return 0; }
    int disconnect() override { return 0; }
    int destroy() override { return 0; }
    int resume() override { return 0; }
    int pause() override { return 0; }
    int sends = 0;
};

// Every legacy reader on the same bytes; what one accepts must hold its ranges.
void readAll(const void* body, int len) {
    CbStart start;
    if (ReadStart(body, len, start)) check(start.push);
    CbRestore restore;
    if (ReadRestore(body, len, restore)) check(restore.restore);
    CbHandResult result;
    if (ReadHandResult(body, len, result)) check(result);
    int score = 0;
    ReadRankScore(body, len, score);
    CbCoachList coaches;
    if (ReadCoachList(body, len, coaches))
        require(coaches.coaches.size() <= static_cast<std::size_t>(GameCB::kMaxCoaches));
    std::vector<MY_ReWardTable> groups;
    if (ReadRewardGroups(body, len, groups))
        for (const MY_ReWardTable& g : groups) require(g.count == static_cast<int>(g.rows.size()));
    int count = 0;
    if (ReadTalentCount(body, len, count)) require(count >= 0);
    std::vector<CTriggerTalent> talents;
    if (ReadTalentPush(body, len, talents))
        for (const CTriggerTalent& t : talents) check(t);
}

// The queue's own rule: the request in flight is pending with its session, every one behind it with 0.
void checkQueue() {
    const std::deque<MYREQUEST>& queue = CbGameManage::instance()->m_RequestQueue;
    CbGameResponse* pending = CbGameResponse::instance();
    fuzz::check(static_cast<int>(queue.size()) == pending->size(), "every queued request's slot is pending");
    for (std::size_t i = 0; i < queue.size(); ++i) {
        const int session = pending->sessionOf(queue[i].slot);
        fuzz::check(i == 0 ? session >= 1 : session == 0, "one request in flight, the rest waiting");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Room room;
    static Table table;
    static Rest rest;
    static Layers layers;
    static Host host;
    static Client client;
    static const bool ready = [] {
        // Every refusal is logged: the lines go nowhere.
        eng::setLogSink([](const std::string&) {});
        cfg::GameConfig::shared().set("web.service", "http://web.test");
        return true;
    }();
    (void)ready;
    fuzz::Reply reply;
    if (!fuzz::takeReply(data, size, reply)) return 0;
    int id = reply.id, result = reply.result;
    void* bytes = reply.bytes();
    const int len = reply.len();
    readAll(bytes, len);

    // The log reports of refused requests go to a transport that answers nothing.
    eng::HttpClient::getInstance()->setTransport(std::make_shared<eng::FakeHttpTransport>());
    constexpr int kEvent = 0x10000000, kStale = 0x20000000, kRoomOnly = 0x40000000;
    const bool asEvent = (id & kEvent) != 0, stale = (id & kStale) != 0, roomOnly = (id & kRoomOnly) != 0;
    id &= ~(kEvent | kStale | kRoomOnly);

    CbGameNotify* notify = CbGameNotify::instance();
    CbGameRequest* request = CbGameRequest::instance();
    CbGameManage::instance()->Reset();
    CbGameNotify::SetLostLinkCount(0);
    request->Init(&client);
    notify->SetSceneHost(&host);
    // An event with no legacy scene up is the hall connecting.
    if (!(asEvent && roomOnly)) notify->InitRoomScene(&room, &room);
    if (!roomOnly) {
        notify->InitRestScene(&rest, &rest);
        notify->InitGameScene(&table, &table);
        notify->InitTopLayer(&layers);
        notify->InitSupplyLayer(&layers);
        notify->InitResultLayer(&layers);
    }

    REQUEST r{};
    r.nDataLen = len;
    r.pData = static_cast<char*>(bytes);
    _tagCONTEXT_HEAD head{};
    const int slot = id & 0xff;
    if (!asEvent && result != 0) request->ProcessRequest(slot, SlotRequest(slot), nullptr, 0, true);
    // A request waiting behind the one the message may answer, so that the queue's moves are seen.
    request->ProcessRequest(kSlotRanking, GameCB::cb::kMsgRanking, nullptr, 0, true);
    if (asEvent) {
        r.nKind = MC_KIND_EVENT;
        r.nRequestID = id & 0xff;
    } else if (result == 0) {
        r.nKind = 3;
        r.nRequestID = id;
    } else {
        r.nKind = MC_KIND_REPLY;
        r.nRequestID = result;
        const int session = CbGameResponse::instance()->sessionOf(slot);
        head.nSessionID = stale ? session + 1000 : session;
    }
    checkQueue();
    notify->onDataReceived(&client, &head, &r);
    checkQueue();
    sessionFigures();

    request->Init(nullptr);
    notify->ClearAll();
    for (int i = 0; i < 4; ++i) eng::MainThreadQueue::shared().runPending();
    eng::AutoreleasePool::current().drain();
    return 0;
}
