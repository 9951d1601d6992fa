// The application's launch, background and foreground, and surface re-creation.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/services/FakeHttpTransport.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/NotificationCenter.h"
#include "game/app/AppDelegate.h"
#include "game/app/AppEntry.h"
#include "game/app/ModeList.h"
#include "game/network/MCClient.h"
#include "game/table/CCardDropManager.h"
#include "game/ui/IGame.h"
#include "game/ui/SceneExtras.h"
#include "sdk/analytics/MobClickCpp.h"
#include "tests/support/ScratchDir.h"

namespace {

// Sends the application delegate through launch, background and foreground against a headless
// director, and watches what it calls. Sound hooks and a fake scene append to one shared list,
// g_calls, so a test can compare the order across them; the analytics calls are counted from that
// library's own record. The fixture swaps process-wide singletons and hooks before a test and puts
// them back or destroys them afterwards. Some tests call the fixture's own delegate, while the
// surface test goes through the JNI entry, which has its own.
std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // A variable that is set but empty counts as unset.
    return v && *v ? v : fallback;
}

// Records the order of everything the life cycle touches.
std::vector<std::string> g_calls;

struct FakeScene : IGameDelegate2 {
    void onPause() override { g_calls.push_back("scene.onPause"); }
    void onResume() override { g_calls.push_back("scene.onResume"); }
};

class Counter : public eng::Ref {
public:
    void onForeground(eng::Ref*) { ++posts; }
    int posts = 0;
};

class LifeCycle : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        umeng::MobClickCpp::setLogFile("");
        umeng::MobClickCpp::clearRecorded();
        AppDelegate::SoundHooks h;
        h.pauseAllEffects = [] { g_calls.push_back("effects.pause"); };
        h.pauseBackgroundMusic = [] { g_calls.push_back("music.pause"); };
        h.resumeAllEffects = [] { g_calls.push_back("effects.resume"); };
        AppDelegate::setSoundHooks(h);
        IGame::get()->m_pCurScene = nullptr;
        eng::FileUtils::getInstance().setResourceRoot(envOr("DDZ_BINARY_DIR", DDZ_BINARY_DIR_DEFAULT) +
                                                      "/res");
        // Static, so the tests of one process share the directory, while the fixture is built anew
        // for each.
        static const ddztest::ScratchDir writable("ddz_app_life");
        eng::FileUtils::getInstance().setWritablePath(writable.path());
        // With the fake transport no web request of a launch leaves the process.
        eng::HttpClient::getInstance()->setTransport(std::make_shared<eng::FakeHttpTransport>());
        director = eng::Director::getInstance();
        ASSERT_TRUE(director->initHeadless(640, 360));
    }
    // Undoes what outlives the fixture: hooks, current scene, singletons and search paths. The
    // pool is drained after the director and the frame cache are gone, so objects they leave to it
    // are let go here and not in the next test.
    void TearDown() override {
        AppDelegate::setSoundHooks(AppDelegate::defaultSoundHooks());
        IGame::get()->m_pCurScene = nullptr;
        eng::Director::destroyInstance();
        eng::SpriteFrameCache::destroyInstance();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::getInstance().setSearchPaths({});
        eng::FileUtils::getInstance().setResourceRoot(".");
        eng::HttpClient::destroyInstance();
    }
    // Counts the record lines holding the exact pair, quotes included: for "start" it looks for
    // "call":"start", so a longer name beginning the same way does not match.
    int recorded(const std::string& call) {
        int n = 0;
        for (const std::string& line : umeng::MobClickCpp::recorded())
            if (line.find("\"call\":\"" + call + "\"") != std::string::npos) ++n;
        return n;
    }

    eng::Director* director = nullptr;
    AppDelegate app;
};

TEST_F(LifeCycle, BackgroundBeforeAnySceneStopsEngineAndSoundsAndCallsNoScene) {
    app.applicationDidEnterBackground();
    EXPECT_EQ(recorded("background"), 1);
    EXPECT_FALSE(director->isAnimating());
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"effects.pause", "music.pause"}));
}

TEST_F(LifeCycle, ForegroundResumesEffectsButNotMusicThenTheScene) {
    FakeScene scene;
    // The scene is a local; TearDown sets the current scene back to null, so its address is not
    // left there for the next test.
    IGame::get()->enterScene(&scene);
    app.applicationDidEnterBackground();
    g_calls.clear();
    app.applicationWillEnterForeground();
    EXPECT_EQ(recorded("foreground"), 1);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(g_calls, (std::vector<std::string>{"effects.resume", "scene.onResume"}));
}

TEST_F(LifeCycle, ContentScaleComesFromTheBuiltInSizesNotTheScreen) {
    // The surface is 640 x 360; a scale taken from its height would be 360 / 720 = 0.5, not 0.667.
    EXPECT_FLOAT_EQ(AppDelegate::contentScaleFactor(), 480.0f / 720.0f);
}

TEST_F(LifeCycle, FirstSurfaceLaunchesAndASecondOnlyRestoresAndPostsOnce) {
    ASSERT_EQ(AppEntry_application(), nullptr);
    Java_com_tolvo_mobile_CommonRenderer_nativeInit(nullptr, nullptr, 640, 360);
    AppDelegate* first = AppEntry_application();
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(director->getContentScaleFactor(), 480.0f / 720.0f);
    EXPECT_EQ(director->getDesignResolutionSize().width, 1280);
    EXPECT_EQ(eng::FileUtils::getInstance().getSearchPaths(),
              (std::vector<std::string>{"plist", "game", "image"}));
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->hasFrame("all_sure_0.png"));
    EXPECT_TRUE(eng::SpriteFrameCache::getInstance()->hasFrame("g_card_base.png"));
    EXPECT_EQ(recorded("start"), 1);
    // One frame with no time passing is enough for the start scene to be running.
    director->step(0);
    EXPECT_NE(director->getRunningScene(), nullptr);
    EXPECT_NE(IGame::get()->m_pGameDelegate, nullptr) << "the start scene installs the factory";

    Counter* counter = new Counter();
    eng::NotificationCenter::getInstance().addObserver(counter, &Counter::onForeground,
                                                       "event_come_to_foreground");
    Java_com_tolvo_mobile_CommonRenderer_nativeInit(nullptr, nullptr, 640, 360);
    EXPECT_EQ(counter->posts, 1);
    EXPECT_EQ(AppEntry_application(), first);
    EXPECT_EQ(recorded("start"), 1);
    // Off the center first, then released: a post after the release could reach a dead object.
    eng::NotificationCenter::getInstance().removeAllObservers(counter);
    counter->release();
}

TEST_F(LifeCycle, LaunchHandsInTheKeyFromTheSettingsAndTheTablesFallingCards) {
    mc::MCClientFactory::setCipherKey("");
    // Back to the defaults first, so the falling cards found below can only come from the launch.
    ui::resetSceneExtras();
    app.applicationDidFinishLaunching();
    EXPECT_TRUE(mc::MCClientFactory::hasCipherKey()) << "the deployment file carries a valid key";
    eng::Node* over = eng::Node::create();
    EXPECT_NE(dynamic_cast<CCardDropManager*>(ui::sceneExtras().cardDrop(over, "")), nullptr);
    ui::resetSceneExtras();
}

TEST_F(LifeCycle, LaunchInstallsTheListOfModes) {
    installGameModes({});
    app.applicationDidFinishLaunching();
    std::vector<int> installed, listed;
    for (const GameMode& mode : gameModes()) installed.push_back(mode.type);
    for (const GameMode& mode : modeList()) listed.push_back(mode.type);
    EXPECT_EQ(installed, listed);
    // gameModes() gives the list itself, not a copy, so this empties the one in use before the
    // reset has to refill it.
    gameModes().clear();
    resetGameModes();
    EXPECT_EQ(gameModes().size(), listed.size()) << "the launch's list is the one tests go back to";
    installGameModes({});
}

TEST_F(LifeCycle, LoadHookAnswersJni14) {
    // The VM refuses a library whose load hook returns a version it does not know.
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), JNI_VERSION_1_4);
    EXPECT_STREQ(AppEntry_activityClass(), "com/tolvo/mobile/CommonActivity");
}

}  // namespace
