// Headless rendering fixture: a software-rendered view, generated pictures and golden comparison.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/services/FileUtils.h"
#include "tests/engine/EngineFixture.h"
#include "tests/engine_services/ScratchDir.h"

namespace engtest {

// Frames are 480 x 270 pixels: the 1280 x 720 design at 0.375, small enough to keep tests fast.
class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(director->initHeadless(480, 270));
        director->setDesignResolutionSize(1280, 720, eng::ResolutionPolicy::NoBorder);
        savedRoot_ = eng::FileUtils::getInstance().getResourceRoot();
        savedPaths_ = eng::FileUtils::getInstance().getSearchPaths();
        eng::FileUtils::getInstance().setResourceRoot(dir.path());
        eng::FileUtils::getInstance().setSearchPaths({});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        eng::FileUtils::getInstance().setResourceRoot(savedRoot_);
        eng::FileUtils::getInstance().setSearchPaths(savedPaths_);
    }

    // A w x h picture: a colour gradient, a dark frame and a transparent disc-shaped corner cut,
    // so that flips, rotations and alpha all show.
    void writePicture(const std::string& name, int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint32 a = 255, r = 255 * x / w, g = 255 * y / h, b = 160;
                if (x < 3 || y < 3 || x >= w - 3 || y >= h - 3) r = g = b = 30;
                int dx = x - w + 1, dy = y;  // top-right corner
                if (dx * dx + dy * dy < (w / 4) * (w / 4)) a = 0;
                px[y * (s->pitch / 4) + x] = (a << 24) | (r << 16) | (g << 8) | b;
            }
        IMG_SavePNG(s, dir.file(name).c_str());
        SDL_FreeSurface(s);
    }
    // An opaque disc on transparency.
    void writeDisc(const std::string& name, int d) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, d, d, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* px = static_cast<Uint32*>(s->pixels);
        for (int y = 0; y < d; ++y)
            for (int x = 0; x < d; ++x) {
                int dx = 2 * x - d + 1, dy = 2 * y - d + 1;
                px[y * (s->pitch / 4) + x] = dx * dx + dy * dy < d * d ? 0xFFFFFFFFu : 0x00000000u;
            }
        IMG_SavePNG(s, dir.file(name).c_str());
        SDL_FreeSurface(s);
    }
    void writeText(const std::string& name, const std::string& text) {
        std::ofstream(dir.file(name), std::ios::binary) << text;
    }

    // Compares the last frame with tests/engine/golden/<name>.png: every channel within 8 and at
    // most 0.5 % of the pixels beyond that. DDZ_UPDATE_GOLDEN=1 writes the golden instead.
    // Goldens guard against change; they do not prove a picture right.
    void expectGolden(const std::string& name) {
        std::string path = sourceDir() + "/tests/engine/golden/" + name + ".png";
        SDL_Surface* frame = director->frameSurface();
        ASSERT_NE(frame, nullptr);
        const char* update = std::getenv("DDZ_UPDATE_GOLDEN");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(director->saveFramePNG(path)) << path;
            return;
        }
        SDL_Surface* raw = IMG_Load(path.c_str());
        ASSERT_NE(raw, nullptr) << "missing golden " << path << " (run with DDZ_UPDATE_GOLDEN=1)";
        SDL_Surface* golden = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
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

    ScratchDir dir;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace engtest
