// A mode's room on the headless director with a recording game client, a scripted web service and a scene
// factory of the test's: the room opened as the hall opens it, the server's replies and pushes handed to the
// mode's notification, the requests the room sent, and its dialogs and toasts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/text/LabelTTF.h"
#include "game/session/Global.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/ui/GameSheets.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "tests/support/ScratchDir.h"
#include "tests/table/ProtocolKit.h"
#include "tests/ui/UiFixture.h"

namespace tabletest {

// Room is the mode's room scene (with a static scene()), Notify its notification singleton, Factory the
// test's scene factory.
template <typename Room, typename Notify, typename Factory>
class RoomSceneFixture : public uitest::UiFixture {
protected:
    static constexpr int kPush = 3;  // the message kind of a server push

    void SetUp() override {
        UiFixture::SetUp();
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        // The sheets the game holds when a room opens from the hall.
        gamesheets::LoadHeldBeforeATable();
        http = std::make_shared<eng::FakeHttpTransport>();
        eng::HttpClient::getInstance()->setTransport(http);
        CGameRequest::instance()->SetOfflineMode(nullptr);
        CGameRequest::instance()->Init(&client);
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        notify->SetRoomScene(nullptr);
        notify->SetGameScene(nullptr);
        // A room leaving for the hall silences the handler until the next entry from the hall.
        notify->NotifyEnable(true);
        IGame::get()->m_pGameDelegate = &factory;
        Global::instance()->UserInfo->GameStatus = 0;
    }
    void TearDown() override {
        resetRequestPath();
        IGame::get()->m_pGameDelegate = nullptr;
        notify->SetRoomScene(nullptr);
        notify->SetGameScene(nullptr);
        UiFixture::TearDown();
        eng::HttpClient::destroyInstance();
    }
    void reply(int result, const std::vector<char>& body = {}) {
        const int session = CGameResponse::instance()->GetSession();
        deliverMessage(*notify, &client, MC_KIND_REPLY, result, session, body.empty() ? nullptr : body.data(),
                       static_cast<int>(body.size()));
    }
    void push(int id, const std::vector<char>& body) {
        deliverMessage(*notify, &client, kPush, id, 0, body.data(), static_cast<int>(body.size()));
    }
    // The next case of a table starts with nothing sent or awaited.
    void again() {
        CGameRequest::instance()->Reset();
        CGameResponse::instance()->Reset();
        client.sent.clear();
    }
    int lastMsg() const { return client.sent.empty() ? 0 : client.sent.back().msgId; }
    int sent(int msgId) const {
        int n = 0;
        for (const auto& s : client.sent) n += s.msgId == msgId;
        return n;
    }
    const nettest::Sent* lastOf(int msgId) const {
        for (auto it = client.sent.rbegin(); it != client.sent.rend(); ++it)
            if (it->msgId == msgId) return &*it;
        return nullptr;
    }
    // The body of the last request of that id; empty when none went.
    std::vector<char> lastBody(int msgId) const {
        const nettest::Sent* s = lastOf(msgId);
        return s ? std::vector<char>(s->bytes.begin(), s->bytes.end()) : std::vector<char>();
    }
    // A new room running, two frames on (its login sent); a room before it goes with what it still awaited.
    void open() {
        eng::Scene* s = Room::scene();
        ASSERT_NE(s, nullptr);
        room = dynamic_cast<Room*>(s->getChildren().front());
        if (director->getRunningScene()) {
            CGameRequest::instance()->Reset();
            CGameResponse::instance()->Reset();
            director->replaceScene(s);
        } else {
            director->runWithScene(s);
        }
        steps(2);
    }
    InfoDialog* mustDialog() {
        for (CTopLayer* layer : room->getStack())
            if (layer->getTag() == ui::kTagMustDialog) return dynamic_cast<InfoDialog*>(layer);
        return nullptr;
    }
    std::string mustText() {
        InfoDialog* d = mustDialog();
        auto* label = d ? dynamic_cast<eng::LabelTTF*>(d->getContent()) : nullptr;
        return label ? label->getString() : "";
    }
    void confirm() {
        InfoDialog* d = mustDialog();
        ASSERT_NE(d, nullptr);
        d->onPositiveClick(nullptr);
        steps(30);
    }
    std::string toast() {
        auto* t = dynamic_cast<Toast*>(room->getChildByTag(ui::kTagToast));
        return t ? t->getText() : "";
    }

    ddztest::ScratchDir writable{"ddz_room_scene"};
    FakeClient client;
    std::shared_ptr<eng::FakeHttpTransport> http;
    Factory factory;
    Notify* notify = Singleton<Notify>::instance();
    Room* room = nullptr;
};

}  // namespace tabletest
