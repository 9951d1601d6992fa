// The desktop game in a real window on a virtual display with no graphics card (Xvfb, which the test starts):
// the software renderer chosen for it and said once, and the start screen read back from the window the
// same as the headless golden of that screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop/DesktopHost.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "tests/support/ScratchDir.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/VirtualDisplay.h"

DDZTEST_NO_LEAK_CHECK_AT_EXIT

namespace {

// One process, one host: the application object is made once per process, as on a phone.
TEST(DesktopWindow, TheStartScreenInASoftwareWindowIsTheHeadlessOne) {
    if (ddztest::VirtualDisplay::findServer().empty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
    ddztest::VirtualDisplay display;
    std::string why;
    ASSERT_TRUE(display.start(1280, 720, &why)) << why;
    // The suite runs with SDL's dummy video driver; this case wants the display's.
    setenv("DISPLAY", display.name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    const ddztest::ScratchDir dir("ddz_desktop_window");
    eng::LogCapture logs;
    DesktopOptions options = DesktopOptions::offlineHeadless(dir.path());
    options.headless = false;
    DesktopHost host;
    // What the host logged says why a window could not be opened (the X server's or SDL's own words).
    ASSERT_TRUE(host.start(options)) << [&] {
        std::string said;
        for (const std::string& line : logs.lines()) said += line + "\n";
        return said;
    }();
    eng::Director* director = eng::Director::getInstance();
    EXPECT_TRUE(director->isSoftwareWindow());
    EXPECT_EQ(logs.count("director: drawing with SDL's software renderer through the window surface"), 1);
    // As the headless test steps to its photograph of the same screen.
    for (int f = 0; f < 90; ++f) host.frame(1.0f / 60);

    SDL_Surface* shown = ddztest::readWindow(director->sdlWindow());
    ASSERT_NE(shown, nullptr);
    ddztest::expectGoldenImage(shown, ddztest::goldenPath("desktop", "start_no_network"));
    // And the window holds exactly what was drawn.
    SDL_Surface* frame = director->frameSurface();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ddztest::countOffPixels(shown, frame, 0), 0);
    SDL_FreeSurface(shown);
    EXPECT_EQ(logs.count("director: drawing with"), 1);
}

}  // namespace
