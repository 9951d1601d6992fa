// The panel base: the HTTP trio's completion rules against a scripted transport, and the
// loading icon's delayed show.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/services/NotificationCenter.h"
#include "game/ui/BaseLayer.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace uitest {
namespace {

// Sends requests from a panel through a scripted transport and records where each answer ends up:
// in the panel's data callback, in a posted notification, in a toast, or nowhere. RequestPanel
// keeps the delivered tags and values, and Posts keeps the notifications in order of arrival. An
// answer is queued before its request is sent, and frames are then stepped by hand to deliver it.
// The loading icon is tested on the same panel with simulated time.
class RequestPanel : public BaseLayer {
public:
    static RequestPanel* create() { return eng::createAutoreleased<RequestPanel>(); }
    // Stores copies of what the pointers refer to, so the test can read them after the callback
    // has returned.
    void HTTP_DataReceived(tagHTTP_REQUEST* tag, Json::Value* data) override {
        tags.push_back(*tag);
        values.push_back(*data);
    }
    std::vector<tagHTTP_REQUEST> tags;
    std::vector<Json::Value> values;
};

// The fixture subscribes one method to each of the two failure notifications, so the journal shows
// which were posted and how often.
class Posts : public eng::Ref {
public:
    void network(eng::Ref*) { seen.push_back("network"); }
    void ticket(eng::Ref*) { seen.push_back("ticket"); }
    std::vector<std::string> seen;
};

class PanelHttp : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        http = std::make_shared<eng::FakeHttpTransport>();
        // The client is a shared singleton, so the transport set here stays in it until TearDown
        // destroys the client.
        eng::HttpClient::getInstance()->setTransport(http);
        root = runRoot(Root::create());
        eng::NotificationCenter& nc = eng::NotificationCenter::getInstance();
        nc.addObserver(&posts, &Posts::network, "BaseScene::checkNetworkFailureCallback");
        nc.addObserver(&posts, &Posts::ticket, "BaseScene::checkTicketFailureCallback");
    }
    void TearDown() override {
        // `posts` is a member of the fixture and dies with it, so the notification center must let
        // go of it first.
        eng::NotificationCenter::getInstance().removeAllObservers(&posts);
        UiFixture::TearDown();
        eng::HttpClient::destroyInstance();
    }

    std::shared_ptr<eng::FakeHttpTransport> http;
    Root* root = nullptr;
    Posts posts;
};

// A failed request posts the network notification, and if its body can be read the data is
// delivered as well. Success -1 with MsgNo 1 posts the ticket notification and shows no toast,
// while MsgNo 5 shows the server's message. A body that is not JSON ends silently.
TEST_F(PanelHttp, CompletionRules) {
    enum Answer { Null, Failed, Body };
    struct Case {
        const char* name;
        Answer answer;
        // Status and body are used for Body answers alone; the other two kinds are queued without
        // them.
        long status;
        std::string body;
        std::vector<std::string> posted;
        bool data;
        const char* toast;  // null = no toast
    } cases[] = {
        {"no response", Null, 0, "", {"network"}, false, nullptr},
        {"failed, empty body", Failed, 500, "", {"network"}, false, nullptr},
        {"failed, readable body",
         Body,
         500,
         R"({"Success":1,"Compress":0,"Data":{"n":3}})",
         {"network"},
         true,
         nullptr},
        {"success", Body, 200, R"({"Success":1,"Compress":0,"Data":{"n":3}})", {}, true, nullptr},
        {"ticket", Body, 200, R"({"Success":-1,"MsgNo":1,"Message":"x"})", {"ticket"}, false, nullptr},
        {"unreadable", Body, 200, "not json", {}, false, nullptr},
        {"server message",
         Body,
         200,
         R"({"Success":-1,"MsgNo":5,"Message":"服务器忙"})",
         {},
         false,
         "服务器忙"},
    };
    for (const Case& c : cases) {
        posts.seen.clear();
        // Toasts hang on the running scene, not on the panel, so one from an earlier case would
        // outlive its panel and be counted here.
        Toast::dismiss(director->getRunningScene());
        RequestPanel* panel = RequestPanel::create();
        panel->retain();
        root->AddTopLayer(panel, 0, nullptr, false);
        if (c.answer == Null)
            http->queueNullResponse();
        else if (c.answer == Failed)
            http->queueFailure("refused");
        else
            http->queueAnswer(c.status, c.body);
        panel->HTTP_Request(tagHTTP_REQUEST{7, 9}, "http://127.0.0.1:1/x");
        panel->CloseLayer();  // the answer must still land safely on a closed panel
        // Steps of zero length run frames without using up the toast's 2 seconds, so it is still
        // there to be checked.
        director->step(0);
        director->step(0);
        EXPECT_EQ(posts.seen, c.posted) << c.name;
        // Stops the test on a wrong count, because the lines below index the first element.
        ASSERT_EQ(panel->tags.size(), c.data ? 1u : 0u) << c.name;
        if (c.data) {
            EXPECT_EQ(panel->tags[0].type, 7);
            EXPECT_EQ(panel->tags[0].value, 9);
            EXPECT_EQ(panel->values[0]["n"].asInt(), 3);
        }
        auto* toast = dynamic_cast<Toast*>(director->getRunningScene()->getChildByTag(ui::kTagToast));
        EXPECT_EQ(toast != nullptr, c.toast != nullptr) << c.name;
        if (toast && c.toast) {
            EXPECT_EQ(toast->getText(), c.toast);
            EXPECT_EQ(toast->getDuration(), 2);
        }
        panel->release();
    }
}

// The icon waits 0.1 seconds before it shows: hidden at once, visible at 0.12. In the second round
// it is hidden again at 0.05; a show that was not cancelled would have come up by 0.05 + 0.2 =
// 0.25.
TEST_F(PanelHttp, LoadingIconShowsAfterATenthAndHidingCancelsIt) {
    RequestPanel* panel = RequestPanel::create();
    root->AddTopLayer(panel, 0, nullptr, false);
    panel->showLoadingIcon(eng::Point(0, 0));
    EXPECT_FALSE(panel->IsLoadingIconVisible());
    advance(0.12f);
    EXPECT_TRUE(panel->IsLoadingIconVisible());
    panel->hideLoadingIcon();
    panel->showLoadingIcon(eng::Point(0, 0));
    advance(0.05f);
    panel->hideLoadingIcon();
    advance(0.2f);
    EXPECT_FALSE(panel->IsLoadingIconVisible());
}

}  // namespace
}  // namespace uitest
