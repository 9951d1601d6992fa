// Start scene: the version decision against the test web service, the no-network dialog, tips, progress,
// flip, and a photograph of the loading screen.
#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/director/Transition.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/text/LabelTTF.h"
#include "game/config/GameConfig.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/StartScene.h"
#include "game/lobby/update/CUpdateLayer.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "game/platform/JniUtils.h"
#include "game/session/Global.h"
#include "game/session/SessionRecords.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "sdk/javaside/JavaCaller.h"
#include "tests/session/SessionTestKit.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/DamagedResources.h"
#include "tests/ui/UiFixture.h"

namespace {

// The Java side: network flag, channel and build number; the exits and market openings are recorded.
class FakeJava : public jside::JavaCaller {
public:
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override {
        calls.push_back(method);
        if (!result) result = &scratch;
        if (method == "isNetworkConnected") result->flag = network;
        if (method == "getUMENG_ID") result->number = 7;
        if (method == "getBuildNo") result->number = 42;
        if (method == "getVersionName") result->text = "1.0";
        if (method == "exitTip" && !args.empty()) exits.push_back(args[0].number);
        return true;
    }
    int count(const std::string& method) const {
        int n = 0;
        for (const std::string& c : calls) n += c == method;
        return n;
    }
    bool network = true;
    std::vector<std::string> calls;
    std::vector<int> exits;
    jside::JavaResult scratch;
};

class StartSceneTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        static const ddztest::ScratchDir writable("ddz_lobby");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        JniUtils_setJavaCaller(&java);
        // The start screen is the one on show, and the role choice is not part of this flow.
        factory.refused = {"start", "role select"};
        StartScene::setSceneFactory(&factory);
        Global::instance()->ParamLoaded = false;
    }
    void TearDown() override {
        steps(2);
        StartScene::setSceneFactory(nullptr);
        IGame::get()->m_pGameDelegate = nullptr;
        JniUtils_setJavaCaller(nullptr);
        eng::HttpClient::getInstance()->setTransport(nullptr);
        UiFixture::TearDown();
    }
    StartScene* run() { return runRoot(StartScene::create()); }

    FakeJava java;
    testkit::FakeSceneFactory factory;
};

using Action = StartScene::VersionAction;

struct Row {
    int status, self, auditing, app, page;
    Action action;
};

TEST(StartSceneDecision, TableOfVersionReplies) {
    const Row rows[] = {
        {1, 0, 0, 0, 0, Action::Start},
        {1, 1, 1, 1, 1, Action::Start},
        {3, 1, 0, 0, 0, Action::ForcedUpdater},
        {3, 0, 0, 0, 0, Action::ForcedEndDialog},
        {3, 0, 0, 1, 0, Action::ForcedMarketDialog},
        {3, 0, 1, 0, 1, Action::ForcedMarketDialog},
        {2, 1, 0, 0, 0, Action::OptionalUpdater},
        {2, 0, 0, 1, 1, Action::Start},
        {2, 0, 1, 0, 0, Action::OptionalNoticeDialog},
        {2, 0, 1, 0, 1, Action::OptionalMarketDialog},
        {4, 0, 0, 0, 0, Action::UnknownStart},
        {0, 1, 1, 1, 1, Action::UnknownStart},
    };
    for (const Row& r : rows) {
        VersionInfo v;
        v.UpdateStatus = r.status;
        v.IfCanSelfUpdate = r.self != 0;
        v.IfAuditing = r.auditing;
        v.IfCanOpenApp = r.app;
        v.IfCanOpenPage = r.page;
        EXPECT_EQ(StartScene::decideVersion(v), r.action)
            << r.status << " " << r.self << " " << r.auditing << " " << r.app << " " << r.page;
    }
}

enum class Stacked { Nothing, Dialog, ForcedUpdater, OptionalUpdater };

struct PeerCase {
    const char* data;
    Action action;
    bool loading;  // the loading bar runs (else a dialog or the updater waits for the player)
    Stacked stacked;
};

// The version request goes to the test web service and its reply decides; status 4 and a reply without the
// channel part are among the cases.
TEST_F(StartSceneTest, VersionRepliesOfTheWebService) {
    sessiontest::WebPeer peer;
    ASSERT_GT(peer.port(), 0);
    cfg::GameConfig::shared().set("web.service", peer.address());
    const PeerCase cases[] = {
        {R"({"UpdateStatus": 1})", Action::Start, true, Stacked::Nothing},
        {R"({"UpdateStatus": 4})", Action::UnknownStart, true, Stacked::Nothing},
        {R"({"UpdateStatus": 3})", Action::ForcedEndDialog, false, Stacked::Dialog},  // no channel part
        {R"({"UpdateStatus": 3, "ChannelInfo": {"IfCanOpenPage": 1}})", Action::ForcedMarketDialog, false,
         Stacked::Dialog},
        {R"({"UpdateStatus": 2, "ChannelInfo": {"IfAuditing": 0}})", Action::Start, true, Stacked::Nothing},
        {R"({"UpdateStatus": 2, "ChannelInfo": {"IfAuditing": 1}})", Action::OptionalNoticeDialog, false,
         Stacked::Dialog},
        {R"({"UpdateStatus": 2, "ChannelInfo": {"IfCanSelfUpdate": 1}})", Action::OptionalUpdater, false,
         Stacked::OptionalUpdater},
        {R"({"UpdateStatus": 3, "ChannelInfo": {"IfCanSelfUpdate": 1, "IfCanDiffUpdate": 1}})",
         Action::ForcedUpdater, false, Stacked::ForcedUpdater},
    };
    for (const PeerCase& c : cases) {
        peer.reset();
        peer.script("/Other/CheckChannelVersion", std::string("\"data\": ") + c.data);
        StartScene* scene = run();
        ASSERT_TRUE(sessiontest::pumpUntil([&] { return scene->isLoading() || !scene->getStack().empty(); }))
            << c.data;
        EXPECT_EQ(scene->lastAction(), c.action) << c.data;
        EXPECT_EQ(scene->isLoading(), c.loading) << c.data;
        EXPECT_EQ(scene->getStack().empty(), c.loading) << c.data;
        CTopLayer* top = scene->getStack().empty() ? nullptr : scene->getStack().back();
        auto* updater = dynamic_cast<CUpdateLayer*>(top);
        EXPECT_EQ(dynamic_cast<InfoDialog*>(top) != nullptr, c.stacked == Stacked::Dialog) << c.data;
        EXPECT_EQ(updater != nullptr,
                  c.stacked == Stacked::ForcedUpdater || c.stacked == Stacked::OptionalUpdater)
            << c.data;
        if (updater) {
            EXPECT_EQ(updater->isForced(), c.stacked == Stacked::ForcedUpdater) << c.data;
            EXPECT_EQ(updater->getEntranceKind(), CTopLayer::kEntrancePop);
            EXPECT_TRUE(updater->wantsMask());
            // The forced offer allows a patch, the optional one does not.
            EXPECT_EQ(updater->isFullPackage(), c.stacked == Stacked::OptionalUpdater) << c.data;
        }
        if (c.action == Action::ForcedEndDialog) {
            EXPECT_EQ(static_cast<eng::LabelTTF*>(static_cast<InfoDialog*>(top)->getContent())->getString(),
                      "检测到新版本，请到应用市场更新。（重要内容更新，否则无法继续游戏）");
        }
        EXPECT_NE(peer.requests().find("channelID=7&versionID=42"), std::string::npos);
        steps(1);
    }
}

// The updater's leave button on the start screen: an optional update's cancel starts the game, a forced
// update's quit ends it; the service's own offer is what opens it, and nothing is downloaded.
TEST_F(StartSceneTest, TheUpdatersLeaveButtonStartsOrEndsTheGame) {
    sessiontest::WebPeer peer;
    ASSERT_GT(peer.port(), 0);
    cfg::GameConfig::shared().set("web.service", peer.address());
    for (int status : {2, 3}) {
        SCOPED_TRACE(status);
        peer.reset();
        java.exits.clear();
        peer.script("/Other/CheckChannelVersion", "\"offer\": {\"status\": " + std::to_string(status) + "}");
        StartScene* scene = run();
        ASSERT_TRUE(sessiontest::pumpUntil([&] { return !scene->getStack().empty(); }));
        auto* updater = dynamic_cast<CUpdateLayer*>(scene->getStack().back());
        ASSERT_NE(updater, nullptr);
        steps(30);
        eng::MenuItem* leave = updater->leftButton();
        tap(leave->convertToWorldSpace(
            eng::Point(leave->getContentSize().width / 2, leave->getContentSize().height / 2)));
        steps(40);
        EXPECT_EQ(scene->isLoading(), status == 2);
        EXPECT_EQ(java.exits, status == 3 ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(peer.requests().find("/dl/"), std::string::npos);
        steps(1);
    }
}

// Numbers outside int in the envelope: the reply counts as failed (or its number as missing), the log says
// so, and the game goes on loading as it does after any failed version check.
TEST_F(StartSceneTest, OutOfRangeNumbersInTheVersionReplyAreLoggedAndTheGameGoesOn) {
    sessiontest::WebPeer peer;
    ASSERT_GT(peer.port(), 0);
    cfg::GameConfig::shared().set("web.service", peer.address());
    const struct {
        const char* body;
        const char* logged;
    } cases[] = {
        {R"({"Success":2147483648})", "\"Success\" holds no number within range"},
        {R"({"Tick":1e10})", "\"Tick\" holds no number within range"},
        {R"({"Success":-1,"MsgNo":4294967296})", "\"MsgNo\" holds no number within range"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        eng::LogCapture log;
        peer.reset();
        std::string escaped;
        for (const char* p = c.body; *p; ++p) {
            if (*p == '"') escaped += '\\';
            escaped += *p;
        }
        peer.script("/Other/CheckChannelVersion", "\"mode\": \"raw\", \"body\": \"" + escaped + "\"");
        StartScene* scene = run();
        ASSERT_TRUE(sessiontest::pumpUntil([&] { return scene->isLoading() || !scene->getStack().empty(); }));
        EXPECT_TRUE(scene->isLoading());
        EXPECT_TRUE(scene->getStack().empty());
        EXPECT_TRUE(log.contains(c.logged));
        steps(1);
    }
}

TEST_F(StartSceneTest, NoNetworkOffersOfflineOrQuitAndSendsNothing) {
    auto fake = std::make_shared<eng::FakeHttpTransport>();
    eng::HttpClient::getInstance()->setTransport(fake);
    java.network = false;
    StartScene* scene = run();
    steps(3);
    EXPECT_EQ(scene->getStack().size(), 1u);
    EXPECT_FALSE(scene->isLoading());
    EXPECT_TRUE(fake->requests().empty());
}

// A web service that is not there: the request fails without a response and offline play is offered.
TEST_F(StartSceneTest, UnreachableWebServiceOffersOfflinePlay) {
    cfg::GameConfig::shared().set("web.service", "http://127.0.0.1:1");
    StartScene* scene = run();
    ASSERT_TRUE(sessiontest::pumpUntil([&] { return !scene->getStack().empty(); }));
    EXPECT_FALSE(scene->isLoading());
    EXPECT_EQ(scene->getStack().size(), 1u);
}

// Its own sheets (or the shared sheet of the launch) damaged: the message, and nothing further however
// long it waits: no version check, no scene asked of the factory, one dialog, every file read once.
TEST_F(StartSceneTest, DamagedOwnSheetsShowTheMessageAndTheScreenStays) {
    const struct {
        const char* what;
        std::vector<std::string> files;  // empty: every property list
        const char* named;
    } cases[] = {
        {"every property list cut short", {}, "guide.plist"},
        {"one of its sheets", {"worthtitle.plist"}, "worthtitle.plist"},
        {"the shared sheet of the launch", {"all.plist"}, "all.plist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto fake = std::make_shared<eng::FakeHttpTransport>();
        eng::HttpClient::getInstance()->setTransport(fake);
        factory.asked.clear();
        java.exits.clear();
        uitest::DamagedResources files(c.files);
        ASSERT_FALSE(files.files().empty());
        files.install();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("all.plist");  // as the launch does
        eng::LogCapture log;
        StartScene* scene = run();
        steps(600);
        EXPECT_TRUE(scene->resourcesDamaged());
        EXPECT_EQ(director->getRunningScene(), scene->getParent());
        ASSERT_EQ(scene->getStack().size(), 1u);
        auto* dialog = dynamic_cast<InfoDialog*>(scene->getStack().front());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(static_cast<eng::LabelTTF*>(dialog->getContent())->getString(),
                  "游戏文件已损坏，请重新安装游戏。");
        EXPECT_FALSE(scene->isLoading());
        EXPECT_TRUE(fake->requests().empty());
        EXPECT_TRUE(factory.asked.empty());
        EXPECT_TRUE(java.exits.empty());
        EXPECT_EQ(log.count("StartScene: the game's files are damaged"), 1);
        EXPECT_TRUE(log.contains("StartScene: sheet " + std::string(c.named) + " did not load"));
        for (const std::string& file : files.files())
            EXPECT_LE(log.count("plist " + file + ": unreadable"), 1) << file;
        // Its button ends the game: nothing can be played with these files.
        eng::MenuItem* ok = dialog->MenuItem(InfoDialog::kTagOk);
        ASSERT_NE(ok, nullptr);
        tap(ok->convertToWorldSpace(
            eng::Point(ok->getContentSize().width / 2, ok->getContentSize().height / 2)));
        EXPECT_EQ(java.exits, std::vector<int>{0});
        EXPECT_TRUE(factory.asked.empty());
        steps(1);
        eng::FileUtils::getInstance().setSearchPaths(
            {"plist", "game", "image", uitest::envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT) + "/assets"});
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("all.plist");
    }
}

TEST_F(StartSceneTest, BackKeyAsksTheJavaSide) {
    auto fake = std::make_shared<eng::FakeHttpTransport>();
    eng::HttpClient::getInstance()->setTransport(fake);
    fake->queueAnswer(200, R"({"Success":1,"Data":{"UpdateStatus":1}})", "/Other/CheckChannelVersion");
    StartScene* scene = run();
    ASSERT_TRUE(sessiontest::pumpUntil([&] { return scene->isLoading(); }));
    back();
    EXPECT_EQ(java.exits, std::vector<int>{1});
}

TEST_F(StartSceneTest, TipsStay202FramesNeverRepeatAndTheTenthStays) {
    StartScene* scene = StartScene::create();
    scene->random().seed48(5);
    std::set<std::string> seen;
    scene->setTip();
    seen.insert(scene->getCurrentTip());
    for (int tip = 1; tip < 10; ++tip) {
        const std::string before = scene->getCurrentTip();
        for (int f = 0; f < 201; ++f) {
            scene->setTip();
            ASSERT_EQ(scene->getCurrentTip(), before) << tip << " " << f;
        }
        scene->setTip();
        ASSERT_NE(scene->getCurrentTip(), before);
        seen.insert(scene->getCurrentTip());
    }
    EXPECT_EQ(seen.size(), 10u);
    EXPECT_EQ(scene->remainingTips(), 0);
    const std::string last = scene->getCurrentTip();
    for (int f = 0; f < 500; ++f) scene->setTip();
    EXPECT_EQ(scene->getCurrentTip(), last);
}

TEST_F(StartSceneTest, ProgressStepsAndOneReplace) {
    StartScene* scene = StartScene::create();
    scene->random().seed48(9);
    // Below 70 each frame adds 0.9 to 1.7, from the scene's generator (not one value per clock second).
    std::set<float> steps0;
    for (int f = 0; f < 20; ++f) {
        const float before = scene->getProgress();
        scene->update(0);
        const float step = scene->getProgress() - before;
        EXPECT_GE(step, 0.89f);
        EXPECT_LE(step, 1.71f);
        steps0.insert(step);
    }
    EXPECT_GT(steps0.size(), 1u);

    scene->setProgress(80);
    scene->update(0);
    EXPECT_NEAR(scene->getProgress(), 80.02f, 1e-4);  // the parameters have not arrived

    IGame::get()->m_pGameDelegate = &factory;
    Global::instance()->ParamLoaded = true;
    scene->setProgress(71);
    for (int f = 0; f < 24; ++f) scene->update(0);
    EXPECT_LE(scene->getProgress(), 100.0f);
    scene->update(0);
    EXPECT_GT(scene->getProgress(), 100.0f);
    EXPECT_FALSE(scene->hasLeft());
    scene->update(0);
    EXPECT_TRUE(scene->hasLeft());
    for (int f = 0; f < 10; ++f) scene->update(0);
    EXPECT_EQ(factory.count("main"), 1);
    EXPECT_EQ(factory.count("offline"), 0);
    EXPECT_FALSE(scene->cardFront()->isVisible());
    // The hall slides in as every screen after the start does.
    director->step(0);
    auto* slide = dynamic_cast<eng::TransitionScene*>(director->getRunningScene());
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(typeid(*slide), typeid(*MainScene::slideInFromRight(eng::Scene::create())));
    EXPECT_FLOAT_EQ(slide->getDuration(), 0.2f);
    EXPECT_EQ(slide->getInScene(), factory.hall);
}

// The loading screen held still at one moment (the bar 43 % on, the longest tip): the tip after its mark, the
// loading words across the bar and the card on the bar's front edge each in a place of its own. The golden
// guards against change; it was looked at when it was made.
TEST_F(StartSceneTest, TheLoadingScreenGivesTheTipAndTheLoadingWordsEachTheirPlace) {
    auto fake = std::make_shared<eng::FakeHttpTransport>();
    fake->queueAnswer(200, R"({"Success": 1, "MsgNo": 0, "Message": "", "Data": {"UpdateStatus": 1}})",
                      "CheckChannelVersion");
    eng::HttpClient::getInstance()->setTransport(fake);
    StartScene* scene = run();
    scene->random().seed48(5);
    steps(3);
    ASSERT_TRUE(scene->isLoading());
    scene->unscheduleUpdate();
    scene->setProgress(43);
    scene->setFilp();
    scene->tipLabel()->setString("tip：生涯任务奖励多，记得每天都来做哦！");
    ddztest::expectGoldenFrame("lobby", "start_loading");
}

TEST_F(StartSceneTest, WithoutAHallTheStartScreenStays) {
    factory.refused.insert("main");
    StartScene* scene = run();
    IGame::get()->m_pGameDelegate = &factory;
    Global::instance()->ParamLoaded = true;
    scene->setProgress(101);
    scene->update(0);
    steps(2);
    EXPECT_TRUE(scene->hasLeft());
    EXPECT_EQ(factory.count("main"), 1);
    EXPECT_EQ(factory.count("offline"), 0);
    EXPECT_EQ(director->getRunningScene(), scene->getParent());
}

TEST_F(StartSceneTest, CardFlipsEveryTenPercent) {
    StartScene* scene = StartScene::create();
    struct {
        float progress, front, back;
    } marks[] = {{2.5f, 0.5f, 0}, {7.5f, 0.5f, 0}, {12.5f, 0, 0.5f}, {17.5f, 0, 0.5f}, {22.5f, 0.5f, 0}};
    for (const auto& m : marks) {
        scene->setProgress(m.progress);
        scene->setFilp();
        EXPECT_FLOAT_EQ(scene->cardFront()->getScaleX(), m.front) << m.progress;
        EXPECT_FLOAT_EQ(scene->cardBack()->getScaleX(), m.back) << m.progress;
    }
}

}  // namespace
