// Fakes of the table protocol tests: a recording TCP client, an in-process server, scenes and an observer.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/services/NotificationCenter.h"
#include "game/network/MCClient.h"
#include "game/session/HttpCallBackInfo.h"
#include "game/table/CGameRequest.h"
#include "game/table/CGameResponse.h"
#include "game/table/CGameServerBase.h"
#include "game/table/GameNotifySinks.h"
#include "game/ui/BaseScene.h"
#include "tests/network/FakeClient.h"

namespace tabletest {

using nettest::FakeClient;
using nettest::Sent;

class FakeServer : public CGameServerBase {
public:
    explicit FakeServer(int* deaths = nullptr) : deaths_(deaths) {}
    ~FakeServer() override {
        if (deaths_) ++*deaths_;
    }
    void OnRequest(int msgId, void* body, int len) override {
        const unsigned char* p = static_cast<const unsigned char*>(body);
        got.push_back(
            {msgId, p ? std::vector<unsigned char>(p, p + len) : std::vector<unsigned char>(), false});
    }
    std::vector<Sent> got;

private:
    int* deaths_;
};

// A scene whose overlay calls are recorded; never entered, so it needs no director.
class OverlayScene : public BaseScene, public IRequestWaiting {
public:
    // As the table's scene base answers the request path: its overlay with no text.
    void ShowRequestWaiting(float delay, float timeout) override {
        showWaitingProcess(delay, timeout, nullptr);
    }
    void showWaitingProcess(float delay, float timeout, const char* text) override {
        shown.push_back({delay, timeout});
        textWasNull = text == nullptr;
    }
    void hideWaitingProcess(bool) override { ++hidden; }
    struct Timing {
        float delay, timeout;
    };
    std::vector<Timing> shown;
    bool textWasNull = false;
    int hidden = 0;
};

// Records every call of the dispatch as a line of text.
template <typename Base>
class RecordingScene : public Base {
public:
    void NotifyHideWaiting() override { log.push_back("hide"); }
    void OnSocketConnectAgain() override { log.push_back("again"); }
    void OnReconnectFailed(int stage) override { log.push_back("lost " + std::to_string(stage)); }
    int NTF_ResponseFailed(int waitId, int result, void*, int) override {
        log.push_back("failed " + std::to_string(waitId) + " " + std::to_string(result));
        return 1;
    }
    void RES_LogoutRoom() override { log.push_back("logout"); }
    void RES_GetWealth(tagWEALTH* w) override { log.push_back("wealth " + std::to_string(w->Gold)); }
    std::vector<std::string> log;
};

class FakeRoom : public RecordingScene<CGameNotifyRoom> {
public:
    void RES_LoginRoom(void*, int len) override { log.push_back("login " + std::to_string(len)); }
};

class FakeTable : public RecordingScene<CGameNotifyTable> {
public:
    bool DealCardIng() override { return dealing; }
    void NTF_AuctionBanker(tagS_AUCTION_BANKER* b) override {
        log.push_back("bid " + std::to_string(b->Points));
    }
    void NTF_AuctionFinish(tagS_AUCTION_FINISHED* f) override {
        log.push_back("bid-end " + std::to_string(f->Banker));
    }
    void NTF_ThrowCards(tagTHROW_CARDS* p, bool own) override {
        log.push_back("play " + std::to_string(p->Unite.count) + (own ? " own" : ""));
        lastPlay = *p;
        if (onPlay) onPlay();
    }
    void NTF_RobBanker(tagS_ROB_BANKER* r) override { log.push_back("rob " + std::to_string(r->GiveUp)); }
    void NTF_RobFinish(tagS_ROB_FINISHED* f) override {
        log.push_back("rob-end " + std::to_string(f->Multiple));
    }
    void NTF_PassCards(tagPASS_CARDS* p) override { log.push_back("pass " + std::to_string(p->NextChair)); }
    void NTF_PlayerOffline(int chair, bool off) override {
        log.push_back("offline " + std::to_string(chair) + (off ? " 1" : " 0"));
    }
    void NTF_PlayerComputer(int chair, bool on) override {
        log.push_back("computer " + std::to_string(chair) + (on ? " 1" : " 0"));
    }
    void NTF_TriggerTalent(tagTRIGGER_TALENT* t) override {
        log.push_back("talent " + std::to_string(t->TalentID) + " " + std::to_string(t->Count));
        talents.push_back(*t);
    }
    bool dealing = false;
    tagTHROW_CARDS lastPlay{};
    std::vector<tagTRIGGER_TALENT> talents;
    void (*onPlay)() = nullptr;
};

// Counts posts of one notification and keeps the last payload's success flag and integer data.
class Observer : public eng::Ref {
public:
    explicit Observer(const char* name) : name_(name) {
        eng::NotificationCenter::getInstance().addObserver(this, &Observer::got, name);
    }
    ~Observer() override { eng::NotificationCenter::getInstance().removeAllObservers(this); }
    void got(eng::Ref* object) {
        ++count;
        if (HttpCallBackInfo* info = dynamic_cast<HttpCallBackInfo*>(object)) {
            success = info->success;
            if (eng::Integer* i = dynamic_cast<eng::Integer*>(info->getData())) data = i->getValue();
        }
    }
    int count = 0;
    bool success = false;
    int data = -1;

private:
    std::string name_;
};

// Hands one message to a sink as the TCP client does: a record of kind, id word and a body copy that
// lives for the call only, and the context head's session.
// Leaves the request path as a new process has it: no scene, no queue, no awaited reply, no client.
inline void resetRequestPath() {
    CGameRequest::instance()->SetCurScene(nullptr);
    CGameRequest::instance()->Reset();
    CGameRequest::instance()->Init(nullptr);
    CGameResponse::instance()->Reset();
}

inline void deliverMessage(mc::MCClientNotify& sink, mc::MCClient* client, int kind, int id, int session,
                           const void* body = nullptr, int len = 0) {
    const char* bytes = static_cast<const char*>(body);
    std::vector<char> copy(bytes, bytes + (body && len > 0 ? len : 0));
    REQUEST r{};
    r.nKind = kind;
    r.nRequestID = id;
    r.nDataLen = len;
    r.pData = copy.empty() ? nullptr : copy.data();
    _tagCONTEXT_HEAD head{};
    head.nSessionID = session;
    sink.onDataReceived(client, &head, &r);
}

inline int wordAt(const std::vector<unsigned char>& b, std::size_t at) {
    int v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

}  // namespace tabletest
