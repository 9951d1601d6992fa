// Test helper: card arrays written as faces ("3 3 4 4 SJ BJ"), each repeat taking the next suit.
#pragma once

#include <string>
#include <vector>

#include "game/rules/CSKTable.h"

namespace rules_test {

// Faces: 3..10 (or T), J, Q, K, A, 2, SJ (small joker), BJ (big joker). The k-th occurrence of a
// face gets suit k - 1, so "9 9" is ids 8 and 21. A token "#<id>" is taken as that id, "-" as -1.
std::vector<int> Cards(const std::string& faces);

// The same, padded with -1 to `size` entries (a hand array).
std::vector<int> Hand(const std::string& faces, int size = 20);

// Faces of an id array back in the same notation (for failure messages); -1 shows as "-".
std::string Faces(const int* ids, int n);
std::string Faces(const std::vector<int>& ids);

// The play the rules engine reads in these cards (type 0 when they make none).
tagUNITE_TYPE Classified(const std::string& faces);

// A test-case name for cards in this notation, the same in every build: equal faces run together and a
// change of group size starts a new part ("3 3 3 4 4 4 5 6" is "333444_56"); "-" is "Gap", "#<id>" "Id<id>".
std::string CaseName(const std::string& faces);

}  // namespace rules_test
