// The legacy scenes on the headless director with a recording game client bound to the legacy request object,
// a scene factory of the test's, the legacy scene makers recording what was asked for, and helpers to read
// the scene's must-answer dialog and toast.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/text/LabelTTF.h"
#include "game/legacy/base/CbBaseScene.h"
#include "game/legacy/base/CbSceneMakers.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/core/CbGameResponse.h"
#include "game/session/Global.h"
#include "game/ui/GameSheets.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "tests/network/FakeClient.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/ScratchDir.h"
#include "tests/ui/UiFixture.h"

namespace legacytest {

// The session's user in every legacy scene test.
constexpr int kLegacyUser = 4711;

class LegacySceneFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        // The sheets the game holds when a legacy scene opens.
        gamesheets::LoadHeldBeforeATable();
        http = std::make_shared<eng::FakeHttpTransport>();
        eng::HttpClient::getInstance()->setTransport(http);
        CbGameManage::instance()->Reset();
        CbGameNotify::instance()->ClearAll();
        CbGameRequest::instance()->Init(&client);
        IGame::get()->m_pGameDelegate = &factory;
        Global* g = Global::instance();
        g->UserInfo->UserID = kUser;
        g->UserInfo->GameStatus = 0;
        g->UserInfo->TriggerStatus = 0;
        g->AutoEntered = false;
        saved = legacy::SceneMakers();
        // Which scene the legacy scenes asked for, each answered with an empty scene.
        legacy::SceneMakers().room = [this] { return made("room"); };
        legacy::SceneMakers().table = [this] { return made("table"); };
        legacy::SceneMakers().rest = [this](int seconds) { return made("rest " + std::to_string(seconds)); };
    }
    void TearDown() override {
        legacy::SceneMakers() = saved;
        CbGameNotify::instance()->ClearAll();
        CbGameNotify::instance()->SetSceneHost(nullptr);
        CbGameRequest::instance()->Init(nullptr);
        CbGameManage::instance()->Reset();
        IGame::get()->m_pGameDelegate = nullptr;
        eng::WallClock::setSource(nullptr);
        eng::WallClock::clearFixedLocal();
        UiFixture::TearDown();
        eng::HttpClient::destroyInstance();
    }

    eng::Scene* made(const std::string& what) {
        scenesMade.push_back(what);
        return eng::Scene::create();
    }
    int sent(int msgId) const {
        int n = 0;
        for (const auto& s : client.sent) n += s.msgId == msgId;
        return n;
    }
    // Requests of that id sent or waiting in the queue.
    int asked(int msgId) const {
        int n = sent(msgId);
        const auto& queue = CbGameManage::instance()->m_RequestQueue;
        // The queue's front is in flight: sent already.
        for (std::size_t i = 1; i < queue.size(); ++i) n += queue[i].requestId == msgId;
        return n;
    }
    const nettest::Sent* lastOf(int msgId) const {
        for (auto it = client.sent.rbegin(); it != client.sent.rend(); ++it)
            if (it->msgId == msgId) return &*it;
        return nullptr;
    }
    // The reply to the request in flight, through the legacy handler as the client delivers it.
    void reply(int result, const std::vector<char>& body = {}) {
        const int session = CbGameResponse::instance()->sessionOf(
            CbGameManage::instance()->m_RequestQueue.empty()
                ? -1
                : CbGameManage::instance()->m_RequestQueue.front().slot);
        CbGameNotify::instance()->OnNotifyReceived(2, session, result, body.empty() ? nullptr : body.data(),
                                                   static_cast<int>(body.size()));
    }
    InfoDialog* mustDialog(CTopLayer* scene) {
        for (CTopLayer* layer : scene->getStack())
            if (layer->getTag() == ui::kTagMustDialog) return dynamic_cast<InfoDialog*>(layer);
        return nullptr;
    }
    std::string mustText(CTopLayer* scene) {
        InfoDialog* d = mustDialog(scene);
        auto* label = d ? dynamic_cast<eng::LabelTTF*>(d->getContent()) : nullptr;
        return label ? label->getString() : "";
    }
    std::string toast(eng::Node* scene) {
        auto* t = dynamic_cast<Toast*>(scene->getChildByTag(ui::kTagToast));
        return t ? t->getText() : "";
    }

    static constexpr int kUser = kLegacyUser;
    ddztest::ScratchDir writable{"ddz_legacy_scene"};
    nettest::FakeClient client;
    std::shared_ptr<eng::FakeHttpTransport> http;
    testkit::FakeSceneFactory factory;
    legacy::CbSceneMakers saved;
    std::vector<std::string> scenesMade;
};

}  // namespace legacytest
