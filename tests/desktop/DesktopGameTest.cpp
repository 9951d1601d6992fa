// The desktop game headless: its start path, the start screen without a web service, life-cycle events and
// the close button's exit path, with a photograph of the start screen.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "desktop/DesktopHost.h"
#include "engine/director/Director.h"
#include "engine/services/FileUtils.h"
#include "game/app/AppEntry.h"
#include "game/ui/CTopLayer.h"
#include "sdk/javaside/DesktopJavaSide.h"

namespace {

std::string sourceDir() {
    const char* env = std::getenv("DDZ_SOURCE_DIR");
    return env && *env ? env : DDZ_SOURCE_DIR_DEFAULT;
}

// Every channel within 8 and at most 0.5 % of the pixels beyond that; DDZ_UPDATE_GOLDEN=1 writes the golden.
// The golden guards against change; it was looked at when it was made.
void expectGolden(const std::string& name) {
    eng::Director* director = eng::Director::getInstance();
    const std::string path = sourceDir() + "/tests/desktop/golden/" + name + ".png";
    const char* update = std::getenv("DDZ_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        ASSERT_TRUE(director->saveFramePNG(path)) << path;
        return;
    }
    SDL_Surface* frame = director->frameSurface();
    ASSERT_NE(frame, nullptr);
    SDL_Surface* raw = IMG_Load(path.c_str());
    ASSERT_NE(raw, nullptr) << "missing golden " << path << " (run with DDZ_UPDATE_GOLDEN=1)";
    SDL_Surface* golden = SDL_ConvertSurfaceFormat(raw, frame->format->format, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(golden->w, frame->w);
    ASSERT_EQ(golden->h, frame->h);
    int bad = 0;
    for (int y = 0; y < frame->h; ++y) {
        auto* a = reinterpret_cast<const Uint32*>(static_cast<const char*>(frame->pixels) + y * frame->pitch);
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
        const std::string actual = ::testing::TempDir() + name + ".actual.png";
        director->saveFramePNG(actual);
        ADD_FAILURE() << name << ": " << bad << " pixels differ; this frame is at " << actual;
    }
}

SDL_Event windowEvent(Uint8 kind) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = kind;
    return e;
}

// One process, one host: the application object is made once per process, as on a phone.
TEST(DesktopGame, StartScreenWithoutWebServiceLifeCycleAndExit) {
    char dir[] = "/tmp/ddz_desktop_testXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    eng::FileUtils::getInstance().setWritablePath(dir);

    DesktopHost host;
    DesktopOptions options;
    options.headless = true;
    options.probeWebService = false;
    options.networkReachable = false;
    ASSERT_TRUE(host.start(options));
    ASSERT_NE(AppEntry_application(), nullptr);
    for (int f = 0; f < 90; ++f) host.frame(1.0f / 60);

    // The start screen says there is no network and offers offline play or quitting.
    eng::Director* director = eng::Director::getInstance();
    ASSERT_NE(director->getRunningScene(), nullptr);
    const std::string tree = director->dumpTree();
    EXPECT_NE(tree.find("all_gooffline_0.png"), std::string::npos);
    EXPECT_NE(tree.find("all_exitapp_0.png"), std::string::npos);
    expectGolden("start_no_network");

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
