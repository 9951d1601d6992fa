// A plain, slow classifier of card sets written from the play-type table alone, to check the engine against.
#pragma once

#include <vector>

namespace rules_oracle {

struct Reading {
    unsigned type = 0;  // play-type bit, 0 = no play
    unsigned key = 0;
};

// Classifies a set of distinct card ids 0..53 (no -1 holes). Where a set fits several types the
// earliest type of the engine's search order is answered; within a type, the smallest key.
Reading Classify(const std::vector<int>& ids);

}  // namespace rules_oracle
