// Golden-picture comparison: load, compare channel by channel, update or keep the mismatching frame.
#include "tests/support/GoldenImage.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ddztest {
namespace {

// Decides whether a drawn frame still matches its stored PNG. expectGoldenImage either rewrites
// the golden and returns, or loads it, has countOffPixels count the differing pixels and weighs
// that count against the tolerance. Only a failed comparison goes on to save the frame under the
// build tree and report a non-fatal failure. The environment is read on each call, so a test can
// change the variables between comparisons.
std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// The golden's own file name without ".png": what a failure message and the kept frame are called by.
std::string stem(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

bool updating() {
    const char* update = std::getenv("DDZ_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

}  // namespace

std::string sourceTree() {
    return envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT);
}
std::string buildTree() {
    return envOr("DDZ_BINARY_DIR", DDZ_BINARY_DIR_DEFAULT);
}

std::string goldenPath(const std::string& folder, const std::string& name) {
    return sourceTree() + "/tests/" + folder + "/golden/" + name + ".png";
}

int countOffPixels(SDL_Surface* actual, SDL_Surface* golden, int channelTolerance) {
    if (actual->w != golden->w || actual->h != golden->h) return -1;
    // Both in one layout, so a channel is the same shift in each.
    SDL_Surface* a = SDL_ConvertSurfaceFormat(actual, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Surface* b = SDL_ConvertSurfaceFormat(golden, SDL_PIXELFORMAT_ARGB8888, 0);
    // Stays -1 when a conversion fails, so that case cannot pass as zero differences.
    int off = -1;
    if (a && b) {
        off = 0;
        for (int y = 0; y < a->h; ++y) {
            // Pitch counts bytes and may include padding, so the row offset is added before the
            // cast to pixels.
            auto* pa = reinterpret_cast<const Uint32*>(static_cast<const char*>(a->pixels) + y * a->pitch);
            auto* pb = reinterpret_cast<const Uint32*>(static_cast<const char*>(b->pixels) + y * b->pitch);
            for (int x = 0; x < a->w; ++x)
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(static_cast<int>((pa[x] >> shift) & 255) -
                                 static_cast<int>((pb[x] >> shift) & 255)) > channelTolerance) {
                        ++off;
                        // Leaves only the channel loop: a pixel with three channels off counts
                        // once.
                        break;
                    }
        }
    }
    // SDL ignores a null surface here, so one failed conversion needs no special case.
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    return off;
}

void expectGoldenImage(SDL_Surface* frame, const std::string& golden, GoldenTolerance tolerance) {
    ASSERT_NE(frame, nullptr) << "no frame to compare with " << golden;
    if (updating()) {
        ASSERT_EQ(IMG_SavePNG(frame, golden.c_str()), 0) << golden << ": " << IMG_GetError();
        return;
    }
    SDL_Surface* expected = IMG_Load(golden.c_str());
    ASSERT_NE(expected, nullptr) << "missing golden " << golden << " (run with DDZ_UPDATE_GOLDEN=1)";
    // Kept for the failure message, which is built after the golden is freed.
    const int w = expected->w, h = expected->h;
    const int off = countOffPixels(frame, expected, tolerance.channel);
    SDL_FreeSurface(expected);
    const std::string name = stem(golden);
    // The division rounds down: 20 x 10 pixels with divisor 200 allow one off pixel, and a smaller
    // frame allows none. The test for -1 comes first because -1 would otherwise fall under the
    // limit.
    if (off >= 0 && off <= frame->w * frame->h / tolerance.outlierDivisor) return;

    const std::filesystem::path keptDir = std::filesystem::path(buildTree()) / "golden-actual";
    std::error_code ec;
    // With an error code this does not throw; a folder that cannot be made shows up as a failed
    // save below.
    std::filesystem::create_directories(keptDir, ec);
    const std::string kept = (keptDir / (name + ".actual.png")).string();
    const bool saved = IMG_SavePNG(frame, kept.c_str()) == 0;
    const std::string where = saved ? "this frame is at " + kept : "the frame could not be saved to " + kept;
    if (off < 0)
        ADD_FAILURE() << name << ": frame is " << frame->w << "x" << frame->h << ", golden " << w << "x" << h
                      << "; " << where;
    else
        ADD_FAILURE() << name << ": " << off << " pixels differ; " << where;
}

}  // namespace ddztest
