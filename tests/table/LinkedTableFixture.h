// Fixture of a mode's table against its server peer scripted line by line over a real connection: the
// headless director with the sheets a table finds loaded, the peer and the client, and helpers that step
// frames while the peer answers the table's requests and moves the other seats. Each mode's fixture adds
// its room, its records and its hand's steps.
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
#include "game/app/GameDelegate.h"
#include "game/app/EngineMCScheduler.h"
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "game/table/CCard.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameScene.h"
#include "game/table/GameModes.h"
#include "game/table/room/CRoomScene.h"
#include "game/ui/GameSheets.h"
#include "tests/network/PeerProcess.h"
#include "tests/support/FrameLoop.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace tabletest {

// The base of a mode's stand-in room under the table: the mode's notification handler (Notify), and what
// the table asked of it written down as lines; the mode's room adds its link and its records.
template <typename Notify>
class LoggedRoom : public CRoomScene {
public:
    explicit LoggedRoom(enGAME_TYPE type) : CRoomScene(type) {}
    void OnBtnCoach(eng::Ref*) override {}
    CGameNotify* shareGameNotify() override { return Singleton<Notify>::instance(); }
    void BackToMainScene(bool immediate) override { log.push_back(immediate ? "hall now" : "hall"); }
    void OnSocketConnectAgain() override { log.push_back("log in again"); }
    void UnloadResource() override {}
    int count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : log) n += l == line;
        return n;
    }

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

class LinkedTableFixture : public uitest::UiFixture {
protected:
    static constexpr const char* kKey = "00112233445566778899aabbccddeeff";
    static constexpr int kUid = 4242;

    // The headless director with the sheets the game holds when a table opens (the launch's and the
    // start's, the hall's frames and the room's), the own user, and the client's scheduler.
    void StartDirector(const char* scratch) {
        UiFixture::SetUp();
        writable = std::make_unique<ddztest::ScratchDir>(scratch);
        eng::FileUtils::getInstance().setWritablePath(writable->path());
        gamesheets::LoadHeldBeforeATable();
        for (const char* sheet : {"frame.plist", "g_common.plist", "g_room.plist", "top.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global* g = Global::instance();
        g->UserInfo->UserID = kUid;
        g->UserInfo->LevelID = 5;
        // Every tutorial of the table seen already.
        g->UserInfo->TriggerStatus = 0x7fffffff;
        g->TaskGoPending = false;
        EngineMCScheduler::installOn(director->getScheduler());
    }
    // The mode's server peer started and connected to the client, which hands what it hears to notify.
    void ConnectPeer(const char* script, CGameNotify* notify) {
        linked = notify;
        ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKey));
        peer = std::make_unique<nettest::PeerProcess>(script, key.path(), std::vector<std::string>{});
        ASSERT_GT(peer->port(), 0) << script << " did not start";
        CGameResponse::instance()->Reset();
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Reset();
        notify->SetRoomScene(nullptr);
        notify->SetGameScene(nullptr);
        tabletest::Observer entered(CGameNotify::kEnterGame);
        client = mc::MCClientFactory::createClient("127.0.0.1", peer->portText().c_str(), notify);
        ASSERT_NE(client, nullptr);
        CGameRequest::instance()->Init(client);
        notify->NotifyEnable(true);
        ASSERT_TRUE(frameUntil([&] { return entered.count > 0; })) << "no connection";
        ASSERT_TRUE(entered.success);
        ASSERT_EQ(peer->command("accept"), "OK CONN 1");
    }
    // The scenes go, the client goes once its network thread has let the channel go, then the peer.
    void TearDown() override {
        director->replaceScene(eng::Scene::create());
        steps(2);
        if (linked) {
            linked->SetGameScene(nullptr);
            linked->SetRoomScene(nullptr);
        }
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        for (int i = 0; i < 50; ++i) {
            director->step(1.0f / 60);
            struct timespec pause = {0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        peer.reset();
        ReleaseRoom();
        installGameModes({});
        UiFixture::TearDown();
    }
    // The mode's stand-in room goes here, once the scenes over it have gone.
    virtual void ReleaseRoom() {}

    // The table of the running scene, of the mode's kind.
    template <typename Table>
    Table* runningTable() {
        eng::Scene* running = director->getRunningScene();
        if (!running) return nullptr;
        for (eng::Node* child : running->getChildren())
            if (auto* t = dynamic_cast<Table*>(child)) return t;
        return nullptr;
    }

    // Frames of 1/60 s, with a short real pause, until the condition holds (the peer answers in real time).
    bool frameUntil(const std::function<bool()>& done, int timeoutMs = 8000) {
        return ddztest::stepFramesUntil(director, done, timeoutMs, 1000 * 1000);
    }

    static bool parse(const std::string& line, Request& out) {
        if (line.rfind("OK REQ ", 0) != 0) return false;
        std::istringstream in(line.substr(7));
        int sys, session, kind;
        std::string hex;
        in >> sys >> session >> out.echo >> kind >> out.msg >> hex;
        out.body = hex == "-" || hex == "=" ? std::vector<unsigned char>{} : nettest::fromHex(hex);
        return true;
    }
    // Steps frames until the table sends a request; every request is kept in `seen`.
    bool receive(Request& out, int timeoutMs = 8000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            if (parse(peer->command("recv 0.002"), out)) {
                seen.push_back(out);
                return true;
            }
            director->step(1.0f / 60);
        }
        return false;
    }
    // A request the mode's fixture takes care of while the test awaits another (its background requests,
    // or those it answers the same way each time): true skips it.
    virtual bool aside(const Request&) { return false; }
    // The next request of that id; requests set aside meanwhile are kept and skipped, any other fails.
    // Without expectDeadline the wait ends only when no request at all comes within the time (a table asking
    // every second waits as long as it asks).
    Request expect(int msg, int timeoutMs = 8000) {
        Request r;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while ((!expectDeadline || std::chrono::steady_clock::now() < deadline) && receive(r, timeoutMs)) {
            if (r.msg == msg) return r;
            if (aside(r)) continue;
            ADD_FAILURE() << "request " << r.msg << " where " << msg << " was due";
            return r;
        }
        ADD_FAILURE() << "no request " << msg;
        return Request{};
    }
    // Steps frames for a while and answers whether any request but those set aside went out.
    bool quietFor(int frames) {
        for (int i = 0; i < frames; ++i) {
            Request r;
            if (parse(peer->command("recv 0.001"), r)) {
                seen.push_back(r);
                if (!aside(r)) return false;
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
    // Lines of the peer's language, each answered "OK"; send queues them, then sends them.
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

    // A card of the own hand touched on its visible left edge.
    void touchCard(CGameScene* t, int id) {
        CCardsBatch* hand = t->GetCardManager()->GetHandRow(1);
        CCard* card = hand ? hand->GetCard(id) : nullptr;
        ASSERT_NE(card, nullptr) << "card " << id << " is not in the hand";
        tap(card->convertToWorldSpace(eng::Point(12, card->getContentSize().height / 2)));
    }
    std::vector<int> handIds(CGameScene* t) {
        int ids[kMaxHandCards];
        const int n = t->GetCardManager()->GetAllCards(ids, kMaxHandCards);
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            if (ids[i] >= 0) out.push_back(ids[i]);
        return out;
    }
    // The own seat's turn to play has come on that table.
    static bool ownPlayTurn(CGameScene* t) {
        eng::MenuItem* play = t ? t->GetButton(CGameScene::kTagThrow) : nullptr;
        return play && t->GetData()->m_Turn == 1 && play->isVisible() && !t->DealCardIng();
    }

    // The room below (an empty scene), the mode's table pushed over it as the room asks for it: through the
    // scene factory's row of that type. False when the factory made no table.
    bool pushOverRoom(int gameType, BaseScene* room, bool restart = false) {
        director->runWithScene(eng::Scene::create());
        director->step(0);
        eng::Scene* s = GameDelegate::instance()->getGameScene(gameType, room, restart);
        EXPECT_NE(s, nullptr);
        if (!s) return false;
        director->pushScene(s);
        director->step(0);
        return true;
    }
    // The own seat leads its lowest card by touch and the play button; the server shows it back.
    int leadLowestOn(CGameScene* t, bool last) {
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
    // The other seats pass in turn, pushed by the server (which moves them itself), until the own seat leads
    // again.
    void othersPassPushed() {
        send({"push 223100 pass uid=90001 next=2 new=0", "push 223100 pass uid=90002 next=0 new=1"});
    }
    // A four-card hand (one dealt card and the bottom three) played out by the own seat on the running Table,
    // the others passing as the server pushes them; the caller sends the result.
    template <typename Table>
    void playOutPushed() {
        for (int round = 0; round < 4; ++round) {
            ASSERT_TRUE(frameUntil([&] { return ownPlayTurn(runningTable<Table>()); })) << "round " << round;
            leadLowestOn(runningTable<Table>(), round == 3);
            if (round < 3) othersPassPushed();
        }
    }

    nettest::KeyConfig key{kKey};
    std::unique_ptr<ddztest::ScratchDir> writable;
    std::unique_ptr<nettest::PeerProcess> peer;
    mc::MCClient* client = nullptr;
    CGameNotify* linked = nullptr;
    std::vector<Request> seen;
    bool expectDeadline = true;
};

}  // namespace tabletest
