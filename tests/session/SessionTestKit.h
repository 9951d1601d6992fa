// Shared fixtures of the session tests: the Python test web service, a notification recorder, a pump.
#pragma once

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/NotificationCenter.h"
#include "game/config/GameConfig.h"
#include "game/session/Global.h"
#include "game/session/HttpCallBackInfo.h"
#include "tests/engine_services/ScriptPeer.h"
#include "tests/support/NoService.h"
#include "tests/support/ScratchDir.h"

namespace sessiontest {

// A 2 x 3 RGBA PNG (the engine tells pictures apart by their bytes, not by a file's name).
constexpr unsigned char kPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x08, 0x06, 0x00, 0x00, 0x00, 0xb9,
    0xea, 0xde, 0x81, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0x30, 0x18, 0x00, 0xa1, 0x79, 0x0b, 0xf5, 0x4d, 0xc4,
    0x9a, 0x07, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

inline std::string sourceDir() {
    return ScriptPeer::sourceDir();
}

// The test web service (tests/peers/web_service.py) as a child process, scripted over its stdin.
// `args` may name the game servers its user record hands out ("--chat", "127.0.0.1:9001", ...); a server
// they do not name is handed out where nothing answers, since the service's own ones (127.0.0.1:9001 to
// :9004) are where a developer's local try listens.
class WebPeer {
public:
    explicit WebPeer(const std::vector<std::string>& args = {}) : WebPeer(args, true) {}
    // The service with its own server addresses, for the tests of those.
    static std::unique_ptr<WebPeer> withItsOwnServers(const std::vector<std::string>& args) {
        return std::unique_ptr<WebPeer>(new WebPeer(args, false));
    }

    int port() const { return port_; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // One command line (a JSON object); answers the peer's reply line.
    std::string command(const std::string& json) {
        if (!peer_.writeLine(json)) return "";
        return peer_.readLine(5000);
    }
    void script(const std::string& path, const std::string& fields) {
        command("{\"cmd\": \"script\", \"path\": \"" + path + "\"" + (fields.empty() ? "" : ", " + fields) +
                "}");
    }
    void reset() { command("{\"cmd\": \"reset\"}"); }
    std::string requests() { return command("{\"cmd\": \"requests\"}"); }

private:
    WebPeer(const std::vector<std::string>& args, bool unansweredServers)
        : peer_("tests/peers/web_service.py", unansweredServers ? withUnansweredServers(args) : args) {
        port_ = peer_.readPort();
    }
    static std::vector<std::string> withUnansweredServers(std::vector<std::string> args) {
        for (const char* option : {"--chat", "--challenge", "--compete", "--league"}) {
            bool named = false;
            for (const std::string& a : args) named = named || a == option;
            if (!named) args.insert(args.end(), {option, ddztest::kNoServiceHostPort});
        }
        return args;
    }

    ScriptPeer peer_;
    int port_ = 0;
};

// Records the notifications of the given names with their payloads (retained until cleared).
class Recorder : public eng::Ref {
public:
    struct Event {
        std::string name;
        eng::Ref* payload;
    };
    explicit Recorder(std::vector<std::string> names) : names_(std::move(names)) {
        for (const std::string& n : names_) {
            observers_.push_back(std::make_unique<Observer>(this, n));
            eng::NotificationCenter::getInstance().addObserver(observers_.back().get(), &Observer::fired, n);
        }
    }
    ~Recorder() override {
        for (auto& o : observers_) eng::NotificationCenter::getInstance().removeAllObservers(o.get());
        clear();
    }
    void clear() {
        for (Event& e : events)
            if (e.payload) e.payload->release();
        events.clear();
    }
    int count(const std::string& name) const {
        int n = 0;
        for (const Event& e : events) n += e.name == name;
        return n;
    }
    eng::Ref* last(const std::string& name) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == name) return it->payload;
        return nullptr;
    }
    HttpCallBackInfo* info(const std::string& name) const {
        return dynamic_cast<HttpCallBackInfo*>(last(name));
    }
    std::vector<std::string> order() const {
        std::vector<std::string> names;
        for (const Event& e : events) names.push_back(e.name);
        return names;
    }

    std::vector<Event> events;

private:
    class Observer : public eng::Ref {
    public:
        Observer(Recorder* owner, std::string name) : owner_(owner), name_(std::move(name)) {}
        void fired(eng::Ref* payload) {
            if (payload) payload->retain();
            owner_->events.push_back({name_, payload});
        }

    private:
        Recorder* owner_;
        std::string name_;
    };
    std::vector<std::string> names_;
    std::vector<std::unique_ptr<Observer>> observers_;
};

// Runs main-thread work until the condition holds or the bound passes (real I/O only).
inline bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        eng::MainThreadQueue::shared().runPending();
        struct timespec pause = {0, 2 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    return true;
}

// Completes every request the fake transport answered; ends with the frame's releases.
inline void runFrame() {
    eng::MainThreadQueue::shared().runPending();
    eng::AutoreleasePool::current().drain();
}

// A logged-in session on the given web-service address, texts read from the repository's assets.
inline void startSession(const std::string& address) {
    cfg::GameConfig::shared().set("web.service", address);
    eng::FileUtils::getInstance().setSearchPaths({sourceDir() + "/assets"});
    // One folder for the whole program, removed when it ends.
    static const ddztest::ScratchDir writable("ddz_session");
    eng::FileUtils::getInstance().setWritablePath(writable.path());
    Global* g = Global::instance();
    g->LogOut();
    Json::Value user(Json::objectValue);
    user["Sign"] = "tk";
    user["UserID"] = 1001;
    user["LevelID"] = 3;
    user["PriceID"] = 1;
    user["IfSigninToday"] = 0;
    g->LogIn(user);
}

// The fake transport installed on the shared client for one test, the curl one restored after.
class FakeWeb {
public:
    FakeWeb() : fake(std::make_shared<eng::FakeHttpTransport>()) {
        eng::HttpClient::getInstance()->setTransport(fake);
        startSession("http://web.test");
    }
    ~FakeWeb() {
        runFrame();
        eng::HttpClient::getInstance()->setTransport(nullptr);
    }
    // The envelope of a successful reply with the given data text.
    void ok(const std::string& path, const std::string& data, const std::string& extra = "") {
        fake->queueAnswer(200, "{\"Success\":1,\"Data\":" + data + extra + "}", path);
    }
    void fail(const std::string& path, int msgNo, const std::string& message) {
        fake->queueAnswer(
            200, "{\"Success\":-1,\"MsgNo\":" + std::to_string(msgNo) + ",\"Message\":\"" + message + "\"}",
            path);
    }
    std::string lastUrl() const { return fake->requests().empty() ? "" : fake->requests().back().url; }

    std::shared_ptr<eng::FakeHttpTransport> fake;
};

}  // namespace sessiontest
