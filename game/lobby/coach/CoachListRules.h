// The coach list's rules without a window: the extra cell, the two-column layout, the order, which
// coaches a tab lets the player choose, what firing asks, and the coach texts' checked formats.
#pragma once

#include <string>

class CCoachInfo;

namespace coachlist {

enum ExtraCell { kNoExtraCell = 0, kIncreaseCapacityCell = 1, kAddCoachCell = 2 };

// Capacity and MaxCapacity below 0 count as 0.
ExtraCell extraCell(int coaches, int capacity, int maxCapacity);

struct Layout {
    int cells = 0;
    int rows = 0;
    float contentHeight = 0;
    float containerY = 0;
};
// Two columns of 150-point cells in a 600-point window, the first row at its top.
Layout layout(int cells);

// The strict order of the list: Quality, then Rare, then QualityRpRecover, all descending. Coaches
// equal in all three have no defined order.
bool before(const CCoachInfo* a, const CCoachInfo* b);

// Whether a tab lets the player choose the coach, given the coach already chosen on it (or null).
bool enabledOnTab(int tab, const CCoachInfo* coach, const CCoachInfo* reference);

enum FireAnswer { kFireConfirm = 0, kFireLosesChallenge = 1, kFireRefused = 2 };
FireAnswer fireAnswer(int gameFlag);

// The frame a Quality draws: outside 1..5 it is quality 0's.
int frameQuality(int quality);

// The text formatted with value when it holds exactly one int conversion and nothing else; else
// the text as it stands (a strings table is outside data).
std::string formatInt(const char* format, int value);
// The same for a format of one int followed by one text ("%d%s").
std::string formatIntText(const char* format, int value, const char* text);

}  // namespace coachlist
