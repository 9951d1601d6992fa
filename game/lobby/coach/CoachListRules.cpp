// The coach list's window-free rules.
#include "game/lobby/coach/CoachListRules.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "game/session/CCoachInfo.h"
#include "game/table/CGameScene.h"

namespace coachlist {

namespace {

constexpr float kCell = 150;
constexpr int kWindowRows = 4;

// The conversion letters of a format in order ('\0' for a malformed one); "%%" is no conversion.
std::string conversions(const char* format) {
    std::string found;
    for (const char* p = format; p && *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        if (*p == '.') {
            ++p;
            while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        }
        // A length modifier or a "*" is taken as the letter itself, so "%ld" gives "l" and "%*d"
        // gives "*"; neither matches an accepted pattern.
        found.push_back(*p);
        // A format ending inside a conversion must stop here, or the loop's ++p would step past
        // the terminator.
        if (!*p) break;
    }
    return found;
}

}  // namespace

// A free place wins over raising the capacity: 3 coaches of 5 give the add cell, 5 of 5 with a
// maximum of 10 the capacity cell, 10 of 10 of 10 none.
ExtraCell extraCell(int coaches, int capacity, int maxCapacity) {
    capacity = std::max(capacity, 0);
    maxCapacity = std::max(maxCapacity, 0);
    if (coaches < capacity) return kAddCoachCell;
    if (capacity < maxCapacity) return kIncreaseCapacityCell;
    return kNoExtraCell;
}

Layout layout(int cells) {
    Layout out;
    out.cells = std::max(cells, 0);
    // No cells still make one row. Five cells make (5 - 1) / 2 + 1 = 3 rows, 450 high, with
    // containerY (4 - 3) * 150 = 150; ten make 5 rows and containerY -150. containerY +
    // contentHeight stays 600.
    out.rows = out.cells > 0 ? (out.cells - 1) / 2 + 1 : 1;
    out.contentHeight = out.rows * kCell;
    out.containerY = (kWindowRows - out.rows) * kCell;
    return out;
}

// Equal coaches give false both ways, as std::sort requires of its comparison. Both pointers must
// be non-null.
bool before(const CCoachInfo* a, const CCoachInfo* b) {
    if (a->Quality != b->Quality) return a->Quality > b->Quality;
    if (a->Rare != b->Rare) return a->Rare > b->Rare;
    return a->QualityRpRecover > b->QualityRpRecover;
}

bool enabledOnTab(int tab, const CCoachInfo* coach, const CCoachInfo* reference) {
    if (!coach) return false;
    switch (tab) {
        case 2003:
            if (coach->Quality == 5 || coach->GameFlag != 0) return false;
            return !reference || coach->Quality == reference->Quality;
        case 2004:
            return coach->Quality > 4;
        default:
            return true;
    }
}

FireAnswer fireAnswer(int gameFlag) {
    if (gameFlag == 1) return kFireLosesChallenge;
    if (gameFlag > 1) return kFireRefused;
    return kFireConfirm;
}

int frameQuality(int quality) {
    return quality >= 1 && quality <= 5 ? quality : 0;
}

std::string formatInt(const char* format, int value) {
    return table::FormatOneInt(format, value);
}

std::string formatIntText(const char* format, int value, const char* text) {
    if (!format) return "";
    const std::string kinds = conversions(format);
    // Other patterns return unformatted, so snprintf never reads an argument of the wrong type or
    // one that was not passed.
    if (kinds != "ds" && kinds != "is") return format;
    char out[512];
    std::snprintf(out, sizeof out, format, value, text ? text : "");
    return out;
}

}  // namespace coachlist
