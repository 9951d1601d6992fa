// The running scene's frame against its golden picture: the one comparison every test that photographs
// a screen uses.
#pragma once

#include <string>

#include "engine/director/Director.h"
#include "tests/support/GoldenImage.h"

namespace ddztest {

// Draws the running scene (a test may have changed the tree since the last step) and compares the frame
// with tests/<folder>/golden/<name>.png (tolerance, DDZ_UPDATE_GOLDEN and the kept frame: GoldenImage.h).
// Header-only on purpose: test_support links no engine, and a test that links the shared game library
// must not get a second one.
inline void expectGoldenFrame(const std::string& folder, const std::string& name,
                              GoldenTolerance tolerance = {}) {
    eng::Director* director = eng::Director::getInstance();
    director->drawScene();
    expectGoldenImage(director->frameSurface(), goldenPath(folder, name), tolerance);
}

}  // namespace ddztest
