// The damaged-files screen: the message from the text table over the lobby's background, one button that
// goes back to the start screen once, and staying put (with a log line) when no start screen can be had.
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/text/LabelTTF.h"
#include "game/platform/StringUtils.h"
#include "game/ui/DamagedFilesScene.h"
#include "game/ui/IGame.h"
#include "game/ui/InfoDialog.h"
#include "game/ui/ResourceCheck.h"
#include "tests/support/FakeSceneFactory.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/UiFixture.h"

namespace uitest {
namespace {

class DamagedFilesScreen : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        saved = IGame::get()->m_pGameDelegate;
        IGame::get()->m_pGameDelegate = &factory;
        scene = DamagedFilesScene::scene();
        ASSERT_NE(scene, nullptr);
        // Kept past its replacement, to be asked afterwards.
        scene->retain();
        screen = static_cast<DamagedFilesScene*>(scene->getChildren().front());
        director->runWithScene(scene);
        steps(2);
    }
    void TearDown() override {
        IGame::get()->m_pGameDelegate = saved;
        if (scene) scene->release();
        UiFixture::TearDown();
    }
    InfoDialog* dialog() const {
        return screen->getStack().empty() ? nullptr : dynamic_cast<InfoDialog*>(screen->getStack().back());
    }
    void pressOk() {
        eng::MenuItem* ok = dialog()->MenuItem(InfoDialog::kTagOk);
        ASSERT_NE(ok, nullptr);
        tap(ok->convertToWorldSpace(
            eng::Point(ok->getContentSize().width / 2, ok->getContentSize().height / 2)));
    }

    testkit::FakeSceneFactory factory;
    IGameDelegate* saved = nullptr;
    eng::Scene* scene = nullptr;
    DamagedFilesScene* screen = nullptr;
};

// The golden guards against change; it was looked at when it was made.
TEST_F(DamagedFilesScreen, ShowsTheMessageOverTheLobbyBackground) {
    ASSERT_EQ(screen->getStack().size(), 1u);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(dialog()->isCancellable());
    EXPECT_EQ(dialog()->MenuItem(InfoDialog::kTagCancel), nullptr);
    auto* text = dynamic_cast<eng::LabelTTF*>(dialog()->getContent());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(ResourceCheck::message(), StringUtils::getStringByKey("Resource_Damaged"));
    EXPECT_EQ(text->getString(), "游戏文件已损坏，请重新安装游戏。");
    ddztest::expectGoldenFrame("ui", "damaged_files");
}

TEST_F(DamagedFilesScreen, TheButtonGoesBackToTheStartScreenOnce) {
    // The back key stays with the dialog, which cannot be dismissed.
    back();
    EXPECT_EQ(screen->getStack().size(), 1u);
    EXPECT_EQ(director->getRunningScene(), scene);
    pressOk();
    steps(2);
    EXPECT_EQ(factory.count("start"), 1);
    EXPECT_NE(director->getRunningScene(), scene);
    EXPECT_TRUE(screen->hasLeft());
    screen->backToStart(nullptr, 0);
    EXPECT_EQ(factory.count("start"), 1);
}

TEST_F(DamagedFilesScreen, WithoutAStartScreenItStaysAndSaysSo) {
    factory.refused = {"start"};
    eng::LogCapture log;
    pressOk();
    steps(2);
    EXPECT_EQ(factory.count("start"), 1);
    EXPECT_EQ(director->getRunningScene(), scene);
    EXPECT_FALSE(screen->hasLeft());
    EXPECT_TRUE(log.contains("no start screen to go back to"));
}

}  // namespace
}  // namespace uitest
