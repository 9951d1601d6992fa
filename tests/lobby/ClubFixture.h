// Fixture of the club screens' tests: the hall fixture with the test web service as the game's web service,
// and helpers to wait for its answers, count its requests and reach the club screens' buttons.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/widgets/Control.h"
#include "game/lobby/ClubGuideScene.h"
#include "game/lobby/ClubLayer.h"
#include "game/lobby/ClubSelectLayer.h"
#include "game/session/Club.h"
#include "tests/lobby/HallFixture.h"
#include "tests/session/SessionTestKit.h"

namespace halltest {

class ClubTest : public HallTest {
protected:
    void SetUp() override {
        HallTest::SetUp();
        eng::HttpClient::getInstance()->setTransport(nullptr);
        web = std::make_unique<sessiontest::WebPeer>(std::vector<std::string>{"--chat", ""});
        ASSERT_GT(web->port(), 0) << "the test web service did not start";
        cfg::GameConfig::shared().set("web.service", web->address());
        prepareModeEntry();
        // The club names the global parameters hand out, as the service has them.
        Json::Value names(Json::arrayValue);
        for (const auto& club : {std::make_pair(3, "北京俱乐部"), std::make_pair(6, "浙江俱乐部")}) {
            Json::Value row;
            row["ClubID"] = club.first;
            row["Name"] = club.second;
            names.append(row);
        }
        Club::instance()->setClubNameList(names);
    }
    void TearDown() override {
        HallTest::TearDown();
        web.reset();
    }

    // Frames until every web request has its answer and one more frame has run.
    bool settle(int timeoutMs = 5000) {
        const bool done =
            frameUntil([] { return eng::HttpClient::getInstance()->pendingCount() == 0; }, timeoutMs);
        steps(2);
        return done;
    }
    int hits(const std::string& path) {
        const std::string reply = web->command("{\"cmd\": \"hits\", \"path\": \"" + path + "\"}");
        const std::size_t at = reply.find(':');
        return at == std::string::npos ? -1 : std::atoi(reply.c_str() + at + 1);
    }
    // How many requests so far asked for the text (a path with its query).
    int asked(const std::string& text) {
        const std::string all = web->requests();
        int n = 0;
        for (std::size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }
    // The guide as the running scene, its club list arrived.
    ClubGuideScene* runGuide() {
        eng::Scene* scene = ClubGuideScene::scene();
        director->runWithScene(scene);
        director->step(0);
        settle();
        return rootOf<ClubGuideScene>(running());
    }
    // A table's row whose child under tag is a control button, by the club or member id it carries.
    static eng::ControlButton* button(MyTableView* table, int tag, int id) {
        if (!table) return nullptr;
        for (MyTableViewCell* cell : table->usedCells()) {
            auto* b = dynamic_cast<eng::ControlButton*>(cell->getChildByTag(tag));
            const int* carried = b ? static_cast<const int*>(b->getUserData()) : nullptr;
            if (carried && *carried == id) return b;
        }
        return nullptr;
    }
    static void press(eng::ControlButton* b) {
        ASSERT_NE(b, nullptr);
        b->sendActionsForControlEvents(eng::kControlEventTouchUpInside);
    }
    static InfoDialog* mustDialog(eng::Node* layer) {
        return layer ? dynamic_cast<InfoDialog*>(layer->getChildByTag(ui::kTagMustDialog)) : nullptr;
    }
    // The hall of a logged-in user, its day's pop-ups behind it.
    MainScene* hallWithClub(int clubId) {
        MainScene* hall = enter(0, clubId);
        hall->CloseAllLayer(true);
        advance(0.5f);
        return hall;
    }

    std::unique_ptr<sessiontest::WebPeer> web;
};

}  // namespace halltest
