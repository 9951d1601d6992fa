// Fixture of the legacy rest scene and period ranking tests: the headless director with the generated art, a
// client that records what the legacy request queue sends, the session's rooms and own player, and makers of
// the next scenes that record what was asked of them.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <json/value.h>

#include "engine/base/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/network/MCClient.h"
#include "game/session/Club.h"
#include "game/session/Global.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/IGame.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/FixedWorld.h"
#include "tests/ui/UiFixture.h"
#include "game/legacy/rest/CbRestScene.h"

namespace legacytest {

// Every request the queue hands to the link, with its body; sessions 1, 2, 3 ...
class RecordingClient : public mc::MCClient {
public:
    struct Sent {
        int id;
        std::vector<char> body;
    };
    std::vector<Sent> sent;

    int sendRequest(int requestId, const void* data, int len, bool) override {
        const char* bytes = static_cast<const char*>(data);
        sent.push_back(
            {requestId, bytes && len > 0 ? std::vector<char>(bytes, bytes + len) : std::vector<char>()});
        return static_cast<int>(sent.size());
    }
    int reconnection(int) override { return 0; }
    int disconnect() override { return 0; }
    int destroy() override { return 0; }
    int resume() override { return 0; }
    int pause() override { return 0; }

    int count(int id) const {
        int n = 0;
        for (const Sent& s : sent) n += s.id == id;
        return n;
    }
    const Sent* last(int id) const {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
    // The int at a byte offset of the last request of that id; -1 without one.
    int word(int id, std::size_t offset) const {
        const Sent* s = last(id);
        int v = -1;
        if (s && offset + 4 <= s->body.size()) std::memcpy(&v, s->body.data() + offset, 4);
        return v;
    }
};

class LegacyRestFixture : public uitest::UiFixture {
protected:
    static constexpr int kUser = 100, kClub = 3;

    void SetUp() override {
        UiFixture::SetUp();
        testworld::FixEvening();
        IGame::get()->m_pGameDelegate = &factory;
        Global::instance()->UserInfo->UserID = kUser;
        Global::instance()->UserInfo->ClubID = kClub;
        testworld::ListClubs();
        CbGameManage::instance()->Reset();
        CbGameNotify::instance()->ClearAll();
        CbGameRequest::instance()->Init(&client);
        // Two rooms: the cheapest (fee 1000, level 1) and a dearer one (fee 5000, level 2); a free one is
        // never the cheapest.
        rooms = {room(7, 3, 0, 10), room(1, 1, 1000, 10), room(2, 2, 5000, 20)};
        setSession(1, 30, 0);
        legacy::SceneMakers().table = [this] {
            asked.push_back("table");
            return eng::Scene::create();
        };
        legacy::SceneMakers().room = [this] {
            asked.push_back("room");
            return eng::Scene::create();
        };
    }
    void TearDown() override {
        legacy::SceneMakers() = makers;
        CbGameRequest::instance()->Init(nullptr);
        CbGameNotify::instance()->ClearAll();
        CbGameManage::instance()->Reset();
        testworld::ForgetClubs();
        IGame::get()->m_pGameDelegate = nullptr;
        UiFixture::TearDown();
        eng::WallClock::clearFixedLocal();
    }

    static ZP_ROOM_INFO room(int id, int level, int fee, int need) {
        ZP_ROOM_INFO r{};
        r.RoomID = id;
        r.Level = level;
        r.Deposit = fee;
        r.HandHP = need;
        r.AwardShare = 5;
        r.WindowStart = r.WindowEnd = -1;
        return r;
    }
    // The session: the current room, the own stamina and the reliefs had today; relief below 2000 gold,
    // 1500 given, three a day.
    void setSession(int roomId, int hp, int reliefs) {
        CbGameManage* m = CbGameManage::instance();
        m->setRoomID(roomId);
        m->m_RoomList = rooms;
        m->m_MyPlayer = ZP_SOLOPLAYER{};
        m->m_MyPlayer.UserID = kUser;
        m->m_MyPlayer.RoomID = roomId;
        m->m_MyPlayer.HP = hp;
        m->m_MyPlayer.HelpCount = reliefs;
        m->m_HelpInfo = ZP_HELP_INFO{2000, 1500, 3};
    }
    // Answers every request in flight with success and no body, in order, as a server with nothing to add.
    void answerAll() {
        for (int guard = 0; guard < 20 && !CbGameManage::instance()->m_RequestQueue.empty(); ++guard)
            CbGameNotify::instance()->OnNotifyReceived(MC_KIND_REPLY, static_cast<int>(client.sent.size()),
                                                       table::kResultOk, nullptr, 0);
    }
    void setGold(int gold) {
        tagWEALTH w{};
        w.Gold = gold;
        Global::instance()->SetWealth(&w);
    }
    void setRankRewards(const std::vector<ZP_REWARD_ITEM>& rows) {
        legacy::MY_ReWardTable t;
        t.kind = legacy::kRewardRank;
        t.count = static_cast<int>(rows.size());
        t.rows = rows;
        CbGameManage::instance()->m_RewardTables = {t};
    }

    // The text of a label, or of every label under a node in child order.
    static std::string text(eng::Node* node) {
        if (!node) return "<none>";
        if (auto* label = dynamic_cast<eng::LabelTTF*>(node)) return label->getString();
        std::string all;
        for (eng::Node* child : node->getChildren()) {
            const std::string piece = text(child);
            if (piece != "<none>") all += piece;
        }
        return all.empty() ? "<none>" : all;
    }

    RecordingClient client;
    const legacy::CbSceneMakers makers = legacy::SceneMakers();
    testkit::FakeSceneFactory factory;
    std::vector<ZP_ROOM_INFO> rooms;
    std::vector<std::string> asked;
};

}  // namespace legacytest
