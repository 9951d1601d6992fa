// The desktop window keeps the scene's shape: the size rule as a table, and a window of the dummy video
// driver resized through the host's event path, after which the scene shows whole.
#include <gtest/gtest.h>

#include <ostream>

#include "desktop/DesktopHost.h"
#include "desktop/WindowShape.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "tests/support/ScratchDir.h"

std::ostream& operator<<(std::ostream& out, const WindowSize& size) {
    return out << size.width << " x " << size.height;
}

namespace {

const WindowSize kShape{1280, 720};

struct SizeCase {
    const char* what;
    WindowSize shown, asked, bound, kept;
};

TEST(WindowShape, TheWindowKeepsTheScenesShape) {
    const WindowSize none{0, 0}, screen{1900, 1000};
    const SizeCase cases[] = {
        {"the bottom dragged up: the width follows", {1280, 720}, {1280, 500}, none, {889, 500}},
        {"the side dragged in: the height follows", {1280, 720}, {1000, 720}, none, {1000, 563}},
        {"the side dragged out", {1280, 720}, {1600, 720}, none, {1600, 900}},
        {"a corner, wider than the shape: the largest inside", {1280, 720}, {1600, 800}, none, {1422, 800}},
        {"a corner, higher than the shape: the largest inside", {1280, 720}, {1000, 600}, none, {1000, 563}},
        {"the shape already", {1280, 720}, {854, 480}, none, {854, 480}},
        {"within a pixel of it", {1280, 720}, {1281, 720}, none, {1281, 720}},
        {"unchanged", {1280, 720}, {1280, 720}, none, {1280, 720}},
        {"too narrow: the smallest", {1280, 720}, {200, 720}, none, {320, 180}},
        {"led past the screen's room: the largest in it", {1280, 720}, {1280, 1100}, screen, {1778, 1000}},
        {"dragged out past the screen", {1280, 720}, {2000, 720}, screen, {1778, 1000}},
        {"a maximised window's size", {1280, 720}, {1900, 1000}, screen, {1778, 1000}},
        {"inside the screen's room, the bound changes nothing", {1280, 720}, {1280, 500}, screen, {889, 500}},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(KeptWindowSize(c.shown, c.asked, kShape, c.bound), c.kept)
            << c.what << ": asked " << c.asked;
}

SDL_Event resized(SDL_Window* window, int width, int height) {
    SDL_Event e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_RESIZED;
    e.window.windowID = SDL_GetWindowID(window);
    e.window.data1 = width;
    e.window.data2 = height;
    return e;
}

// As a window manager does it: the window takes the player's size, then says so.
void playerResizes(DesktopHost& host, SDL_Window* window, int width, int height) {
    SDL_SetWindowSize(window, width, height);
    host.handleEvent(resized(window, width, height));
    SDL_Event event;
    while (SDL_PollEvent(&event)) host.handleEvent(event);
    host.frame(1.0f / 60);
}

WindowSize sizeOf(SDL_Window* window) {
    WindowSize size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

// One process, one host: the application object is made once per process, as on a phone.
TEST(WindowShape, AResizedWindowIsGivenTheScenesShapeAndShowsTheWholeScene) {
    const ddztest::ScratchDir dir("ddz_window_shape");
    DesktopOptions options = DesktopOptions::offlineHeadless(dir.path());
    options.headless = false;  // a window of the suite's dummy video driver
    options.renderer = "software";
    DesktopHost host;
    ASSERT_TRUE(host.start(options));
    eng::Director* director = eng::Director::getInstance();
    SDL_Window* window = director->sdlWindow();
    ASSERT_NE(window, nullptr);
    for (int f = 0; f < 10; ++f) host.frame(1.0f / 60);

    playerResizes(host, window, 1280, 500);
    EXPECT_EQ(sizeOf(window), (WindowSize{889, 500}));
    EXPECT_EQ(director->getFrameSize().width, 889);
    EXPECT_EQ(director->getFrameSize().height, 500);
    // Nothing of the design area is cut off.
    EXPECT_NEAR(director->getVisibleSize().width, 1280, 1);
    EXPECT_NEAR(director->getVisibleSize().height, 720, 1);

    playerResizes(host, window, 1000, 500);
    EXPECT_EQ(sizeOf(window), (WindowSize{1000, 563}));
    EXPECT_NEAR(director->getVisibleSize().height, 720, 1);

    // A window manager that puts its size back after the correction keeps it: no second request.
    eng::LogCapture logs;
    playerResizes(host, window, 1000, 400);
    EXPECT_EQ(sizeOf(window), (WindowSize{711, 400}));
    playerResizes(host, window, 1000, 400);
    EXPECT_EQ(sizeOf(window), (WindowSize{1000, 400}));
    EXPECT_EQ(logs.count("desktop: the window manager keeps the window at 1000 x 400"), 1);
    EXPECT_EQ(director->getFrameSize().width, 1000);
}

}  // namespace
