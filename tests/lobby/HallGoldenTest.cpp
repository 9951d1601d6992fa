// Photographs of what a player sees in the hall: the hall itself and the settings and about dialogs opened
// from its tool bar. The goldens guard against change; they were looked at by eye, which alone proves them
// right.
#include "game/lobby/AboutInfoLayer.h"
#include "game/lobby/CToolBar.h"
#include "game/platform/AudioEngine.h"
#include "tests/lobby/HallFixture.h"
#include "tests/support/GoldenFrame.h"

namespace halltest {
namespace {

class HallGolden : public HallTest {
protected:
    MainScene* enter() {
        eng::UserDefault& settings = eng::UserDefault::getInstance();
        settings.setBoolForKey("FirstStartGame_1001", true);
        settings.setIntegerForKey("TaskUserID", 1001);
        settings.setIntegerForKey("TaskDay", today);
        Json::Value user(Json::objectValue);
        user["Sign"] = "ticket-abc+/=";
        user["UserID"] = 1001;
        user["NickName"] = "玩家一";
        user["LevelID"] = 3;
        user["Diamond"] = 100;
        user["Gold"] = 2000;
        user["Medal"] = 50;
        user["IfSigninToday"] = 1;
        user["TriggerStatus"] = 2 | 4 | 8;
        EXPECT_TRUE(Global::instance()->LogIn(user));
        Global::instance()->FirstEntry = false;
        MainScene* hall = runHall();
        advance(1);
        return hall;
    }
    void expectGolden(const std::string& name) { ddztest::expectGoldenFrame("lobby", name); }
};

TEST_F(HallGolden, TheHall) {
    ASSERT_NE(enter(), nullptr);
    expectGolden("hall");
}

TEST_F(HallGolden, SettingsDialogFromTheToolBar) {
    MainScene* hall = enter();  // the hall's music loads the saved settings first
    AudioEngine::SetData saved = AudioEngine::setData;
    AudioEngine::setData.backgroundVolume = 0.4;
    AudioEngine::setData.effectsVolume = 0.7;
    AudioEngine::setData.silenceMode = 0;
    hall->getArrowDown()->activate();
    advance(0.5f);
    hall->getToolBar()->menuSetting(hall->getToolBar());
    advance(1);
    ASSERT_NE(topLayer<SettingLayer>(hall), nullptr);
    expectGolden("hall_settings");
    AudioEngine::setData = saved;
}

// The about dialog from the tool bar's last button: every row and the wrapped disclaimer on the board.
TEST_F(HallGolden, AboutDialogFromTheToolBar) {
    MainScene* hall = enter();
    hall->getArrowDown()->activate();
    advance(0.5f);
    hall->getToolBar()->menuAbout(hall->getToolBar());
    advance(1);
    ASSERT_NE(topLayer<AboutInfoLayer>(hall), nullptr);
    expectGolden("hall_about");
}

}  // namespace
}  // namespace halltest
