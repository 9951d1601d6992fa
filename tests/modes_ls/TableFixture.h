// Fixture of the League table's tests: the headless director, the League server scripted line by line over a
// real connection, the table pushed over a stand-in League room, and helpers that step frames while the
// server answers the table's requests and moves the other seats.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "game/app/EngineMCScheduler.h"
#include "game/app/GameDelegate.h"
#include "game/modes/ls/LSMode.h"
#include "game/modes/ls/core/CGameDataEx.h"
#include "game/modes/ls/core/CGameNotifyEx.h"
#include "game/modes/ls/table/CGameSceneEx.h"
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/GameSheets.h"
#include "tests/network/PeerProcess.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace lstable {

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr int kUid = 4242;
constexpr int kClub = 3;
constexpr int kCost = 10;

// The League room under the table: its data, and what the table asked of it.
class FakeLeagueRoom : public CRoomScene, public GameLS::ILeagueTableRoom {
public:
    FakeLeagueRoom() : CRoomScene(GAME_TYPE_LS) {}
    GameLS::CRoomDataEx& GetRoomDataEx() override { return data; }
    tagCOACH_INFO* GetStartCoach() override { return &coach; }
    GameLS::tagMATCH_INFO* GetStartMatch() override { return &match; }
    void SetShowMatchResult(bool show) override { log.push_back(show ? "match result" : "no match result"); }
    void ReloadMatchItem() override { log.push_back("reload matches"); }
    void OnBtnCoach(eng::Ref*) override {}
    CGameNotify* shareGameNotify() override { return Singleton<GameLS::CGameNotifyEx>::instance(); }
    void BackToMainScene(bool immediate) override { log.push_back(immediate ? "hall now" : "hall"); }
    void OnSocketConnectAgain() override { log.push_back("log in again"); }
    void UnloadResource() override {}
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }

    GameLS::CRoomDataEx data;
    tagCOACH_INFO coach{};
    GameLS::tagMATCH_INFO match{};
    std::vector<std::string> log;
};

// One request the table sent.
struct Request {
    int msg = 0;
    int echo = 0;  // the request awaits its reply
    std::vector<unsigned char> body;
    int at(int offset) const {
        int v = 0;
        if (offset >= 0 && offset + 4 <= static_cast<int>(body.size())) std::memcpy(&v, &body[offset], 4);
        return v;
    }
};

class LeagueTableTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static const ddztest::ScratchDir writable("ddz_ls_table");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        gamesheets::LoadHeldBeforeATable();
        for (const char* sheet : {"frame.plist", "g_common.plist", "g_room.plist", "top.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global* g = Global::instance();
        g->UserInfo->UserID = kUid;
        g->UserInfo->LevelID = 5;
        g->UserInfo->ClubID = kClub;
        g->UserInfo->TriggerStatus = 0x7fffffff;
        g->TaskGoPending = false;
        EngineMCScheduler::installOn(director->getScheduler());
        ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKey));
        peer =
            std::make_unique<nettest::PeerProcess>("league_peer.py", key.path(), std::vector<std::string>{});
        ASSERT_GT(peer->port(), 0) << "the League server did not start";
        CGameResponse::instance()->Reset();
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Reset();
        notify()->SetRoomScene(nullptr);
        notify()->SetGameScene(nullptr);
        tabletest::Observer entered(CGameNotify::kEnterGame);
        client = mc::MCClientFactory::createClient("127.0.0.1", peer->portText().c_str(), notify());
        ASSERT_NE(client, nullptr);
        CGameRequest::instance()->Init(client);
        notify()->NotifyEnable(true);
        ASSERT_TRUE(frameUntil([&] { return entered.count > 0; })) << "no connection";
        ASSERT_TRUE(entered.success);
        ASSERT_EQ(peer->command("accept"), "OK CONN 1");
        installGameModes({GameLS::Mode()});
        room = new FakeLeagueRoom();
        room->data.m_PlayerInfo = Player();
        room->match = Match();
        room->coach.UserID = kUid;
        room->coach.CoachID = 7;
        // The match's potions: two offers of 30 and 60 stamina.
        for (int i = 0; i < 2; ++i) {
            GameLS::tagREWARD_ITEM potion{};
            potion.Kind = GameLS::kRewardPotion;
            potion.Group = 1;
            potion.SubKind = 30 * (i + 1);
            potion.Param = 5 * (i + 1);
            room->data.InsertRewardItems(potion);
        }
    }
    void TearDown() override {
        director->replaceScene(eng::Scene::create());
        steps(2);
        notify()->SetGameScene(nullptr);
        notify()->SetRoomScene(nullptr);
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        for (int i = 0; i < 50; ++i) {
            director->step(1.0f / 60);
            struct timespec pause = {0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        peer.reset();
        if (room) room->release();
        installGameModes({});
        UiFixture::TearDown();
    }

    static GameLS::CGameNotifyEx* notify() { return Singleton<GameLS::CGameNotifyEx>::instance(); }

    static GameLS::tagPLAYER_INFO Player() {
        GameLS::tagPLAYER_INFO p{};
        p.UserID = kUid;
        std::strcpy(p.NickName, "Player");
        p.ClubID = kClub;
        p.MatchID = 1;
        p.HP = 100;
        p.RP = 50;
        p.RankScore = 1000;
        p.Status = GameLS::ls::kPlayerInMatch;
        return p;
    }
    static GameLS::tagMATCH_INFO Match() {
        GameLS::tagMATCH_INFO m{};
        m.MatchID = 1;
        m.RewardGroup = 1;
        m.HandHP = kCost;
        m.MaxHP = 100;
        m.RankGames = 3;
        m.Start.Set(20260101120000LL);
        m.End.Set(20260101133000LL);
        return m;
    }

    // The room below, the table pushed over it and entered.
    GameLS::CGameSceneEx* pushTable() {
        director->runWithScene(eng::Scene::create());
        director->step(0);
        // As the room asks for it: through the scene factory's League row.
        eng::Scene* s = GameDelegate::instance()->getGameScene(GAME_TYPE_LS, room, false);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        director->pushScene(s);
        director->step(0);
        return table();
    }
    GameLS::CGameSceneEx* table() {
        eng::Scene* running = director->getRunningScene();
        if (!running) return nullptr;
        for (eng::Node* child : running->getChildren())
            if (auto* t = dynamic_cast<GameLS::CGameSceneEx*>(child)) return t;
        return nullptr;
    }

    bool frameUntil(const std::function<bool()>& done, int timeoutMs = 8000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            director->step(1.0f / 60);
            struct timespec pause = {0, 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        return true;
    }

    // Steps frames until the table sends a request; every request is kept in `seen`.
    bool receive(Request& out, int timeoutMs = 8000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string line = peer->command("recv 0.002");
            if (line.rfind("OK REQ ", 0) == 0) {
                std::istringstream in(line.substr(7));
                int sys, session, kind;
                std::string hex;
                in >> sys >> session >> out.echo >> kind >> out.msg >> hex;
                out.body = hex == "-" || hex == "=" ? std::vector<unsigned char>{} : nettest::fromHex(hex);
                seen.push_back(out);
                return true;
            }
            director->step(1.0f / 60);
        }
        return false;
    }
    // Requests that go out with no answer awaited: the pulse, the live rank and the notes.
    static bool background(int msg) {
        return msg == table::kMsgPulse || msg == GameLS::ls::kMsgLiveRank || msg == table::kMsgClientNote;
    }
    // The next request of that id; background requests meanwhile are kept and skipped, any other fails.
    Request expect(int msg, int timeoutMs = 8000) {
        Request r;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline && receive(r, timeoutMs)) {
            if (r.msg == msg) return r;
            if (background(r.msg)) continue;
            ADD_FAILURE() << "request " << r.msg << " where " << msg << " was due";
            return r;
        }
        ADD_FAILURE() << "no request " << msg;
        return Request{};
    }
    // Steps frames for a while and answers whether any request but the background ones went out.
    bool quietFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            const std::string line = peer->command("recv 0.001");
            if (line.rfind("OK REQ ", 0) == 0) {
                std::istringstream in(line.substr(7));
                Request r;
                int sys, session, kind;
                std::string hex;
                in >> sys >> session >> r.echo >> kind >> r.msg >> hex;
                seen.push_back(r);
                if (!background(r.msg)) return false;
            }
            director->step(1.0f / 60);
        }
        return true;
    }
    int seenCount(int msg) const {
        int n = 0;
        for (const Request& r : seen) n += r.msg == msg;
        return n;
    }
    int seenNotes(int sub) const {
        int n = 0;
        for (const Request& r : seen) n += r.msg == table::kMsgClientNote && r.at(4) == sub;
        return n;
    }
    void say(const std::string& line) { EXPECT_EQ(peer->command(line), "OK") << line; }
    void send(const std::vector<std::string>& lines) {
        for (const std::string& l : lines) say(l);
        say("flush");
    }

    static std::string cards(const std::vector<int>& ids) {
        std::string s;
        for (int id : ids) s += (s.empty() ? "" : ",") + std::to_string(id);
        return s;
    }
    // The start push: the own seat at chair 0 with the hand, first to bid.
    static std::string startPush(const std::vector<int>& hand, int stamina = 100, int played = 0) {
        return "push 211028 startpush p0.uid=" + std::to_string(kUid) +
               " p0.played=" + std::to_string(played) + " p0.wins=" + std::to_string(played) +
               " p0.chair=0 p0.name=Player p0.club=3 p0.flags=0x2000 p0.score=1000 p0.stamina=" +
               std::to_string(stamina) + " start.turn=0 start.stamina=" + std::to_string(stamina) +
               " start.luck=50 start.hand=" + cards(hand);
    }

    static bool shown(eng::MenuItem* item) {
        for (eng::Node* n = item; n; n = n->getParent())
            if (!n->isVisible()) return false;
        return item && item->isEnabled();
    }
    void press(eng::MenuItem* item) {
        ASSERT_TRUE(shown(item));
        tap(item->convertToWorldSpace(
            eng::Point(item->getContentSize().width / 2, item->getContentSize().height / 2)));
    }
    void touchCard(GameLS::CGameSceneEx* t, int id) {
        CCardsBatch* hand = t->GetCardManager()->GetHandRow(1);
        CCard* card = hand ? hand->GetCard(id) : nullptr;
        ASSERT_NE(card, nullptr) << "card " << id << " is not in the hand";
        tap(card->convertToWorldSpace(eng::Point(12, card->getContentSize().height / 2)));
    }
    std::vector<int> handIds(GameLS::CGameSceneEx* t) {
        int ids[kMaxHandCards];
        const int n = t->GetCardManager()->GetAllCards(ids, kMaxHandCards);
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            if (ids[i] >= 0) out.push_back(ids[i]);
        return out;
    }
    bool ownPlayTurn() {
        GameLS::CGameSceneEx* t = table();
        eng::MenuItem* play = t ? t->GetButton(CGameScene::kTagThrow) : nullptr;
        return play && t->GetData()->m_Turn == 1 && play->isVisible() && !t->DealCardIng();
    }

    // Entered (5000 answered 210200) and the start pushed: the deal until the own bid buttons show.
    // played: the games the server counts so far (all won).
    void enterAndStart(const std::vector<int>& hand, int played = 0) {
        const Request enter = expect(GameLS::ls::kMsgEnterGame);
        EXPECT_EQ(enter.body.size(), 16u);
        EXPECT_EQ(enter.at(0), kUid);
        send({"reply last 210200 -"});
        ASSERT_TRUE(frameUntil([&] {
            return (table()->GetDataEx()->m_PlayerInfo[1].Status & GameLS::ls::kPlayerEntered) != 0;
        }));
        send({startPush(hand, 100, played)});
        ASSERT_TRUE(frameUntil([&] { return shown(table()->GetButton(CGameScene::kTagBid0 + 3)); }));
    }
    // The own seat bids 3; the others are done: the own seat is banker and plays first.
    void bidToThePlay(const std::vector<int>& bottom = {3, 4, 5}) {
        press(table()->GetButton(CGameScene::kTagBid0 + 3));
        expect(table::kMsgAuction);
        send({"reply last 10 -", "push 221165 bid uid=" + std::to_string(kUid) + " pass=0 score=3 next=-1",
              "push 221168 bidend banker=0 bid=3 status=0x101 current=0 bottom=" + cards(bottom)});
        ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    }
    // The other seats pass in turn, pushed by the server, until the own seat leads again.
    void othersPass() {
        send({"push 223100 pass uid=90001 next=2 new=0", "push 223100 pass uid=90002 next=0 new=1"});
    }
    // The own seat leads its lowest card by touch and the play button; the server shows it back.
    int leadLowest(bool last) {
        GameLS::CGameSceneEx* t = table();
        std::vector<int> ids = handIds(t);
        EXPECT_FALSE(ids.empty());
        if (ids.empty()) return -1;
        const int lowest = ids.back();
        touchCard(t, lowest);
        press(t->GetButton(CGameScene::kTagThrow));
        const Request play = expect(table::kMsgThrow);
        EXPECT_EQ(play.at(40), 1);
        EXPECT_EQ(play.at(44), lowest);
        send({"reply last 10 -", "push 221170 play uid=" + std::to_string(kUid) + " next=" +
                                     (last ? "-1" : "1") + " new=0 cards=" + std::to_string(lowest)});
        return lowest;
    }
    // A four-card game (one dealt card and the bottom three) played out by the own seat, the others
    // passing; the caller sends the result.
    void playOut() {
        for (int round = 0; round < 4; ++round) {
            ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); })) << "round " << round;
            leadLowest(round == 3);
            if (round < 3) othersPass();
        }
    }
    // The result of chair 0's game: rank score 1000 + score, stamina 100 + change.
    static std::string result(int score, int stamina, int rank = 0) {
        return "push 211080 winresult oldscore=1000,1000,1000 oldstamina=100,100,100 oldluck=50,50,50 "
               "score=" +
               std::to_string(score) + "," + std::to_string(-score / 2) + "," + std::to_string(-score / 2) +
               " stamina=" + std::to_string(stamina) + ",0,0 rank=" + std::to_string(rank);
    }

    nettest::KeyConfig key{kKey};
    std::unique_ptr<nettest::PeerProcess> peer;
    mc::MCClient* client = nullptr;
    FakeLeagueRoom* room = nullptr;
    std::vector<Request> seen;
};

}  // namespace lstable
