// Golden-picture comparison shared by the tests that photograph what the engine draws.
#pragma once

#include <SDL.h>

#include <string>

namespace ddztest {

// How far a picture may stray from its golden: a pixel is off when any colour channel differs by more
// than `channel`; the picture fails when more than one pixel in `outlierDivisor` is off. Font hinting
// and blending rounding move single pixels, never whole regions, so this passes those and nothing else.
struct GoldenTolerance {
    int channel = 8;
    int outlierDivisor = 200;
};

// The source and build trees: the environment's DDZ_SOURCE_DIR / DDZ_BINARY_DIR, else the configured ones.
std::string sourceTree();
std::string buildTree();

// tests/<folder>/golden/<name>.png in the source tree.
std::string goldenPath(const std::string& folder, const std::string& name);

// Off pixels between two pictures of the same size (alpha is ignored: a frame is opaque), or -1 when
// the sizes differ.
int countOffPixels(SDL_Surface* actual, SDL_Surface* golden, int channelTolerance);

// Compares `frame` with the golden PNG at `golden` as a GoogleTest expectation. DDZ_UPDATE_GOLDEN=1
// writes the golden instead. On a mismatch the frame is saved under <build>/golden-actual/ so it can be
// looked at beside the golden. Goldens guard against change; only a look by eye proves one right.
void expectGoldenImage(SDL_Surface* frame, const std::string& golden, GoldenTolerance tolerance = {});

}  // namespace ddztest
