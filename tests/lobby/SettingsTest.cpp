// The settings dialog from the hall's tool bar and from the offline table's set button, the tool bar's
// buttons and badge, and the about dialog.
#include "engine/services/SimpleAudioEngine.h"
#include "engine/text/LabelTTF.h"
#include "game/lobby/AboutInfoLayer.h"
#include "game/lobby/CToolBar.h"
#include "game/lobby/LoginLayer.h"
#include "game/lobby/help/CallHelpLayer.h"
#include "game/lobby/help/CodeLayer.h"
#include "game/modes/offline/table/CGameSceneEx.h"
#include "game/platform/AudioEngine.h"
#include "game/table/CLayerGameSet.h"
#include "game/ui/widgets/ControlWidgets.h"
#include "game/ui/widgets/MyMenuItemSprite.h"
#include "tests/lobby/HallFixture.h"

namespace halltest {
namespace {

eng::SimpleAudioEngine* player() {
    return eng::SimpleAudioEngine::getInstance();
}

bool enabled(eng::Control* control) {
    return control->getState() != eng::kControlStateDisabled;
}

// AudioEngine::setData is static and outlives a test, so this fixture copies it before the test
// body runs and puts it back afterwards. The tests are then free to write their own volumes and
// switches straight into it.
class Settings : public HallTest {
protected:
    void SetUp() override {
        // The real player on SDL's dummy device, opened afresh for this test.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // SDL reads SDL_AUDIODRIVER when its audio starts, so the variable is set before the
        // engine is purged and before the base fixture runs. A player already open on another
        // driver would keep that driver.
        AudioEngine::purgeAudioEngine();
        HallTest::SetUp();
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setBoolForKey("FirstStartGame_1001", true);
        settings.setIntegerForKey("TaskUserID", 1001);
        settings.setIntegerForKey("TaskDay", today);
        saved = AudioEngine::setData;
    }
    void TearDown() override {
        // Put back before the base fixture tears down, so nothing a test wrote into the static
        // data is left for the next one.
        AudioEngine::setData = saved;
        HallTest::TearDown();
    }
    // Fills the static data that the dialog reads when it opens, so call it before opening. The
    // two volumes differ so that swapped sliders would show, and saveEnergine starts at 1 so that
    // the 0 written on closing is a visible change.
    static void setSaved(int silence) {
        AudioEngine::setData.backgroundVolume = 0.3;
        AudioEngine::setData.effectsVolume = 0.6;
        AudioEngine::setData.silenceMode = silence;
        AudioEngine::setData.saveEnergine = 1;
        AudioEngine::setData.screenBright = 40;
    }
    // Presses the tool bar's button and waits half a second before looking up the dialog. Callers
    // assert that the result is not null before they use it.
    SettingLayer* openFromHall(MainScene* hall) {
        hall->getToolBar()->menuSetting(hall->getToolBar());
        advance(0.5f);
        return topLayer<SettingLayer>(hall);
    }
    AudioEngine::SetData saved;
};

// Each row saves a silence state, opens the dialog, does at most one thing and closes it again. In
// the row {1, kMusic, false, 0.8f, 0.6f, false} the engine starts at 0 and 0; moving the music
// slider to 0.8 ends the silence, and the effects return to their saved 0.6 though nobody touched
// them.
TEST_F(Settings, TableOfOpenerSilenceSliderAndSwitch) {
    enum Move { kNone, kMusic, kEffects };
    struct Row {
        int silence;
        Move move;
        bool press;
        float music, effects;  // the engine's volumes afterwards
        bool switchOn;
    } const rows[] = {
        {0, kNone, false, 0.3f, 0.6f, false},    {1, kNone, false, 0, 0, true},
        {1, kMusic, false, 0.8f, 0.6f, false},   {1, kEffects, false, 0.3f, 0.8f, false},
        {0, kEffects, false, 0.3f, 0.8f, false}, {0, kNone, true, 0, 0, true},
        {1, kNone, true, 0.3f, 0.6f, false},
    };
    logIn();
    MainScene* hall = runHall();
    advance(0.6f);
    for (const Row& r : rows) {
        // Must come before the dialog opens: the sliders and the switch take their first state
        // from these values.
        setSaved(r.silence);
        SettingLayer* layer = openFromHall(hall);
        ASSERT_NE(layer, nullptr);
        // The hall asks the factory for variant 0, the one with the sign-out button; the offline
        // table asks for variant 1.
        EXPECT_EQ(factory.asked.back(), "setting(0)");
        EXPECT_TRUE(layer->getSignOutButton()->isVisible());
        // Entry: the saved volumes on the sliders, the switch as saved, silence applied to the engine.
        EXPECT_FLOAT_EQ(layer->getMusicSlider()->getValue(), 0.3f);
        EXPECT_FLOAT_EQ(layer->getEffectsSlider()->getValue(), 0.6f);
        EXPECT_EQ(layer->isSilenceOn(), r.silence == 1);
        EXPECT_EQ(enabled(layer->getMusicSlider()), r.silence == 0);
        EXPECT_FLOAT_EQ(player()->getBackgroundMusicVolume(), r.silence ? 0.0f : 0.3f);
        // In the silent rows the slider is disabled at this moment. Calling setValue directly
        // still reaches it, which is how a volume moved during silence is tested.
        if (r.move == kMusic) layer->getMusicSlider()->setValue(0.8f);
        if (r.move == kEffects) layer->getEffectsSlider()->setValue(0.8f);
        if (r.press) layer->getSilenceSwitch()->activate();
        // The pointer difference prints the row's index when a check fails.
        EXPECT_NEAR(player()->getBackgroundMusicVolume(), r.music, 1e-5) << &r - rows;
        EXPECT_NEAR(player()->getEffectsVolume(), r.effects, 1e-5) << &r - rows;
        EXPECT_EQ(layer->isSilenceOn(), r.switchOn) << &r - rows;
        EXPECT_EQ(enabled(layer->getMusicSlider()), !r.switchOn) << &r - rows;
        EXPECT_EQ(enabled(layer->getEffectsSlider()), !r.switchOn) << &r - rows;

        // Leaving writes the five keys; energy saving always as 0.
        layer->OnBtnClose(layer);
        advance(0.5f);
        // The rows share one hall, so the dialog has to be gone before the next row opens its own.
        EXPECT_TRUE(hall->getStack().empty());
        eng::UserDefault& s = eng::UserDefault::getInstance();
        // What is stored is the slider's volume, not what the engine plays: the row that presses
        // the switch from 0.3 leaves the engine at 0 but still stores 0.3. The default of -1 would
        // give away a key that was not written.
        EXPECT_NEAR(s.getFloatForKey("background_vol", -1), r.move == kMusic ? 0.8f : 0.3f, 1e-5);
        EXPECT_NEAR(s.getFloatForKey("game_vol", -1), r.move == kEffects ? 0.8f : 0.6f, 1e-5);
        EXPECT_EQ(s.getIntegerForKey("silence_mode", -1), r.switchOn ? 1 : 0);
        EXPECT_EQ(s.getIntegerForKey("save_energine", -1), 0);
        EXPECT_EQ(s.getIntegerForKey("screen_bright", -1), 40);
    }
}

TEST_F(Settings, TheSilenceSwitchPausesAndResumesTheMusic) {
    logIn();
    MainScene* hall = runHall();
    advance(0.6f);
    AudioEngine* audio = AudioEngine::shareAudioEngine();
    ASSERT_TRUE(player()->isDeviceOpen()) << "SDL's dummy audio device";
    ASSERT_TRUE(audio->isMusicOn()) << "the hall plays its music";
    // Set after the hall's music has started, so the dialog opens with silence off and the music
    // should go on playing until the switch is pressed.
    setSaved(0);
    AudioEngine::setData.saveEnergine = 0;
    SettingLayer* layer = openFromHall(hall);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    layer->getSilenceSwitch()->activate();
    EXPECT_FALSE(player()->isBackgroundMusicPlaying());
    layer->getSilenceSwitch()->activate();
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    // The third press silences the music again, so that the slider move below starts from silence.
    layer->getSilenceSwitch()->activate();
    layer->getMusicSlider()->setValue(0.5f);  // a volume moved in silence is heard at once
    EXPECT_TRUE(player()->isBackgroundMusicPlaying());
    EXPECT_FALSE(layer->isSilenceOn());
}

TEST_F(Settings, SignOutForgetsTheTicketAndOpensANewHall) {
    eng::UserDefault::getInstance().setBoolForKey("ExistsReg", true);
    logIn();
    MainScene* hall = runHall();
    advance(0.6f);
    SettingLayer* layer = openFromHall(hall);
    ASSERT_NE(layer, nullptr);
    // Signing out replaces the running scene. From here on the old hall serves just as an address
    // to compare with, and neither it nor the dialog is used again.
    layer->getSignOutButton()->activate();
    steps(1);
    EXPECT_FALSE(Global::instance()->IsLogin());
    // The default "x" tells a stored empty ticket from a missing key: the ticket has to be
    // overwritten with an empty string, not merely removed.
    EXPECT_EQ(eng::UserDefault::getInstance().getStringForKey("Ticket", "x"), "");
    MainScene* next = hallOf(running());
    ASSERT_NE(next, nullptr) << "replaced at once, without a slide";
    EXPECT_NE(next, hall);
    advance(0.3f);
    EXPECT_NE(topLayer<LoginLayer>(next), nullptr) << "the empty ticket leads to the login choices";
}

// No login happens here, and the dialog is found on the table's own stack instead of a hall's.
TEST_F(Settings, AtTheOfflineTableTheSetButtonOpensItWithoutSignOut) {
    setSaved(0);
    AudioEngine::setData.saveEnergine = 0;
    director->runWithScene(GameOffline::CGameSceneEx::scene());
    steps(2);
    auto* table = rootOf<GameOffline::CGameSceneEx>(running());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->GetGameSet(), nullptr);
    table->GetGameSet()->OnBtnGameSet(table->GetGameSet());
    advance(0.5f);
    EXPECT_EQ(factory.asked.back(), "setting(1)");
    auto* layer = table->getStack().empty() ? nullptr : dynamic_cast<SettingLayer*>(table->getStack().back());
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->getSignOutButton()->isVisible());
    EXPECT_FALSE(layer->getSignOutButton()->isEnabled());
    layer->getEffectsSlider()->setValue(0.9f);
    EXPECT_NEAR(player()->getEffectsVolume(), 0.9f, 1e-5);
    // The switch has to silence a volume that was changed while the dialog was open, so the
    // effects go from 0.9 to 0.
    layer->getSilenceSwitch()->activate();
    EXPECT_FLOAT_EQ(player()->getEffectsVolume(), 0);
    EXPECT_FLOAT_EQ(player()->getBackgroundMusicVolume(), 0);
    // Leaving as a player does: the table gives its server back and goes to the start screen.
    layer->OnBtnClose(layer);
    advance(0.5f);
    table->OnGameLeaveOK(nullptr, 0);
    advance(0.5f);
}

TEST_F(Settings, ToolBarButtonsAndTheSigninBadge) {
    MainScene* hall = runHall(true);  // nobody logged in, the login dialog open
    advance(0.5f);
    // Each dialog is closed and given time to leave before the next button, so that the type check
    // on the top layer sees the dialog just opened.
    hall->CloseAllLayer(true);
    advance(0.5f);
    CToolBar* bar = hall->getToolBar();
    // Settings, about, code and help open without a login.
    bar->menuSetting(bar);
    advance(0.5f);
    EXPECT_NE(topLayer<SettingLayer>(hall), nullptr);
    hall->CloseAllLayer(true);
    advance(0.5f);
    bar->menuAbout(bar);
    advance(0.5f);
    EXPECT_NE(topLayer<AboutInfoLayer>(hall), nullptr);
    hall->CloseAllLayer(true);
    advance(0.5f);
    // Counted from here, after settings and about have been opened, so the sum below covers the
    // code and help buttons alone.
    const int presses = sound.presses;
    bar->menuCode(bar);
    advance(0.5f);
    EXPECT_NE(topLayer<CodeLayer>(hall), nullptr);
    hall->CloseAllLayer(true);
    advance(0.5f);
    bar->menuHelp(bar);
    advance(0.5f);
    EXPECT_NE(topLayer<CallHelpLayer>(hall), nullptr);
    hall->CloseAllLayer(true);
    advance(0.5f);
    EXPECT_EQ(sound.presses, presses + 2);
    // The sign-in needs a login.
    bar->menuSign(bar);
    EXPECT_NE(topLayer<LoginLayer>(hall), nullptr);

    // The repeated 1 and the 2 would expose a second badge stacked on the first, and the closing 0
    // checks that the badge goes away again.
    for (int pending : {0, 1, 1, 2, 0}) {
        Global::instance()->SigninPending = pending;
        bar->updateTip();
        int badges = 0;
        // Each comparison adds 0 or 1. Looking up a single child by its tag could not tell one
        // badge from two.
        for (eng::Node* child : bar->getChildren()) badges += child->getTag() == CToolBar::kTagSigninBadge;
        EXPECT_EQ(badges, pending > 0 ? 1 : 0) << pending;
    }
}

TEST_F(Settings, AboutDialogShowsTheConfiguredTexts) {
    AboutInfoLayer* about = AboutInfoLayer::create();
    ASSERT_NE(about, nullptr);
    std::vector<std::string> texts;
    // Collects the labels in child order and passes over children of other kinds, so the
    // comparison below fixes the order of the texts as well as their wording.
    for (eng::Node* child : about->getChildren())
        if (auto* label = dynamic_cast<eng::LabelTTF*>(child)) texts.push_back(label->getString());
    const cfg::GameConfig& config = cfg::GameConfig::shared();
    const std::vector<std::string> expected = {"中文名称：", config.get("about.game_name"),
                                               "中文名称：", config.get("about.maker_name"),
                                               "客服电话：", config.get("about.service_phone"),
                                               "负责声明：", config.get("about.disclaimer"),
                                               "版本号：",   "1.0.0"};
    EXPECT_EQ(texts, expected);
    // A configuration text that came back empty would be equal on both sides above; this catches
    // it.
    for (const std::string& t : expected) EXPECT_FALSE(t.empty());
}

}  // namespace
}  // namespace halltest
