// The renderer the desktop game asks for: its option over the settings file's display.renderer over auto.
#include <gtest/gtest.h>

#include "desktop/DesktopHost.h"
#include "engine/base/Log.h"
#include "game/config/GameConfig.h"

namespace {

using eng::RendererChoice;

TEST(RendererOption, TheOptionOverTheSettingOverAuto) {
    struct Case {
        const char* option;
        const char* setting;  // null: none in the file
        RendererChoice choice;
        bool reported;
    } cases[] = {
        {"", nullptr, RendererChoice::Auto, false},
        {"", "software", RendererChoice::Software, false},
        {"", "accelerated", RendererChoice::Accelerated, false},
        {"software", "accelerated", RendererChoice::Software, false},
        {"accelerated", "software", RendererChoice::Accelerated, false},
        {"auto", "software", RendererChoice::Auto, false},
        {"", "OpenGL", RendererChoice::Auto, true},  // not a value it knows: said, and left to the machine
        {"", "", RendererChoice::Auto, true},
    };
    for (const Case& c : cases) {
        cfg::GameConfig config;
        config.loadText(c.setting ? std::string("display.renderer = ") + c.setting + "\n"
                                  : "web.service = x\n");
        eng::LogCapture logs;
        EXPECT_EQ(DesktopRendererChoice(c.option, config), c.choice)
            << c.option << " / " << (c.setting ? c.setting : "-");
        EXPECT_EQ(logs.contains("is none of auto, accelerated, software"), c.reported)
            << (c.setting ? c.setting : "-");
    }
}

}  // namespace
