// Photographs of what a player sees: a message box over a scene, and a toast. The goldens guard
// against change; they were looked at once by eye, which is all that proves them right.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/ui/CDlgBaseDialog.h"
#include "game/ui/Toast.h"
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

    // Every channel within 8, at most 0.5 % of the pixels beyond; DDZ_UPDATE_GOLDEN=1 rewrites.
    void expectGolden(const std::string& name) {
        director->drawScene();
        std::string path =
            envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT) + "/tests/ui/golden/" + name + ".png";
        SDL_Surface* frame = director->frameSurface();
        ASSERT_NE(frame, nullptr);
        const char* update = std::getenv("DDZ_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(director->saveFramePNG(path));
            return;
        }
        SDL_Surface* raw = IMG_Load(path.c_str());
        ASSERT_NE(raw, nullptr) << "missing golden " << path;
        SDL_Surface* golden = SDL_ConvertSurfaceFormat(raw, frame->format->format, 0);
        SDL_FreeSurface(raw);
        ASSERT_EQ(golden->w, frame->w);
        ASSERT_EQ(golden->h, frame->h);
        int bad = 0;
        for (int y = 0; y < frame->h; ++y) {
            auto* a =
                reinterpret_cast<const Uint32*>(static_cast<const char*>(frame->pixels) + y * frame->pitch);
            auto* b =
                reinterpret_cast<const Uint32*>(static_cast<const char*>(golden->pixels) + y * golden->pitch);
            for (int x = 0; x < frame->w; ++x)
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(static_cast<int>((a[x] >> shift) & 255) -
                                 static_cast<int>((b[x] >> shift) & 255)) > 8) {
                        ++bad;
                        break;
                    }
        }
        SDL_FreeSurface(golden);
        if (bad > frame->w * frame->h / 200) {
            std::string actual = ::testing::TempDir() + name + ".actual.png";
            director->saveFramePNG(actual);
            ADD_FAILURE() << name << ": " << bad << " pixels differ; this frame is at " << actual;
        }
    }

    Root* root = nullptr;
};

TEST_F(GoldenScreens, MessageBoxOverAScene) {
    root->showMustDialog("网络连接已断开，是否进入单机游戏？", callfuncOU_selector(Root::onOk),
                         callfuncOU_selector(Root::onCancel), false);
    steps(2);
    expectGolden("dialog_over_scene");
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
    expectGolden("framed_dialog");
}

TEST_F(GoldenScreens, Toast) {
    Toast::show("当前网络不可用，请检查网络设置！", 2, root);
    advance(0.5f);
    expectGolden("toast");
}

}  // namespace
}  // namespace uitest
