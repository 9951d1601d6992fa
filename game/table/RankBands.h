// The label of a ranking's reward band, shared by the modes whose rankings list their rewards by rank.
#pragma once

#include <string>

namespace table {

// "第%d名" for the first band or a band of one rank, else "第%d-%d名" from the rank after the previous band's
// last.
std::string RankBandLabel(bool firstBand, int previousLast, int last);

}  // namespace table
