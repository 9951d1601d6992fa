// Fixture of the hall tests: the headless director with the hall's sheets, a scratch data folder for the
// settings store and the accounts file, a recording Java side and scene factory, and helpers to run the
// hall, find its nodes by tag, touch it and wait for the test peers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/input/Touch.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MainThreadQueue.h"
#include "engine/services/UserDefault.h"
#include "engine/text/LabelTTF.h"
#include "game/app/EngineMCScheduler.h"
#include "game/config/GameConfig.h"
#include "game/table/GameModes.h"
#include "game/lobby/MainScene.h"
#include "game/lobby/SettingLayer.h"
#include "game/network/MCClient.h"
#include "game/platform/CoreDelegate.h"
#include "game/platform/ICore.h"
#include "game/platform/JniUtils.h"
#include "game/platform/MConfig.h"
#include "game/session/CMfRequest.h"
#include "game/session/Global.h"
#include "game/session/UserData.h"
#include "game/table/CGameRequest.h"
#include "game/table/CCardDropManager.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/SceneExtras.h"
#include "game/ui/Toast.h"
#include "game/ui/UiTags.h"
#include "sdk/analytics/MobClickCpp.h"
#include "sdk/javaside/JavaCaller.h"
#include "tests/support/ScratchDir.h"
#include "tests/ui/UiFixture.h"

namespace halltest {

// The list of modes the hall runs with, installed before each test as the launch installs it: the
// application's list (HallAppModes.cpp), or a program's own list where it links no mode.
const std::vector<GameMode>& hallTestModes();

// The TCP cipher key the hall's clients and the test peers share.
constexpr const char* kKey = "00112233445566778899aabbccddeeff";

// The Java side: the network flag, the channel and the version; exits are recorded.
class FakeJava : public jside::JavaCaller {
public:
    bool callStatic(const std::string&, const std::string& method, const std::string&,
                    const std::vector<jside::JavaArg>& args, jside::JavaResult* result) override {
        jside::JavaResult scratch;
        if (!result) result = &scratch;
        if (method == "isNetworkConnected") result->flag = network;
        if (method == "getUMENG_ID") result->number = 100001;
        if (method == "getVersionName") result->text = "1.0.0";
        if (method == "exitTip" && !args.empty()) exits.push_back(args[0].number);
        return true;
    }
    bool network = true;
    std::vector<int> exits;
};

// The scene factory: the real hall and settings dialog, plain panels for the rest, every request recorded.
class HallFactory : public IGameDelegate {
public:
    std::vector<std::string> asked;
    int count(const std::string& request) const {
        int n = 0;
        for (const std::string& a : asked) n += a == request;
        return n;
    }
    eng::Scene* getGameOfflineScene() override { return note("offline", eng::Scene::create()); }
    eng::Scene* getStartScene() override { return note("start", eng::Scene::create()); }
    eng::Scene* getRoleSelectScene() override { return note<eng::Scene>("role select", nullptr); }
    eng::Scene* getMainScene(bool openLogin) override {
        return note(openLogin ? "main(true)" : "main(false)", MainScene::scene(openLogin));
    }
    BaseLayer* getSettingLayer(enFROM_TYPE from) override {
        return note("setting(" + std::to_string(from) + ")", SettingLayer::create(from));
    }
    // The screens of later builds answer null, as the application's factory does.
    BaseLayer* getShopSelectLayer() override { return note<BaseLayer>("shop select", nullptr); }
    BaseLayer* getShopLayer(enSHOP_TYPE kind) override {
        return note<BaseLayer>("shop(" + std::to_string(kind) + ")", nullptr);
    }
    BaseLayer* getFirstPayLayer(CMainTopLayerListener*) override {
        return note<BaseLayer>("first pay", nullptr);
    }
    BaseLayer* getPayLayer() override { return note<BaseLayer>("pay", nullptr); }
    BaseLayer* getRoleLayer(enFROM_TYPE from) override {
        return note<BaseLayer>("role(" + std::to_string(from) + ")", nullptr);
    }

private:
    template <typename T>
    T* note(const std::string& request, T* answer) {
        asked.push_back(request);
        return answer;
    }
};

// A stacked panel standing for the daily task panel, counted.
class TaskPanel : public BaseLayer {
public:
    static TaskPanel* create() {
        auto* p = new TaskPanel();
        if (!p->init()) {
            delete p;
            return nullptr;
        }
        p->autorelease();
        return p;
    }
};

// The folder of the settings store and the accounts file, made once per test program and removed at its end.
inline const std::string& dataDir() {
    static ddztest::ScratchDir dir("ddz_hall");
    return dir.path();
}

class HallTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        eng::FileUtils::getInstance().setWritablePath(dataDir());
        // The sheets the application loads at launch, and the hall's own.
        for (const char* sheet : {"g_card.plist", "guide.plist", "task.plist", "number.plist", "role.plist",
                                  "coachhead.plist", "coach_talent.plist", "worthtitle.plist"})
            eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
        eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("frame.plist");
        JniUtils_setJavaCaller(&java);
        ICore::sharedCore()->init(CoreDelegate::instance());
        IGame::get()->m_pGameDelegate = &factory;
        clearSettings();
        std::remove(UserData::cachePath().c_str());
        Global* g = Global::instance();
        g->LogOut();
        g->AccountInfo.reset(new ::AccountInfo());
        g->FirstEntry = true;
        g->AutoEntered = false;
        g->ClubGuideToLeague = false;
        g->NoReadMailCount = 0;
        g->SigninPending = 0;
        g->ParamLoaded = true;
        tasks = 0;
        umeng::MobClickCpp::setLogFile("");
        umeng::MobClickCpp::clearRecorded();
        ui::sceneExtras().taskLayer = [this]() -> CTopLayer* {
            ++tasks;
            return TaskPanel::create();
        };
        ui::sceneExtras().cardDrop = [](eng::Node* node, const char* frame) -> eng::Node* {
            return CCardDropManager::create(node, frame);
        };
        MainScene::setDayOfYear([this] { return today; });
        installGameModes(hallTestModes());
        // No mode's server is known until a test names one (a test before may have).
        MConfig* config = MConfig::instance();
        for (std::string MConfig::*field :
             {&MConfig::ChallengeHost, &MConfig::CompeteHost, &MConfig::LeagueHost, &MConfig::ChallengePort,
              &MConfig::CompetePort, &MConfig::LeaguePort})
            config->*field = "";
        EngineMCScheduler::installOn(director->getScheduler());
        mc::MCClientFactory::setCipherKey(kKey);
        // No web service unless a test starts one: every request fails at once.
        http = std::make_shared<eng::FakeHttpTransport>();
        eng::HttpClient::getInstance()->setTransport(http);
        cfg::GameConfig::shared().set("web.service", "http://web.test");
    }
    void TearDown() override {
        // A request still under way keeps its scene alive: let the peers answer first.
        frameUntil([] { return eng::HttpClient::getInstance()->pendingCount() == 0; }, 3000);
        steps(2);
        Global::instance()->LogOut();
        // The hall's exit with nobody logged in drops the lobby link; the mode links go with their holder.
        director->replaceScene(eng::Scene::create());
        steps(2);
        CGameRequest::instance()->Init(nullptr);
        CMfRequest::instance()->Init(nullptr);
        steps(3);
        IGame::get()->m_pGameDelegate = nullptr;
        JniUtils_setJavaCaller(nullptr);
        MainScene::setDayOfYear(nullptr);
        resetGameModes();
        ui::resetSceneExtras();
        eng::HttpClient::getInstance()->setTransport(nullptr);
        UiFixture::TearDown();
    }

    static void clearSettings() {
        eng::UserDefault& s = eng::UserDefault::getInstance();
        for (const char* key :
             {"Ticket", "ExistsReg", "FirstStartGame_1001", "TaskUserID", "TaskDay", "background_vol",
              "game_vol", "silence_mode", "save_energine", "screen_bright"})
            s.deleteValueForKey(key);
        s.flush();
    }

    // A logged-in user as the test web service's user record has it.
    static void logIn(int gameStatus = 0, int clubId = 3) {
        Json::Value user(Json::objectValue);
        user["Sign"] = "ticket-abc+/=";
        user["UserID"] = 1001;
        user["LevelID"] = 3;
        user["GameStatus"] = gameStatus;
        user["ClubID"] = clubId;
        user["IfSigninToday"] = 1;
        ASSERT_TRUE(Global::instance()->LogIn(user));
        Global::instance()->FirstEntry = false;
    }

    // A logged-in user whose first visit and day's task are behind, with every mode's server at an address
    // that answers nothing: what the mode-entry tests start from.
    void prepareModeEntry() {
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setBoolForKey("FirstStartGame_1001", true);
        settings.setIntegerForKey("TaskUserID", 1001);
        settings.setIntegerForKey("TaskDay", today);
        MConfig* config = MConfig::instance();
        for (std::string MConfig::*field :
             {&MConfig::ChallengeHost, &MConfig::CompeteHost, &MConfig::LeagueHost})
            config->*field = "127.0.0.1";
        for (std::string MConfig::*field :
             {&MConfig::ChallengePort, &MConfig::CompetePort, &MConfig::LeaguePort})
            config->*field = "1";
    }
    // The hall of a logged-in user, entered and settled.
    MainScene* enter(int gameStatus = 0, int clubId = 3) {
        logIn(gameStatus, clubId);
        MainScene* hall = runHall();
        advance(0.6f);
        return hall;
    }
    // The text of the must-answer dialog over the hall or a layer, "<none>" without one.
    static std::string dialogText(eng::Node* layer) {
        auto* dialog = layer ? dynamic_cast<InfoDialog*>(layer->getChildByTag(ui::kTagMustDialog)) : nullptr;
        auto* label = dialog ? dynamic_cast<eng::LabelTTF*>(dialog->getContent()) : nullptr;
        return label ? label->getString() : "<none>";
    }

    // The hall as the running scene, entered.
    MainScene* runHall(bool openLogin = false) {
        eng::Scene* scene = MainScene::scene(openLogin);
        director->runWithScene(scene);
        director->step(0);
        return hallOf(scene);
    }
    // The root layer of the given kind in a scene.
    template <typename T>
    static T* rootOf(eng::Node* scene) {
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren())
            if (auto* root = dynamic_cast<T*>(child)) return root;
        return nullptr;
    }
    static MainScene* hallOf(eng::Node* scene) { return rootOf<MainScene>(scene); }
    eng::Scene* running() { return director->getRunningScene(); }

    // Frames of 1/60 s, with a short real pause between them, until the condition holds (peers only).
    bool frameUntil(const std::function<bool()>& done, int timeoutMs = 5000) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            director->step(1.0f / 60);
            struct timespec pause = {0, 2 * 1000 * 1000};
            nanosleep(&pause, nullptr);
        }
        return true;
    }

    void touchBegin(eng::Point p) {
        director->injectTouchBegan(0, p);
        director->step(0);
    }
    void touchMove(eng::Point p) {
        director->injectTouchMoved(0, p);
        director->step(0);
    }
    void touchEnd(eng::Point p) {
        director->injectTouchEnded(0, p);
        director->step(0);
    }
    static eng::Point centreOf(eng::Node* node) {
        const eng::Rect box = node->boundingBox();
        return node->getParent()->convertToWorldSpace(
            eng::Point(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    }

    // How many times the analytics event was recorded since the last clear.
    static int analytics(const std::string& id) {
        int n = 0;
        for (const std::string& line : umeng::MobClickCpp::recorded())
            n += line.find("\"id\":\"" + id + "\"") != std::string::npos;
        return n;
    }

    static std::string toastOf(eng::Node* parent) {
        auto* toast = dynamic_cast<Toast*>(parent->getChildByTag(ui::kTagToast));
        return toast ? toast->getText() : "<none>";
    }
    template <typename T>
    static T* topLayer(MainScene* hall) {
        return hall->getStack().empty() ? nullptr : dynamic_cast<T*>(hall->getStack().back());
    }

    FakeJava java;
    HallFactory factory;
    std::shared_ptr<eng::FakeHttpTransport> http;
    int tasks = 0;
    int today = 100;
};

}  // namespace halltest
