// The engine as the resource fuzz targets need it.
#include "tests/fuzz/EngineFuzzSupport.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/services/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fuzz {

// Runs the engine without a window for the fuzz targets, steps a node through frames and draws
// test pictures. startEngine has to come before show, which steps the director it sets up.
// Pictures go to the scratch folder, which is also the resource root, so resources can name them
// without a path.
void startEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    // Both are set before the view starts, since SDL picks its drivers at initialisation; the 0
    // keeps a driver already named in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Millions of inputs, nearly all damaged: their log lines would drown the fuzzer's own.
    if (!std::getenv("DDZ_FUZZ_LOG")) eng::setLogSink([](const std::string&) {});
    check(eng::Director::getInstance()->initHeadless(64, 64), "a headless view starts");
    eng::FileUtils::getInstance().setResourceRoot(scratchDir());
    eng::FileUtils::getInstance().setSearchPaths({});
    eng::FileUtils::getInstance().setWritablePath(scratchDir() + "/");
}

void endFrame() {
    eng::AutoreleasePool::current().drain();
}

void show(eng::Node* node, int frames, float dt) {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(node);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    for (int i = 0; i < frames; ++i) director->step(dt);
    // The next input starts from an empty scene.
    scene->removeAllChildren();
    director->step(0);
}

std::string writePicture(const std::string& name, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    check(s != nullptr, "a picture can be made");
    auto* px = static_cast<Uint32*>(s->pixels);
    // The pitch is in bytes, hence the division by 4. Pixel x=3, y=2 becomes 0xFF0C0800; up to 64
    // x 64 each colour stays within its byte.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[y * (s->pitch / 4) + x] = 0xFF000000u | (x * 4u << 16) | (y * 4u << 8);
    std::string path = scratchFile(name);
    check(IMG_SavePNG(s, path.c_str()) == 0, "a picture can be written");
    SDL_FreeSurface(s);
    return path;
}

}  // namespace fuzz
