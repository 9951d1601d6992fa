// The fixture of the legacy core's tests: a fresh session record, the handler with the recording scenes
// and a recording client bound, and messages handed to the handler as the connection hands them on.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "game/config/GameConfig.h"
#include "game/legacy/core/CbGameManage.h"
#include "game/legacy/core/CbGameNotify.h"
#include "game/legacy/core/CbGameRequest.h"
#include "game/legacy/core/CbGameResponse.h"
#include "game/session/Global.h"
#include "tests/legacy/LegacyFakes.h"
#include "tests/modes_cb/VersusBodies.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/NoService.h"

namespace legacytest {

using tabletest::Bytes;

constexpr int kOwnUser = cbtest::kOwn;
// A failure the stack gives no meaning of its own.
constexpr int kRefused = 700001;
constexpr int kPush = 3;  // a push's message kind

class LegacyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        CbGameManage::instance()->Reset();
        notify->ClearAll();
        notify->SetSceneHost(&host);
        CbGameNotify::SetLostLinkCount(0);
        request->Init(&client);
        Global::instance()->UserInfo->UserID = kOwnUser;
        Global::instance()->NetworkState = 0;
        // The log reports of refused requests go where nothing answers unless a test starts the web service.
        cfg::GameConfig::shared().set("web.service", ddztest::kNoServiceUrl);
    }
    void TearDown() override {
        request->Init(nullptr);
        notify->ClearAll();
        notify->SetSceneHost(nullptr);
        CbGameManage::instance()->Reset();
        eng::AutoreleasePool::current().drain();
    }

    // The room, the table and the rest scene, each registered as its scene registers; the last is current.
    void inRoom() { notify->InitRoomScene(&room, &room); }
    void atTable() { notify->InitGameScene(&table, &table); }
    void resting() { notify->InitRestScene(&rest, &rest); }
    void withLayers() {
        notify->InitTopLayer(&top);
        notify->InitSupplyLayer(&supply);
        notify->InitResultLayer(&result);
    }
    void clearLogs() {
        room.log.clear();
        table.log.clear();
        rest.log.clear();
        top.log.clear();
        supply.log.clear();
        result.log.clear();
    }

    void message(int kind, int session, int word, const Bytes& body) {
        Bytes copy = body;
        REQUEST r{};
        r.nKind = kind;
        r.nRequestID = word;
        r.nDataLen = static_cast<int>(copy.size());
        r.pData = copy.empty() ? nullptr : copy.data();
        _tagCONTEXT_HEAD head{};
        head.nSessionID = session;
        notify->onDataReceived(&client, &head, &r);
    }
    void reply(int session, int result, const Bytes& body = {}) {
        message(MC_KIND_REPLY, session, result, body);
    }
    void push(int id, const Bytes& body) { message(kPush, 0, id, body); }
    void event(int id) { message(MC_KIND_EVENT, 0, id, {}); }

    // An awaited request on a slot, sent or queued; answers the session it went out with (0 when queued).
    int ask(int slot, int id = 0, const Bytes& body = {}) {
        const std::size_t before = client.sent.size();
        request->ProcessRequest(slot, id ? id : legacy::SlotRequest(slot),
                                body.empty() ? nullptr : body.data(), static_cast<int>(body.size()), true);
        return client.sent.size() > before ? client.sent.back().session : 0;
    }
    // Runs the main thread until n log reports have had their answer (or found none), so that no request
    // outlives its test.
    static bool awaitReports(const eng::LogCapture& lines, int n) {
        return sessiontest::pumpUntil([&] { return lines.count("CbGameNotify: log report") >= n; });
    }
    int queued() const { return static_cast<int>(CbGameManage::instance()->m_RequestQueue.size()); }

    CbGameNotify* notify = CbGameNotify::instance();
    CbGameRequest* request = CbGameRequest::instance();
    CbGameResponse* pending = CbGameResponse::instance();
    FakeClient client;
    FakeHost host;
    FakeRoom room;
    FakeTable table;
    FakeRest rest;
    FakeTop top;
    FakeSupply supply;
    FakeResult result;
};

}  // namespace legacytest
