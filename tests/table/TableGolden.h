// Comparison of the headless frame with a golden picture in tests/table/golden.
#pragma once

#include <string>

#include "engine/director/Director.h"
#include "tests/support/GoldenImage.h"

namespace tabletest {

// Draws the scene first: a test may have changed the tree since the last step.
inline void expectGolden(eng::Director* director, const std::string& name) {
    director->drawScene();
    ddztest::expectGoldenImage(director->frameSurface(), ddztest::goldenPath("table", name));
}

}  // namespace tabletest
