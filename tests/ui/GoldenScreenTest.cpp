// Photographs of what a player sees: a message box over a scene, and a toast. The goldens guard
// against change; they were looked at once by eye, which is all that proves them right.
#include <gtest/gtest.h>

#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CDlgBaseDialog.h"
#include "game/ui/Toast.h"
#include "tests/support/GoldenFrame.h"
#include "tests/ui/UiFixture.h"
#include "tests/ui/UiTestLayers.h"

namespace uitest {
namespace {

class GoldenScreens : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root = runRoot(Root::create());
        eng::Sprite* bg = eng::Sprite::create("bg.jpg");
        ASSERT_NE(bg, nullptr);
        bg->setPosition(640, 360);
        root->addChild(bg, -1);
    }

    Root* root = nullptr;
};

TEST_F(GoldenScreens, MessageBoxOverAScene) {
    root->showMustDialog("网络连接已断开，是否进入单机游戏？", callfuncOU_selector(Root::onOk),
                         callfuncOU_selector(Root::onCancel), false);
    steps(2);
    ddztest::expectGoldenFrame("ui", "dialog_over_scene");
}

class FramedDialog : public CDlgBaseDialog {
public:
    static FramedDialog* create() {
        FramedDialog* d = new FramedDialog();
        if (!d->init(1, true, "set_title.png")) {
            delete d;
            return nullptr;
        }
        d->autorelease();
        return d;
    }
};

TEST_F(GoldenScreens, FramedDialogWithPanelTitleAndCloseButtonOverAScene) {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("set.plist");
    root->AddTopLayer(FramedDialog::create(), 1, nullptr, true);
    advance(0.5f);
    ddztest::expectGoldenFrame("ui", "framed_dialog");
}

TEST_F(GoldenScreens, Toast) {
    Toast::show("当前网络不可用，请检查网络设置！", 2, root);
    advance(0.5f);
    ddztest::expectGoldenFrame("ui", "toast");
}

// The waiting overlay with its own caption and as a lost link shows it: each caption inside the board
// and readable on it.
TEST_F(GoldenScreens, WaitingOverlayOverAScene) {
    const struct {
        const char* caption;  // null: the overlay's own
        const char* golden;
    } cases[] = {{nullptr, "waiting"}, {"正在重新连接...", "reconnecting"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        root->hideWaitingProcess(false);
        root->showWaitingProcess(0.1f, 5.0f, c.caption);
        advance(0.5f);
        ddztest::expectGoldenFrame("ui", c.golden);
    }
}

}  // namespace
}  // namespace uitest
