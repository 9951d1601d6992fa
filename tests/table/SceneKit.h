// A table of a mode with nothing of its own, on the headless director, for the table scene's tests:
// it records what it leaves, which sounds play and where auto-play starts.
#pragma once

#include <string>
#include <vector>

#include "engine/resources/SpriteFrameCache.h"
#include "game/rules/KorCards.h"
#include "game/session/Global.h"
#include "game/table/CCardManager.h"
#include "game/table/CCardsBatch.h"
#include "game/table/CDlgGameResult.h"
#include "game/table/CGameNotify.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameScene.h"
#include "game/table/CGameServerBase.h"
#include "tests/ui/UiFixture.h"

namespace scenekit {

constexpr int kOwn = 100, kLeft = 101, kRight = 102;  // chairs 0, 1, 2; the own seat is chair 0

class TestTable : public CGameScene {
public:
    TestTable(enGAME_TYPE type, CGameNotify* notify) : CGameScene(type), notify_(notify) {}
    CGameData* CreateData(int userId, int avatarId, char* name, tagCOACH_INFO* coach) override {
        return CGameData::create(userId, avatarId, name, coach);
    }
    void OnGameLeave() override { ++leaves; }
    CDlgGameResult* CreateGameWinDlg() override { return CDlgGameResult::create(); }
    CGameNotify* shareGameNotify() override { return notify_; }
    // The mode these tables stand for answers the task shortcut as Versus does (task scene 2).
    bool PlaysTaskScene(int taskScene) const override { return taskScene == 2; }
    using CGameScene::PlayGameSound;
    void PlayGameSound(const char* name, int voice, bool loop) override {
        sounds.push_back(name);
        CGameScene::PlayGameSound(name, voice, loop);
    }
    bool played(const std::string& name) const {
        for (const std::string& s : sounds)
            if (s == name) return true;
        return false;
    }
    int leaves = 0;
    std::vector<std::string> sounds;

private:
    CGameNotify* notify_;
};

// Takes every request and answers none.
class SilentServer : public CGameServerBase {
public:
    void OnRequest(int msgId, void*, int) override { got.push_back(msgId); }
    std::vector<int> got;
};

class SceneFixture : public uitest::UiFixture {
protected:
    // Table: a TestTable or a kind of it, made from the type and the notification handler.
    template <typename Table = TestTable>
    void build(enGAME_TYPE type) {
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("g_card.plist");
        Global::instance()->NetworkState = 1;
        CGameRequest::instance()->Init(nullptr);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        server = new SilentServer();
        CGameRequest::instance()->SetOfflineMode(server);
        notify = new CGameNotify(type);
        table = new Table(type, notify);
        char name[32] = "me";
        ASSERT_TRUE(table->init(nullptr, kOwn, 1, name, nullptr));
        table->autorelease();
        runRoot(table);
    }
    void SetUp() override {
        UiFixture::SetUp();
        build(GAME_TYPE_CB);
    }
    void TearDown() override {
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->SetCurScene(nullptr);
        UiFixture::TearDown();
        delete notify;
    }
    // A hand of own chair 0 whose first turn is chair firstChair, with own cards given.
    void start(std::vector<int> own, int luckCard = -1, int firstChair = 1, int rp = 50) {
        int ids[3] = {kOwn, kLeft, kRight}, avatars[3] = {1, 2, 3}, voices[3] = {0, 1, 0},
            titles[3] = {0, 0, 0};
        char names[3][32] = {"me", "left", "right"};
        int cards[20];
        KorInitChairCards(cards, 20);
        for (std::size_t i = 0; i < own.size() && i < 20; ++i) cards[i] = own[i];
        table->NTF_GameStart(ids, avatars, voices, names, titles, nullptr, 0, 100, rp, 0, 0, 15, 20, 12, 10,
                             firstChair, luckCard, cards);
    }
    std::vector<int> firstCards(int n) {
        std::vector<int> v;
        for (int i = 0; i < n; ++i) v.push_back(i);
        return v;
    }
    bool visible(int tag) {
        eng::MenuItem* item = table->GetButton(tag);
        return item && item->isVisible();
    }
    int ownCount() { return table->GetCardManager()->GetHandRow(1)->GetCardsCount(); }

    CGameNotify* notify = nullptr;
    SilentServer* server = nullptr;
    TestTable* table = nullptr;
};

}  // namespace scenekit
