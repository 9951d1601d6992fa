// libFuzzer target: the lobby link's records through its sink (connection events, the login reply, the
// pushes) and the web-service replies they lead to (the daily task, the unread count, the user's info).
//
// Input: a byte of options (bit 0: the first recharge is not known yet), then messages, each an
// operation byte, a selector byte and a body (two-byte length first):
//   0 connection event selector % 5          3 the web service's answer to the next request the link
//   1 reply: result 10 (selector bit 7: the     makes (selector bit 0: status 500, read on)
//     body's first word), the awaited session 4 a message of another client (selector % 3 + 1 its kind)
//     (bit 0 clear) or the body's second word
//   2 push kPushIds[selector]
// Property: the session takes what a record says and nothing else: the wealth of a wealth push (as far
// as it goes, the rest zero), one chat line per shown chat push and one cup per cup push, each within
// its record; the counts and the daily task it keeps stay in range; the login is sent on every connect;
// a message of another client changes nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "game/config/GameConfig.h"
#include "game/platform/JsonHelp.h"
#include "game/session/CMfNotify.h"
#include "game/session/CMfRequest.h"
#include "game/session/CMfResponse.h"
#include "game/session/Global.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/NetworkFuzzSupport.h"
#include "tests/network/FakeClient.h"

namespace {

// The order tests/fuzz/make_seeds.py writes its selectors in.
const int kPushIds[] = {CMfNotify::kPushWealth,
                        CMfNotify::kPushChat,
                        CMfNotify::kPushMail,
                        CMfNotify::kPushTask1,
                        CMfNotify::kPushTask2,
                        CMfNotify::kPushCup,
                        0};
constexpr int kPushCount = sizeof kPushIds / sizeof kPushIds[0];

// The record as the Part of the link reads a short push: its bytes as far as they go, then zeros.
std::vector<unsigned char> padded(const std::string& body, std::size_t size) {
    std::vector<unsigned char> out(size, 0);
    std::memcpy(out.data(), body.data(), body.size() < size ? body.size() : size);
    return out;
}

std::string lobbyState(const nettest::FakeClient& client) {
    Global* g = Global::instance();
    const UserInfo& u = *g->UserInfo;
    std::ostringstream s;
    s << u.Diamond << ';' << u.Gold << ';' << u.Medal << ';' << u.Exp << ';' << u.Price << ';' << u.LevelID
      << ';' << u.FirstRechargeStatus << ';' << g->ChatList->count() << ';' << g->CupList->count() << ';'
      << g->NoReadMailCount << ';' << g->TaskInfo.TaskSortID << ';' << CMfResponse::instance()->GetStatus()
      << ';' << CMfResponse::instance()->GetSession() << ';' << client.sent.size() << ';'
      << client.reconnects.size();
    return s.str();
}

void checkSession() {
    Global* g = Global::instance();
    fuzz::check(g->NoReadMailCount >= 0, "the unread mail count is a count");
    const tagUSER_TASK& t = g->TaskInfo;
    fuzz::check(t.Done == 0 || t.Done == 1, "a task is done or not");
    fuzz::check(std::memchr(t.TaskName, 0, sizeof t.TaskName) &&
                    std::memchr(t.TaskStory, 0, sizeof t.TaskStory) &&
                    std::memchr(t.TaskContent, 0, sizeof t.TaskContent),
                "the task's texts are terminated");
    if (t.TaskSortID < 0) {
        bool rest =
            t.TaskValue == 0 && t.CurValue == 0 && t.Done == 0 && t.TaskName[0] == 0 && t.Coach.CoachID == 0;
        for (int v : t.Reward) rest = rest && v == 0;
        fuzz::check(rest, "a task record without a task holds nothing else");
    }
    for (eng::Ref* r : *g->ChatList) {
        auto* chat = static_cast<CMfChatInfo*>(r);
        fuzz::check(chat->kind() == 8 && chat->text().size() <= 256,
                    "a chat line is shown and within its field");
    }
    for (eng::Ref* r : *g->CupList)
        fuzz::check(static_cast<CMfCupInfo*>(r)->gbkName().size() <= 64, "a cup's name is within its field");
}

void runFrames() {
    for (int i = 0; i < 4; ++i) eng::MainThreadQueue::shared().runPending();
}

// Pieces reach the lobby's handler as from the client.
void deliver(mc::MCClient* client, int kind, int id, int session, const std::string& body) {
    fuzz::deliver(*CMfNotify::instance(), client, kind, id, session, body);
}

void push(nettest::FakeClient& client, int id, const std::string& body) {
    Global* g = Global::instance();
    const std::size_t chats = g->ChatList->count(), cups = g->CupList->count();
    deliver(&client, 3, id, 0, body);
    const UserInfo& u = *g->UserInfo;
    if (id == CMfNotify::kPushWealth) {
        tagWEALTH w;
        std::vector<unsigned char> bytes = padded(body, sizeof w);
        std::memcpy(&w, bytes.data(), sizeof w);
        fuzz::check(u.Diamond == w.Diamond && u.Gold == w.Gold && u.Medal == w.Medal && u.Exp == w.Exp &&
                        u.Price == w.Price && u.LevelID == w.LevelID,
                    "the session takes the wealth the push says");
    } else if (id == CMfNotify::kPushChat) {
        int kind = 0;
        std::memcpy(&kind, padded(body, CMfChatInfo::kSize).data() + 36, 4);
        fuzz::check(g->ChatList->count() == chats + (kind == 8 ? 1 : 0), "a shown chat push queues one line");
        if (kind == 8) {
            auto* chat = static_cast<CMfChatInfo*>(g->ChatList->objectAtIndex(chats));
            fuzz::check(
                std::memcmp(chat->Data, padded(body, CMfChatInfo::kSize).data(), CMfChatInfo::kSize) == 0,
                "a chat line keeps its record");
        }
    } else if (id == CMfNotify::kPushCup) {
        fuzz::check(g->CupList->count() == cups + 1, "a cup push queues one cup");
        auto* cup = static_cast<CMfCupInfo*>(g->CupList->objectAtIndex(cups));
        fuzz::check(std::memcmp(cup->Data, padded(body, CMfCupInfo::kSize).data(), CMfCupInfo::kSize) == 0,
                    "a cup keeps its record");
    } else {
        fuzz::check(g->ChatList->count() == chats && g->CupList->count() == cups,
                    "other pushes queue nothing");
    }
}

const Json::Value& baselineUser() {
    static const Json::Value user = JsonHelp::instance()->DeserializeObject(
        R"({"Sign":"ticket-lobby","UserID":1001,"LevelID":3,"Diamond":100,"Gold":2000,"Medal":50,"Exp":20,)"
        R"("Price":600,"PriceID":1,"IfSigninToday":1})");
    return user;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    static std::shared_ptr<eng::FakeHttpTransport> web;
    if (!ready) {
        ready = true;
        if (!std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
        eng::FileUtils::getInstance().setWritablePath(fuzz::scratchDir() + "/");
        cfg::GameConfig::shared().set("web.service", "http://web.test");
    }
    // A new transport each input: it keeps every request it answered.
    web = std::make_shared<eng::FakeHttpTransport>();
    eng::HttpClient::getInstance()->setTransport(web);
    static nettest::FakeClient client;
    static nettest::FakeClient other;
    client = nettest::FakeClient();
    Global* g = Global::instance();
    g->LogOut();
    fuzz::check(g->LogIn(baselineUser()), "the baseline user logs in");
    g->NoReadMailCount = 0;
    CMfRequest::instance()->Init(&client);

    fuzz::Reader in(data, size);
    g->UserInfo->FirstRechargeStatus = (in.byte() & 1) ? -1 : -2;
    for (int n = 0; !in.empty() && n < 64; ++n) {
        const int op = in.byte() % 5;
        const int selector = in.byte();
        const std::string body = in.bigPiece(2048);
        switch (op) {
            case 0: {
                const int event = selector % 5;
                const std::size_t sent = client.sent.size();
                deliver(&client, MC_KIND_EVENT, event, 0, body);
                if (event == MC_EVENT_CONNECTED) {
                    fuzz::check(client.sent.size() == sent + 1 &&
                                    client.sent.back().msgId == CMfRequest::kLogin &&
                                    client.sent.back().bytes.size() == CMfRequest::kLoginBodySize &&
                                    client.sent.back().await,
                                "a connect sends the login");
                    fuzz::check(CMfResponse::instance()->GetStatus() == 2 &&
                                    CMfResponse::instance()->GetSession() == client.nextSession - 1,
                                "the login's reply is awaited");
                }
                break;
            }
            case 1: {
                const int result = (selector & 0x80) ? fuzz::word(body, 0) : MC_RESULT_OK;
                const int session =
                    (selector & 1) ? fuzz::word(body, 4) : CMfResponse::instance()->GetSession();
                deliver(&client, MC_KIND_REPLY, result, session, body);
                break;
            }
            case 2:
                push(client, kPushIds[selector % kPushCount], body);
                break;
            case 3:
                web->queueAnswer((selector & 1) ? 500 : 200, body);
                break;
            default: {
                const std::string before = lobbyState(client);
                deliver(&other, selector % 3 + 1, fuzz::word(body, 0), fuzz::word(body, 4), body);
                deliver(nullptr, selector % 3 + 1, fuzz::word(body, 0), fuzz::word(body, 4), body);
                fuzz::check(lobbyState(client) == before, "another client's message changes nothing");
                break;
            }
        }
        runFrames();
        checkSession();
    }
    CMfResponse::instance()->Reset();
    eng::AutoreleasePool::current().drain();
    return 0;
}
