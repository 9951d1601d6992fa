// The director in a real window on a virtual display (Xvfb, no graphics card): the renderer chosen or forced,
// said once; the OpenGL question leaving nothing behind; the software renderer's frames shown in the window
// as drawn, also after the window changes size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/RendererChoice.h"
#include "engine/scene/Layer.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/VirtualDisplay.h"

DDZTEST_NO_LEAK_CHECK_AT_EXIT

namespace {

using eng::RendererChoice;

// A figure of /proc/self/status ("Threads", "VmRSS").
long status(const std::string& name) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return -1;
}

std::string joined(const eng::LogCapture& logs) {
    std::string all;
    for (const std::string& line : logs.lines()) all += line + "\n";
    return all;
}

std::string rendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 ? info.name : "";
}

class WindowRenderer : public engtest::EngineFixture {
protected:
    void SetUp() override {
        if (ddztest::VirtualDisplay::findServer().empty())
            GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs it)";
        std::string why;
        ASSERT_TRUE(display.start(1280, 720, &why)) << why;
        // The suite runs with SDL's dummy video driver; these cases want the display's.
        setenv("DISPLAY", display.name().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        EngineFixture::SetUp();
    }
    void TearDown() override {
        if (director) EngineFixture::TearDown();
    }
    // A frame of two colours, so that a frame shown elsewhere cannot pass by chance.
    void drawSomething() {
        eng::Scene* scene = runScene();
        scene->addChild(eng::LayerColor::create(eng::Color4B(30, 90, 160, 255)));
        eng::LayerColor* box = eng::LayerColor::create(eng::Color4B(250, 200, 20, 140), 300, 200);
        box->setPosition(eng::Point(100.5f, 80.25f));
        scene->addChild(box);
        director->step(1.0f / 60);
    }
    // The window shows the frame the renderer drew, pixel for pixel.
    void expectWindowShowsTheFrame() {
        SDL_Surface* shown = ddztest::readWindow(director->sdlWindow());
        SDL_Surface* frame = director->frameSurface();
        ASSERT_NE(shown, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(shown->w, frame->w);
        ASSERT_EQ(shown->h, frame->h);
        long differing = 0;
        for (int y = 0; y < frame->h; ++y)
            for (int x = 0; x < frame->w; ++x) {
                const auto at = [&](SDL_Surface* s) {
                    return reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(s->pixels) +
                                                           y * s->pitch)[x];
                };
                differing += (at(shown) & 0xFFFFFF) != (at(frame) & 0xFFFFFF);
            }
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(shown);
    }
    ddztest::VirtualDisplay display;
};

// Mesa's rasteriser keeps its threads (here 31) until the display connection closes and its libraries
// (here 55 MB) for good: asked in a child process, nothing of it comes here.
TEST_F(WindowRenderer, TheOpenGLQuestionLeavesNothingBehind) {
    const long threads = status("Threads"), resident = status("VmRSS");
    const std::string gl = eng::probeOpenGLRenderer();
    // Xvfb's OpenGL, where it has any, is Mesa's rasteriser.
    EXPECT_TRUE(eng::drawsOnProcessor(gl)) << gl;
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(status("Threads"), threads);
    EXPECT_LT(status("VmRSS") - resident, 4 * 1024);  // KiB
    // With SDL's video already up it is asked here, and still leaves no window or context.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    EXPECT_EQ(eng::probeOpenGLRenderer(), gl);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentWindow(), nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST_F(WindowRenderer, WithoutAGraphicsCardTheSoftwareRendererIsChosenAndSaidOnce) {
    eng::LogCapture logs;
    const long threads = status("Threads");
    ASSERT_TRUE(director->initWindow("test", 640, 360));
    EXPECT_TRUE(director->isSoftwareWindow());
    EXPECT_EQ(rendererName(director->sdlRenderer()), "software");
    EXPECT_EQ(logs.count("director: drawing with"), 1);
    EXPECT_TRUE(logs.contains("software renderer through the window surface (")) << joined(logs);
    EXPECT_TRUE(logs.contains("llvmpipe") || logs.contains("softpipe") || logs.contains("no OpenGL"))
        << joined(logs);
    drawSomething();
    expectWindowShowsTheFrame();
    // Shown without OpenGL too: SDL would show a window surface through an OpenGL texture, and the
    // rasteriser's threads with it.
    EXPECT_EQ(status("Threads"), threads);
    // Re-created after a lost context, it stays what it was, unsaid.
    director->restoreGraphics();
    director->step(1.0f / 60);
    EXPECT_TRUE(director->isSoftwareWindow());
    EXPECT_EQ(logs.count("director: drawing with"), 1);
    expectWindowShowsTheFrame();
}

TEST_F(WindowRenderer, TheSoftwareRendererForcedFollowsTheWindowsSize) {
    eng::LogCapture logs;
    ASSERT_TRUE(director->initWindow("test", 640, 360, RendererChoice::Software));
    EXPECT_TRUE(logs.contains(
        "director: drawing with SDL's software renderer through the window surface (asked for)"))
        << joined(logs);
    drawSomething();
    expectWindowShowsTheFrame();
    SDL_SetWindowSize(director->sdlWindow(), 800, 500);
    SDL_Event resized{};
    resized.type = SDL_WINDOWEVENT;
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resized.window.data1 = 800;
    resized.window.data2 = 500;
    director->handleEvent(resized);
    director->step(1.0f / 60);
    ASSERT_NE(director->frameSurface(), nullptr);
    EXPECT_EQ(director->frameSurface()->w, 800);
    EXPECT_EQ(director->frameSurface()->h, 500);
    expectWindowShowsTheFrame();
}

TEST_F(WindowRenderer, TheAcceleratedRendererForcedIsTheGraphicsCardsOrSaysWhyNot) {
    eng::LogCapture logs;
    ASSERT_TRUE(director->initWindow("test", 640, 360, RendererChoice::Accelerated));
    drawSomething();
    if (logs.contains("no accelerated renderer")) {
        // No OpenGL on this display: the software one draws instead.
        EXPECT_TRUE(director->isSoftwareWindow());
        EXPECT_TRUE(logs.contains("software renderer through the window surface (asked for)"));
        return;
    }
    EXPECT_FALSE(director->isSoftwareWindow());
    EXPECT_NE(rendererName(director->sdlRenderer()), "software");
    EXPECT_EQ(director->frameSurface(), nullptr);
    EXPECT_TRUE(logs.contains("director: drawing with SDL's accelerated renderer (asked for)"))
        << joined(logs);
}

}  // namespace
