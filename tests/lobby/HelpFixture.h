// Fixture of the ranking, code, help and feedback screens' tests: the hall fixture with the test web
// service as the game's web service, a Java side that records the calls placed, and helpers to reach a
// screen stacked on the hall and wait for its answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/help/CallHelpLayer.h"
#include "game/lobby/help/CodeLayer.h"
#include "game/lobby/help/FeedBackLayer.h"
#include "game/lobby/help/FeedBackMsg.h"
#include "game/lobby/ranking/TopLayer.h"
#include "game/platform/JsonHelp.h"
#include "game/session/Club.h"
#include "game/ui/widgets/MyScrollView.h"
#include "tests/lobby/HallFixture.h"
#include "tests/session/SessionTestKit.h"

namespace halltest {

// The hall's Java side, which also records the numbers the help dialog asks it to call.
class CallingJava : public FakeJava {
public:
    bool callStatic(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override {
        if (method == "callHelp" && !args.empty()) calls.push_back(args[0].text);
        return FakeJava::callStatic(cls, method, signature, args, result);
    }
    std::vector<std::string> calls;
};

class HelpTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        JniUtils_setJavaCaller(&calling);
        eng::HttpClient::getInstance()->setTransport(nullptr);
        web = std::make_unique<sessiontest::WebPeer>(std::vector<std::string>{"--chat", ""});
        ASSERT_GT(web->port(), 0) << "the test web service did not start";
        cfg::GameConfig::shared().set("web.service", web->address());
        prepareModeEntry();
        Json::Value names(Json::arrayValue);
        Json::Value row;
        row["ClubID"] = 3;
        row["Name"] = "北京俱乐部";
        names.append(row);
        Club::instance()->setClubNameList(names);
    }
    void TearDown() override {
        HallTest::TearDown();
        Club::instance()->setClubNameList(Json::Value(Json::arrayValue));
        web.reset();
    }

    // Frames until every web request has its answer and a few more frames have run.
    bool settle(int timeoutMs = 5000) {
        const bool done =
            frameUntil([] { return eng::HttpClient::getInstance()->pendingCount() == 0; }, timeoutMs);
        steps(3);
        return done;
    }
    int hits(const std::string& path) {
        const std::string reply = web->command("{\"cmd\": \"hits\", \"path\": \"" + path + "\"}");
        const std::size_t at = reply.find(':');
        return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 1);
    }
    // The messages the service took, newest first.
    std::vector<std::string> taken() {
        Json::Value reply = JsonHelp::instance()->DeserializeObject(web->command("{\"cmd\": \"feedback\"}"));
        std::vector<std::string> out;
        for (const Json::Value& v : reply["feedback"]) out.push_back(v.asString());
        return out;
    }
    // The hall of a logged-in user, its day's pop-ups behind it.
    MainScene* hallOfUser() {
        MainScene* hall = enter();
        hall->CloseAllLayer(true);
        advance(0.5f);
        return hall;
    }
    // The hall with nobody logged in: no ticket kept, so that no earlier login comes back by itself (and with
    // it the day's pop-ups); the login dialog it opens closed.
    MainScene* hallOfNobody() {
        eng::UserDefault::getInstance().setStringForKey("Ticket", "");
        MainScene* hall = runHall();
        advance(0.6f);
        hall->CloseAllLayer(true);
        advance(0.5f);
        return hall;
    }
    // The feedback page stacked on the hall as the help dialog opens it, its first list arrived.
    FeedBackLayer* openFeedBack(MainScene* hall) {
        hall->toolbar_menuCallHelp(hall);
        advance(0.5f);
        auto* help = topLayer<CallHelpLayer>(hall);
        if (!help) return nullptr;
        help->OnBtnFeedBack(help);
        advance(0.6f);
        settle();
        advance(0.3f);
        return topLayer<FeedBackLayer>(hall);
    }
    static std::vector<FeedBackMsg*> messages(FeedBackLayer* page) {
        std::vector<FeedBackMsg*> out;
        if (!page || !page->getContainer()) return out;
        for (eng::Node* child : page->getContainer()->getChildren())
            if (auto* msg = dynamic_cast<FeedBackMsg*>(child)) out.push_back(msg);
        return out;
    }
    static std::string textOf(FeedBackMsg* msg) {
        return msg && msg->getText() ? msg->getText()->getString() : "";
    }

    CallingJava calling;
    std::unique_ptr<sessiontest::WebPeer> web;
};

}  // namespace halltest
