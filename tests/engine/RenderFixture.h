// Headless rendering fixture: a software-rendered view and generated pictures in a scratch folder.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/services/FileUtils.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/ScratchDir.h"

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
    // A sprite of the cached texture `key` on the parent, at (x, y) and the given scale.
    eng::Sprite* add(eng::Node* parent, const char* key, float x, float y, float scale) {
        eng::Sprite* s = eng::Sprite::createWithTexture(director->getTextureCache()->textureForKey(key));
        s->setPosition(eng::Point(x, y));
        s->setScale(scale);
        parent->addChild(s);
        return s;
    }
    // The bytes of the frame drawn last, row padding included.
    std::vector<unsigned char> frame() const {
        SDL_Surface* f = director->frameSurface();
        const auto* p = static_cast<const unsigned char*>(f->pixels);
        return std::vector<unsigned char>(p, p + static_cast<std::size_t>(f->pitch) * f->h);
    }

    ddztest::ScratchDir dir;

private:
    std::string savedRoot_;
    std::vector<std::string> savedPaths_;
};

}  // namespace engtest
