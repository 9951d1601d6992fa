// The shops' rules.
#include "game/lobby/shop/ShopRules.h"

#include <cstring>

namespace shoprules {

// Holds the shops' decisions as plain functions without shared state. A screen calls grid with its
// visible size and goods count, then passes the result to cellCentre for each place, so both must
// use the same Grid.
const char* buyEvent(int propType, int value) {
    struct Row {
        int propType, value;
        const char* event;
    };
    static const Row kRows[] = {
        {1, 800, "event:Gold_800"},     {1, 4800, "event:Gold_4800"},     {1, 10000, "event:Gold_10000"},
        {1, 60000, "event:Gold_60000"}, {1, 128000, "event:Gold_128000"}, {4, 70, "event:Medal_70"},
        {4, 800, "event:Medal_800"},
    };
    // These two types have one event each, whatever the value. The others need an exact pair: type
    // 1 with 800 is found, type 1 with 900 gives null.
    if (propType == 2) return "event:CoachBagOne";
    if (propType == 5) return "event:CoachBagTwo";
    for (const Row& r : kRows)
        if (r.propType == propType && r.value == value) return r.event;
    return nullptr;
}

Grid grid(eng::Size visible, int goods) {
    Grid g;
    g.gridWidth = visible.width - kGridInset;
    g.cellWidth = g.gridWidth / kColumns;
    g.rowHeight = (visible.height - kTopBand - kBottomBand) / 2;
    g.margin = (visible.width - g.gridWidth) / 2;
    // Without the test, zero goods would give one row, since -1 / 3 is 0. Seven goods give 6 / 3 +
    // 1 = 3.
    g.rows = goods > 0 ? (goods - 1) / kColumns + 1 : 0;
    g.viewSize = eng::Size(g.gridWidth + g.margin, 2 * g.rowHeight);
    g.contentSize = eng::Size(g.gridWidth + g.margin, g.rows * g.rowHeight);
    g.startY = -g.rowHeight * (g.rows - 2);
    return g;
}

eng::Point cellCentre(const Grid& g, int i, float* rowBottom) {
    // Rows are counted down from the top in whole points, as the shelves are laid.
    const int row = (i - 1) / kColumns + 1;
    int y = static_cast<int>(g.rows * g.rowHeight);
    // With three rows of 272.25, y starts at 816 and row 2 ends at 270.
    for (int r = 0; r < row; ++r) y = static_cast<int>(y - g.rowHeight);
    if (rowBottom) *rowBottom = static_cast<float>(y);
    const float column = static_cast<float>((i - 1) % kColumns) * g.cellWidth;
    return eng::Point(column + g.margin + g.cellWidth / 2, y + g.rowHeight / 2);
}

std::string withName(const char* format, const std::string& name) {
    if (!format) return "";
    const char* at = nullptr;
    // Stepping by two skips the second sign of "%%". A lone '%' at the end returns first, so the
    // step never passes the terminator.
    for (const char* p = std::strchr(format, '%'); p; p = std::strchr(p + 2, '%')) {
        if (p[1] == '\0') return format;
        if (p[1] == '%') continue;
        if (p[1] != 's' || at) return format;
        at = p;
    }
    std::string out;
    // "Buy %s, 50%% off" with Gold becomes "Buy Gold, 50% off". The name is copied unread, so a
    // '%' in it stays.
    for (const char* p = format; *p; ++p) {
        if (p == at) {
            out += name;
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

}  // namespace shoprules
