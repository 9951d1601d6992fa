// What the shops decide without a window: the analytics event of a purchase, the goods grid's
// measures and the purchase question's text.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace shoprules {

// The event a purchase records, by the goods' PropType and Value; null records nothing.
const char* buyEvent(int propType, int value);

// The goods grid of a screen of the given visible size: three cells a row, two rows in view.
struct Grid {
    float gridWidth = 0;
    float cellWidth = 0;
    float rowHeight = 0;
    float margin = 0;
    int rows = 0;
    eng::Size viewSize;
    eng::Size contentSize;
    // The container's start: the top two rows in view.
    float startY = 0;
};
constexpr int kColumns = 3;
constexpr float kGridInset = 30;
constexpr float kTopBand = 97.5f;
constexpr float kBottomBand = 78;
Grid grid(eng::Size visible, int goods);
// The centre of the goods at 1-based place i, in the container; rowBottom of its row.
eng::Point cellCentre(const Grid& g, int i, float* rowBottom = nullptr);

// The format with name put in its one "%s"; a format of any other shape stands as it is (the strings
// table is outside data and never reaches printf).
std::string withName(const char* format, const std::string& name);

}  // namespace shoprules
