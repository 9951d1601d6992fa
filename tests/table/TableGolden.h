// Comparison of the headless frame with a golden picture in tests/table/golden.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

#include "engine/director/Director.h"
#include "tests/ui/UiFixture.h"

namespace tabletest {

// Every channel within 8, at most 0.5 % of the pixels beyond; DDZ_UPDATE_GOLDEN=1 rewrites.
inline void expectGolden(eng::Director* director, const std::string& name) {
    director->drawScene();
    const std::string path =
        uitest::envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT) + "/tests/table/golden/" + name + ".png";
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
    ASSERT_TRUE(golden && golden->w == frame->w && golden->h == frame->h);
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

}  // namespace tabletest
