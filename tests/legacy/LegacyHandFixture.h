// Fixture of whole legacy hands: the headless director, the legacy game server playing its own rules with its
// seats held (they move one step at a time when the test says), the legacy client connected to it through a
// counting sink, and the steps of a hand: the peer's view of it, the table's, touches on the table's buttons.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "game/app/EngineMCScheduler.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/core/CbGameResponse.h"
#include "game/legacy/table/CbGameScene.h"
#include "game/network/MCClient.h"
#include "game/session/Global.h"
#include "game/table/CCardManager.h"
#include "game/ui/GameSheets.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "tests/network/PeerProcess.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/FrameLoop.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace legacytest {

constexpr int kUid = 4242;
constexpr int kRoom = 101;     // the peer's first room
constexpr int kDeposit = 200;  // its deposit, which becomes the stamina
constexpr int kNeed = 20;      // its stamina per hand

// The client's sink: counts what arrives and hands it on to the legacy notification handler.
class CountingSink : public mc::MCClientNotify {
public:
    void onDataReceived(mc::MCClient* client, _tagCONTEXT_HEAD* head, REQUEST* request) override {
        if (request && request->nKind == 2) ++replies;
        if (request && request->nKind != 1 && request->nKind != 2) ++pushes;
        CbGameNotify::instance()->onDataReceived(client, head, request);
    }
    int replies = 0;
    int pushes = 0;
};

// The peer's view of the running hand ("hand" command).
struct PeerHand {
    bool running = false;
    int own = -1;
    std::string phase;
    int turn = -1;
    int banker = -1;
    std::vector<int> cards;  // the own hand, sorted
    int held[3] = {0, 0, 0};
};

class LegacyHandFixture : public uitest::UiFixture {
protected:
    static constexpr const char* kKey = "00112233445566778899aabbccddeeff";

    void SetUp() override {
        UiFixture::SetUp();
        writable = std::make_unique<ddztest::ScratchDir>("ddz_legacy_hand");
        eng::FileUtils::getInstance().setWritablePath(writable->path());
        gamesheets::LoadHeldBeforeATable();
        for (const char* sheet : {"frame.plist", "g_common.plist", "g_room.plist", "top.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        Global* g = Global::instance();
        g->UserInfo->UserID = kUid;
        g->UserInfo->LevelID = 5;
        g->UserInfo->TriggerStatus = 0x7fffffff;  // every guide seen already
        tagWEALTH wealth{};
        wealth.Gold = 20000;
        wealth.LevelID = 5;
        g->SetWealth(&wealth);
        EngineMCScheduler::installOn(director->getScheduler());
        // The web log reports go to a transport that answers nothing; the hall is the test's.
        http = std::make_shared<eng::FakeHttpTransport>();
        eng::HttpClient::getInstance()->setTransport(http);
        IGame::get()->m_pGameDelegate = &factory;
        // The legacy scenes make each other through the stack's own makers, as they stand.
        saved = legacy::SceneMakers();
        CbGameManage::instance()->Reset();
        CbGameNotify::instance()->ClearAll();
        CbGameNotify::SetLostLinkCount(0);
        director->runWithScene(eng::Scene::create());
        director->step(0);
    }
    void TearDown() override {
        director->replaceScene(eng::Scene::create());
        steps(2);
        CbGameNotify::instance()->ClearAll();
        CbGameRequest::instance()->Init(nullptr);
        if (client) {
            client->disconnect();
            client->destroy();
            client = nullptr;
        }
        for (int i = 0; i < 50; ++i) {
            director->step(1.0f / 60);
            struct timespec pause = {0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        peer.reset();
        CbGameManage::instance()->Reset();
        legacy::SceneMakers() = saved;
        CbGameNotify::instance()->SetSceneHost(nullptr);
        IGame::get()->m_pGameDelegate = nullptr;
        UiFixture::TearDown();
        eng::HttpClient::destroyInstance();
    }

    // The legacy server with its seats held, and the client connected to it as the hall connects: the
    // connected event with no legacy scene up posts the hall's callback.
    void Connect(const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = {"--play", "--seed", "7"};
        args.insert(args.end(), more.begin(), more.end());
        peer = std::make_unique<nettest::PeerProcess>("legacy_peer.py", key.path(), args);
        ASSERT_GT(peer->port(), 0) << "legacy_peer.py did not start";
        say("hold on");
        ASSERT_TRUE(mc::MCClientFactory::setCipherKey(kKey));
        tabletest::Observer entered("MainScene::enterGameCallback");
        client = mc::MCClientFactory::createClient("127.0.0.1", peer->portText().c_str(), &sink);
        ASSERT_NE(client, nullptr);
        CbGameRequest::instance()->Init(client);
        ASSERT_TRUE(frameUntil([&] { return entered.count > 0; })) << "no connection";
        ASSERT_TRUE(entered.success);
        EXPECT_EQ(entered.data, 2);
    }

    // Frames of 1/60 s, with a short real pause, until the condition holds (the peer answers in real time).
    bool frameUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
        return ddztest::stepFramesUntil(director, done, timeoutMs, 500 * 1000);
    }
    // Frames until the request queue is empty: every request sent so far has its reply.
    bool settled(int timeoutMs = 10000) {
        return frameUntil([] { return CbGameManage::instance()->m_RequestQueue.empty(); }, timeoutMs);
    }

    void say(const std::string& line) { ASSERT_EQ(peer->command(line), "OK") << line; }
    // The requests the peer has seen since the last call, in order (a client note as "229510:<sub>").
    std::vector<std::string> requests() {
        std::istringstream in(peer->command("requests"));
        std::string word;
        std::vector<std::string> out;
        in >> word >> word;
        while (in >> word)
            if (word != "-") out.push_back(word);
        return out;
    }
    static std::string joined(const std::vector<std::string>& words) {
        std::string out;
        for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
        return out;
    }
    PeerHand peerHand() {
        PeerHand h;
        std::istringstream in(peer->command("hand"));
        std::string ok, what, cards, held;
        in >> ok >> what;
        if (what != "HAND") return h;
        h.running = true;
        in >> h.own >> h.phase >> h.turn >> h.banker >> cards >> held;
        if (cards != "-") h.cards = ids(cards);
        const std::vector<int> counts = ids(held);
        for (size_t c = 0; c < 3 && c < counts.size(); ++c) h.held[c] = counts[c];
        std::sort(h.cards.begin(), h.cards.end());
        return h;
    }
    // "name=value" of the peer's stats line.
    int stat(const std::string& name) {
        const std::string line = peer->command("stats");
        const std::string key = " " + name + "=";
        const size_t at = line.find(key);
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size());
    }
    static std::vector<int> ids(const std::string& text) {
        std::vector<int> out;
        std::istringstream in(text);
        std::string item;
        while (std::getline(in, item, ','))
            if (!item.empty()) out.push_back(std::atoi(item.c_str()));
        return out;
    }
    // One held seat's move: the push ids it sent, each taken by the client before this returns.
    std::vector<int> stepSeat() {
        const int before = sink.pushes;
        std::istringstream in(peer->command("step"));
        std::string ok, what, word;
        in >> ok >> what;
        std::vector<int> sent;
        while (in >> word)
            if (word != "-") sent.push_back(std::atoi(word.c_str()));
        EXPECT_TRUE(frameUntil([&] { return sink.pushes >= before + static_cast<int>(sent.size()); }))
            << "the client did not get the seat's pushes";
        director->step(0);
        return sent;
    }

    // The legacy table of the running scene.
    CbGameScene* table() {
        eng::Scene* running = director->getRunningScene();
        if (!running) return nullptr;
        for (eng::Node* child : running->getChildren())
            if (auto* t = dynamic_cast<CbGameScene*>(child)) return t;
        return nullptr;
    }
    // The own hand on screen, sorted.
    static std::vector<int> handOnScreen(CbGameScene* t) {
        int all[kMaxHandCards];
        const int n = t->GetCardManager()->GetAllCards(all, kMaxHandCards);
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            if (all[i] >= 0) out.push_back(all[i]);
        std::sort(out.begin(), out.end());
        return out;
    }

    // The must-answer dialog showing under a node, or null.
    static InfoDialog* dialogUnder(eng::Node* node) {
        InfoDialog* found = nullptr;
        std::function<void(eng::Node*)> walk = [&](eng::Node* n) {
            if (auto* d = dynamic_cast<InfoDialog*>(n))
                if (!d->isClosing()) found = d;
            for (eng::Node* c : n->getChildren()) walk(c);
        };
        if (node) walk(node);
        return found;
    }

    // The running scene's first child of that kind.
    template <typename Scene>
    Scene* running() {
        eng::Scene* scene = director->getRunningScene();
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren())
            if (auto* s = dynamic_cast<Scene*>(child)) return s;
        return nullptr;
    }

    nettest::KeyConfig key{kKey};
    std::shared_ptr<eng::FakeHttpTransport> http;
    testkit::FakeSceneFactory factory;
    legacy::CbSceneMakers saved;
    std::unique_ptr<ddztest::ScratchDir> writable;
    std::unique_ptr<nettest::PeerProcess> peer;
    CountingSink sink;
    mc::MCClient* client = nullptr;
};

}  // namespace legacytest
