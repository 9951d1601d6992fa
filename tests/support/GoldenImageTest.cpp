// The golden comparison itself: where the channel tolerance and the share of off pixels draw the line.
#include <SDL_image.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/ScratchDir.h"
#include "tests/support/GoldenImage.h"

namespace {

// A 20 x 10 grey picture (200 pixels: one off pixel is allowed, two are not).
SDL_Surface* grey(int w = 20, int h = 10) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF808080u);
    return s;
}

void setPixel(SDL_Surface* s, int x, int y, Uint32 argb) {
    static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = argb;
}

// Comparing, never rewriting, even in a run that refreshes the real goldens.
class GoldenImage : public ::testing::Test {
protected:
    void SetUp() override { unsetenv("DDZ_UPDATE_GOLDEN"); }
};

// A golden that is not there: the comparison stops at once.
void compareWithMissingGolden() {
    SDL_Surface* frame = grey();
    ddztest::expectGoldenImage(frame, "/nonexistent/none.png");
    SDL_FreeSurface(frame);
}

TEST_F(GoldenImage, CountsPixelsWithAnyChannelBeyondTheTolerance) {
    SDL_Surface* a = grey();
    SDL_Surface* b = grey();
    setPixel(b, 0, 0, 0xFF888080u);  // red +8: within
    EXPECT_EQ(ddztest::countOffPixels(a, b, 8), 0);
    setPixel(b, 1, 0, 0xFF808089u);  // blue +9: off
    setPixel(b, 2, 0, 0x00808080u);  // alpha only: a frame is opaque, not counted
    EXPECT_EQ(ddztest::countOffPixels(a, b, 8), 1);
    SDL_Surface* c = grey(21, 10);
    EXPECT_EQ(ddztest::countOffPixels(a, c, 8), -1);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    SDL_FreeSurface(c);
}

TEST_F(GoldenImage, PassesUpToTheAllowedShareAndKeepsTheFrameOfAFailure) {
    ddztest::ScratchDir dir;
    const std::string golden = dir.file("pic.png");
    SDL_Surface* frame = grey();
    ASSERT_EQ(IMG_SavePNG(frame, golden.c_str()), 0);
    setPixel(frame, 5, 5, 0xFF000000u);
    ddztest::expectGoldenImage(frame, golden);  // one in 200
    setPixel(frame, 6, 5, 0xFF000000u);
    const std::string kept = ddztest::buildTree() + "/golden-actual/pic.actual.png";
    std::filesystem::remove(kept);
    EXPECT_NONFATAL_FAILURE(ddztest::expectGoldenImage(frame, golden), "2 pixels differ");
    EXPECT_TRUE(std::filesystem::exists(kept));
    std::filesystem::remove(kept);
    SDL_FreeSurface(frame);
}

TEST_F(GoldenImage, MissingGoldenOrSizeChangeFails) {
    ddztest::ScratchDir dir;
    SDL_Surface* frame = grey();
    EXPECT_FATAL_FAILURE(compareWithMissingGolden(), "missing golden");
    SDL_Surface* other = grey(10, 10);
    ASSERT_EQ(IMG_SavePNG(other, dir.file("small.png").c_str()), 0);
    EXPECT_NONFATAL_FAILURE(ddztest::expectGoldenImage(frame, dir.file("small.png")), "golden 10x10");
    std::filesystem::remove(ddztest::buildTree() + "/golden-actual/none.actual.png");
    std::filesystem::remove(ddztest::buildTree() + "/golden-actual/small.actual.png");
    SDL_FreeSurface(frame);
    SDL_FreeSurface(other);
}

}  // namespace
