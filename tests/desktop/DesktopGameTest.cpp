// The desktop game headless: its start path, the start screen without a web service, life-cycle events and
// the close button's exit path, with a photograph of the start screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "game/app/AppEntry.h"
#include "game/ui/CTopLayer.h"
#include "sdk/javaside/DesktopJavaSide.h"
#include "tests/support/GoldenFrame.h"
#include "tests/support/ScratchDir.h"

namespace {

SDL_Event windowEvent(Uint8 kind) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

// One process, one host: the application object is made once per process, as on a phone. The golden
// guards against change; it was looked at when it was made.
TEST(DesktopGame, StartScreenWithoutWebServiceLifeCycleAndExit) {
    const ddztest::ScratchDir dir("ddz_desktop_game");
    DesktopHost host;
    ASSERT_TRUE(host.start(DesktopOptions::offlineHeadless(dir.path())));
    ASSERT_NE(AppEntry_application(), nullptr);
    for (int f = 0; f < 90; ++f) host.frame(1.0f / 60);

    // The start screen says there is no network and offers offline play or quitting.
    eng::Director* director = eng::Director::getInstance();
    ASSERT_NE(director->getRunningScene(), nullptr);
    const std::string tree = director->dumpTree();
    EXPECT_NE(tree.find("all_gooffline_0.png"), std::string::npos);
    EXPECT_NE(tree.find("all_exitapp_0.png"), std::string::npos);
    ddztest::expectGoldenFrame("desktop", "start_no_network");

    // Focus loss and minimising send it to the background once; focus brings it back.
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(host.inBackground());
    EXPECT_TRUE(director->isPaused());
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(host.inBackground());
    EXPECT_FALSE(director->isPaused());

    // Escape is the back key; the dialog on top keeps it, so nothing leaves.
    SDL_Event escape = {};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    host.handleEvent(escape);
    host.frame(1.0f / 60);
    EXPECT_FALSE(host.ended());

    // Closing the window: the Java side is told to exit, and the library ends at the next frame.
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_CLOSE));
    bool askedJava = false;
    for (const std::string& r : host.javaSide()->requests()) askedJava |= r.rfind("exitTip", 0) == 0;
    EXPECT_TRUE(askedJava);
    for (int f = 0; f < 3 && !host.ended(); ++f) host.frame(1.0f / 60);
    EXPECT_TRUE(host.ended());
}

}  // namespace
