// Test helper: parses and prints card arrays in face notation.
#include "tests/rules/CardNotation.h"

#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace rules_test {

namespace {

// Offset of a face inside its suit: the id of the first suit's card.
int SuitOffset(const std::string& face) {
    // Offsets follow the card ids, not playing strength: the two comes first and the ace last. 10
    // and T are two spellings of offset 8.
    static const std::map<std::string, int> kOffsets = {{"2", 0}, {"3", 1},  {"4", 2},  {"5", 3},  {"6", 4},
                                                        {"7", 5}, {"8", 6},  {"9", 7},  {"10", 8}, {"T", 8},
                                                        {"J", 9}, {"Q", 10}, {"K", 11}, {"A", 12}};
    const auto it = kOffsets.find(face);
    if (it == kOffsets.end()) {
        // The failure is recorded but parsing goes on, with the card read as a two.
        ADD_FAILURE() << "unknown face " << face;
        return 0;
    }
    return it->second;
}

}  // namespace

std::vector<int> Cards(const std::string& faces) {
    std::vector<int> ids;
    std::map<std::string, int> seen;
    std::istringstream in(faces);
    std::string token;
    while (in >> token) {
        if (token == "-") {
            ids.push_back(-1);
        } else if (token[0] == '#') {
            ids.push_back(std::stoi(token.substr(1)));
        } else if (token == "SJ") {
            ids.push_back(52);
        } else if (token == "BJ") {
            ids.push_back(53);
        } else {
            // The number of equal tokens so far picks the suit: 9 9 gives 7 and then 13 + 7 = 20.
            // Jokers, holes and # ids do not touch the counts. A fifth repeat would be suit 4,
            // whose ids start at 52, so it fails the test.
            const int suit = seen[token]++;
            if (suit > 3) ADD_FAILURE() << "more than four of " << token;
            ids.push_back(suit * 13 + SuitOffset(token));
        }
    }
    return ids;
}

std::vector<int> Hand(const std::string& faces, int size) {
    std::vector<int> ids = Cards(faces);
    // Only pads; a longer list keeps its full length.
    if (static_cast<int>(ids.size()) < size) ids.resize(size, -1);
    return ids;
}

// The suit is dropped, so ids 7 and 20 both print as 9; compare the ids where suits matter. Ids
// outside 0 to 53, apart from -1, print as # and the number.
std::string Faces(const int* ids, int n) {
    static const char* kNames[] = {"2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K", "A"};
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (!text.empty()) text += ' ';
        const int id = ids[i];
        if (id == -1) {
            text += '-';
        } else if (id == 52) {
            text += "SJ";
        } else if (id == 53) {
            text += "BJ";
        } else if (id >= 0 && id < 52) {
            text += kNames[id % 13];
        } else {
            text += '#' + std::to_string(id);
        }
    }
    return text;
}

std::string Faces(const std::vector<int>& ids) {
    return Faces(ids.data(), static_cast<int>(ids.size()));
}

tagUNITE_TYPE Classified(const std::string& faces) {
    CSKTable table;
    std::vector<int> ids = Cards(faces);
    tagUNITE_TYPE play;
    // play is not cleared here: the engine fills it, and for cards that make no play it leaves all
    // zeros, as the Classification tests check.
    table.IsValidCards(ids.data(), static_cast<int>(ids.size()), &play);
    return play;
}

std::string CaseName(const std::string& faces) {
    // Runs of equal faces in order, with their sizes; "-" and "#<id>" stand alone (size 0).
    std::vector<std::pair<std::string, int>> runs;
    std::istringstream in(faces);
    std::string token;
    while (in >> token) {
        if (token == "-")
            runs.push_back({"Gap", 0});
        else if (token[0] == '#')
            runs.push_back({"Id" + token.substr(1), 0});
        else if (!runs.empty() && runs.back().second > 0 && runs.back().first == token)
            ++runs.back().second;
        else
            runs.push_back({token, 1});
    }
    std::string name;
    int lastSize = -1;
    for (const auto& [face, size] : runs) {
        // A new part starts where the group size changes and on both sides of a size-0 entry: 5 -
        // 6 becomes 5_Gap_6.
        if (!name.empty() && (size != lastSize || size == 0)) name += '_';
        name += face;
        for (int i = 1; i < size; ++i) name += face;
        lastSize = size;
    }
    // GoogleTest does not accept an empty test name.
    return name.empty() ? "None" : name;
}

}  // namespace rules_test
