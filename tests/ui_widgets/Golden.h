// Comparison of the headless frame with a golden picture in tests/ui_widgets/golden.
#pragma once

#include <string>

#include "engine/director/Director.h"
#include "tests/support/GoldenImage.h"

namespace widgettest {

// Draws the scene first: a test may have changed the tree since the last step.
inline void expectGolden(eng::Director* director, const std::string& name) {
    director->drawScene();
    ddztest::expectGoldenImage(director->frameSurface(), ddztest::goldenPath("ui_widgets", name));
}

}  // namespace widgettest
