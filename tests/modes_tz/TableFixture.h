// Fixture of the Challenge table's tests: the headless director, the Challenge server peer scripted line by
// line over a real connection, the table pushed over a stand-in room, and helpers that step frames while
// the peer answers the table's requests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/FileUtils.h"
#include "game/app/EngineMCScheduler.h"
#include "game/app/GameDelegate.h"
#include "game/modes/tz/TZMode.h"
#include "game/modes/tz/core/CGameDataEx.h"
#include "game/modes/tz/core/CGameNotifyEx.h"
#include "game/modes/tz/table/CGameSceneEx.h"
#include "game/network/MCClient.h"
#include "game/rules/KorCards.h"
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

namespace tztable {

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr int kUid = 4242;

// The room under the table: its data, and what the table asked of it.
class FakeTableRoom : public CRoomScene, public GameTZ::IChallengeTableRoom {
public:
    FakeTableRoom() : CRoomScene(GAME_TYPE_TZ) {}
    GameTZ::CRoomDataEx& GetRoomDataEx() override { return data; }
    tagCOACH_INFO* GetStartCoach() override { return &coach; }
    GameTZ::tagLEVEL_INFO* GetStartLevel() override { return &level; }
    void ReloadLevelItem() override { log.push_back("reload levels"); }
    void OnGameStartFailed() override { log.push_back("start refused"); }
    void OnBtnCoach(eng::Ref*) override {}
    CGameNotify* shareGameNotify() override { return Singleton<GameTZ::CGameNotifyEx>::instance(); }
    void BackToMainScene(bool immediate) override { log.push_back(immediate ? "hall now" : "hall"); }
    void OnSocketConnectAgain() override { log.push_back("log in again"); }
    void UnloadResource() override {}
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }

    GameTZ::CRoomDataEx data;
    tagCOACH_INFO coach{};
    GameTZ::tagLEVEL_INFO level{};
    std::vector<std::string> log;
};

// One request the table sent.
struct Request {
    int msg = 0;
    std::vector<unsigned char> body;
    int at(int offset) const {
        int v = 0;
        if (offset >= 0 && offset + 4 <= static_cast<int>(body.size())) std::memcpy(&v, &body[offset], 4);
        return v;
    }
};

class TableTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static const ddztest::ScratchDir writable("ddz_tz_table");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        // The sheets the game holds when a table opens: the launch's and the start's, the hall's frames
        // and the room's.
        gamesheets::LoadHeldBeforeATable();
        for (const char* sheet : {"frame.plist", "g_common.plist", "g_room.plist", "top.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global* g = Global::instance();
        g->UserInfo->UserID = kUid;
        g->UserInfo->LevelID = 5;
        g->UserInfo->Gold = 1000;
        // Every tutorial of the table seen already.
        g->UserInfo->TriggerStatus = 0x7fffffff;
        g->TaskGoPending = false;
        EngineMCScheduler::installOn(director->getScheduler());
        ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKey));
        peer = std::make_unique<nettest::PeerProcess>("challenge_peer.py", key.path(),
                                                      std::vector<std::string>{});
        ASSERT_GT(peer->port(), 0) << "the Challenge server did not start";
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
        // The scene factory finds the table through the Challenge's row, as in the application's list.
        installGameModes({GameTZ::Mode()});
        room = new FakeTableRoom();
        player = Player();
        level = Level(1);
        coach = tagCOACH_INFO{};
        coach.UserID = kUid;
        coach.CoachID = 7;
    }
    void TearDown() override {
        director->replaceScene(eng::Scene::create());
        steps(2);
        notify()->SetGameScene(nullptr);
        notify()->SetRoomScene(nullptr);
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        // The client goes once its network thread has let the channel go.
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

    static GameTZ::CGameNotifyEx* notify() { return Singleton<GameTZ::CGameNotifyEx>::instance(); }

    static GameTZ::tagPLAYER_INFO Player() {
        GameTZ::tagPLAYER_INFO p{};
        p.UserID = kUid;
        std::strcpy(p.NickName, "Player");
        p.HP = 100;
        p.RP = 50;
        p.GiveUpCount = 3;
        p.DrugCount = 2;
        p.Bout = 1;
        p.Status = GameTZ::tz::kPlayerInChallenge;
        p.UnlockLevel = 6;
        for (int& uses : p.SkillCount) uses = 1;
        return p;
    }
    static GameTZ::tagLEVEL_INFO Level(int id) {
        GameTZ::tagLEVEL_INFO l{};
        l.LevelID = id;
        l.BoutCount = 10;
        l.StartHP = 100;
        l.MaxHP = 100;
        l.HandHP = 10;
        l.DrugHP = 60;
        l.BoxWins = 2;
        return l;
    }

    // The room below, the table pushed over it and entered.
    GameTZ::CGameSceneEx* pushTable(bool restart) {
        room->data.m_PlayerInfo = player;
        room->data.m_RoomInfo.LowHP = 20;
        director->runWithScene(eng::Scene::create());
        director->step(0);
        room->coach = coach;
        room->level = level;
        // As the room asks for it: through the scene factory, with what the room holds.
        eng::Scene* s = GameDelegate::instance()->getGameScene(GAME_TYPE_TZ, room, restart);
        EXPECT_NE(s, nullptr);
        if (!s) return nullptr;
        director->pushScene(s);
        director->step(0);
        return table();
    }
    GameTZ::CGameSceneEx* table() {
        eng::Scene* running = director->getRunningScene();
        if (!running) return nullptr;
        for (eng::Node* child : running->getChildren())
            if (auto* t = dynamic_cast<GameTZ::CGameSceneEx*>(child)) return t;
        return nullptr;
    }

    // Frames of 1/60 s, with a short real pause, until the condition holds (the peer answers in real time).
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

    // Steps frames until the table sends a request; false after the bound.
    bool receive(Request& out, int timeoutMs = 8000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string line = peer->command("recv 0.002");
            if (line.rfind("OK REQ ", 0) == 0) {
                std::istringstream in(line.substr(7));
                int sys, session, echo, kind;
                std::string hex;
                in >> sys >> session >> echo >> kind >> out.msg >> hex;
                out.body = hex == "-" || hex == "=" ? std::vector<unsigned char>{} : nettest::fromHex(hex);
                return true;
            }
            director->step(1.0f / 60);
        }
        return false;
    }
    // The next request of that id; the next steps asked meanwhile are answered with no move (the seats
    // wait), and any other request fails the test.
    Request expect(int msg, int timeoutMs = 8000) {
        Request r;
        while (receive(r, timeoutMs)) {
            if (r.msg == msg) return r;
            if (r.msg == table::kMsgNextStep) {
                say("reply last 10 -");
                continue;
            }
            ADD_FAILURE() << "request " << r.msg << " where " << msg << " was due";
            return r;
        }
        ADD_FAILURE() << "no request " << msg;
        return Request{};
    }
    // Queues lines of the peer's language, then sends them.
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
    std::string startBody(const std::vector<int>& hand) const {
        return "startbody start.first=0 start.stamina=100 start.rp=50 start.hand=" + cards(hand) +
               " p0.uid=" + std::to_string(kUid) +
               " p0.chair=0 p0.giveups=3 p0.bout=1 p0.status=18 p0.name=Player p0.skills=1,1,1,1,1";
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
    // A card of the own hand touched on its visible left edge.
    void touchCard(GameTZ::CGameSceneEx* t, int id) {
        CCardsBatch* hand = t->GetCardManager()->GetHandRow(1);
        CCard* card = hand ? hand->GetCard(id) : nullptr;
        ASSERT_NE(card, nullptr) << "card " << id << " is not in the hand";
        tap(card->convertToWorldSpace(eng::Point(12, card->getContentSize().height / 2)));
    }
    std::vector<int> handIds(GameTZ::CGameSceneEx* t) {
        int ids[kMaxHandCards];
        const int n = t->GetCardManager()->GetAllCards(ids, kMaxHandCards);
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            if (ids[i] >= 0) out.push_back(ids[i]);
        return out;
    }

    // Start (or continue) answered with the hand, the deal, and the bidding started with the own seat.
    void startHand(const std::vector<int>& hand, bool restart = true) {
        const Request start = expect(restart ? GameTZ::tz::kMsgNewChallenge : GameTZ::tz::kMsgContinue);
        send({"reply last 210200 " + startBody(hand)});
        expect(GameTZ::tz::kMsgStartBidding);
        send({"reply last 10 int 0"});
        ASSERT_TRUE(frameUntil([&] { return shown(table()->GetButton(CGameScene::kTagBid0 + 3)); }));
    }
    // The own seat bids 3 and the bidding ends with the bottom cards, the skill phase next.
    void bidAndEnd(const std::vector<int>& bottom) {
        press(table()->GetButton(CGameScene::kTagBid0 + 3));
        expect(table::kMsgAuction);
        send({"reply last 10 -", "push 221165 bid uid=" + std::to_string(kUid) + " pass=0 score=3 next=-1",
              "push 221168 bidend banker=0 bid=3 status=0x10001 current=0 bottom=" + cards(bottom)});
        ASSERT_TRUE(frameUntil([&] { return table()->GetData()->m_Banker == 1; }));
    }
    // The bidding ended as `bidAndEnd` ends it, no skill chosen, until the own seat's first lead.
    void bidToThePlay(const std::vector<int>& bottom = {3, 4, 5}) {
        bidAndEnd(bottom);
        expect(GameTZ::tz::kMsgUseSkill);
        send({"reply last 10 skillreply skill=0 card=0"});
        ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(); }));
    }
    // The own seat's turn to play has come.
    bool ownPlayTurn() {
        GameTZ::CGameSceneEx* t = table();
        eng::MenuItem* play = t ? t->GetButton(CGameScene::kTagThrow) : nullptr;
        return play && t->GetData()->m_Turn == 1 && play->isVisible() && !t->DealCardIng();
    }
    // The other seats pass in turn on the next-step requests, until the own seat leads again.
    void othersPass() {
        for (int chair : {1, 2}) {
            expect(table::kMsgNextStep);
            send({"reply last 10 -", "push 223100 pass uid=" + std::to_string(90000 + chair) +
                                         " next=" + std::to_string((chair + 1) % 3) +
                                         " new=" + (chair == 2 ? "1" : "0")});
        }
    }
    // The own seat leads its lowest card by touch and the play button; the server shows it back.
    int leadLowest(bool last) {
        GameTZ::CGameSceneEx* t = table();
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

    nettest::KeyConfig key{kKey};
    std::unique_ptr<nettest::PeerProcess> peer;
    mc::MCClient* client = nullptr;
    FakeTableRoom* room = nullptr;
    GameTZ::tagPLAYER_INFO player{};
    GameTZ::tagLEVEL_INFO level{};
    tagCOACH_INFO coach{};
};

}  // namespace tztable
