// What the League's three ranking dialogs draw alike in a row: a text at a column, the rank as a medal or
// a number, a coach's head; and the rule of the rank's look.
#pragma once

#include <string>

#include "engine/base/Color.h"

namespace eng {
class LabelTTF;
class Node;
}  // namespace eng

namespace GameLS {
namespace rows {

extern const eng::Color3B kOwn;    // the player's row or club
extern const eng::Color3B kOther;  // every other row
constexpr int kFont = 28;
constexpr int kMedalRanks = 3;  // ranks 1..3 have their medal picture
// The columns' places are given on a row this wide; a narrower list places them at its share.
constexpr float kDesignWidth = 1000;

// The look of a rank counted from 1: its medal for 1..3 unless the row is the player's own at the head
// of the list (listed there again with its number), else the number; below 1 "--".
struct RankLook {
    int medal = 0;  // 1..3, or 0 for text
    std::string text;
};
RankLook LookOf(int rankFromOne, bool ownAtHead);

// A label centred at (x, y) of the cell, in the row's colour.
eng::LabelTTF* AddText(eng::Node* cell, const std::string& text, float x, float y, bool own,
                       int size = kFont);
// The rank's medal or text at (x, y).
void AddRank(eng::Node* cell, const RankLook& look, float x, float y, bool own);
// A coach's head at (x, y), scaled.
void AddCoachHead(eng::Node* cell, int avatarId, int quality, int rare, float x, float y, float scale);

}  // namespace rows
}  // namespace GameLS
