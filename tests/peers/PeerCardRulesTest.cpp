// The test servers' card rules (tests/peers/card_rules.py) held against the client's rules engine on seeded
// card sets: a server must classify a play as the table does and beat what the table beats, or it refuses
// plays the table offers and pushes plays the table reads otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "game/rules/CSKTable.h"

namespace {

struct Case {
    char kind = 0;                      // 'C' a classification, 'B' a beating
    std::vector<int> first;             // the cards (C) or the standing play (B)
    std::vector<int> second;            // the play (B)
    int type = 0, mask = 0, value = 0;  // C: the server's classification
    int beats = 0;                      // B: the server's answer
    std::string line;
};

std::vector<int> Ids(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string id;
    while (std::getline(in, id, ',')) out.push_back(std::atoi(id.c_str()));
    return out;
}

// The cases card_cases.py writes for the seed, through the Python the tests use.
std::vector<Case> ServerCases(int seed, int deals) {
    const char* py = std::getenv("DDZ_PYTHON");
    const char* src = std::getenv("DDZ_SOURCE_DIR");
#ifdef DDZ_SOURCE_DIR_DEFAULT
    if (!src) src = DDZ_SOURCE_DIR_DEFAULT;
#endif
    const std::string command = std::string(py ? py : "/usr/bin/python3") + " " + (src ? src : ".") +
                                "/tests/peers/card_cases.py " + std::to_string(seed) + " " +
                                std::to_string(deals);
    std::vector<Case> out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[1024];
    while (std::fgets(buffer, sizeof(buffer), pipe)) {
        Case c;
        c.line = buffer;
        std::istringstream in(c.line);
        std::string first, second;
        in >> c.kind >> first;
        c.first = Ids(first);
        if (c.kind == 'C') {
            in >> c.type >> c.mask >> c.value;
        } else {
            in >> second >> c.beats;
            c.second = Ids(second);
        }
        if (in) out.push_back(c);
    }
    pclose(pipe);
    return out;
}

tagUNITE_TYPE Classify(std::vector<int> ids) {
    CSKTable table;
    tagUNITE_TYPE play;
    std::memset(&play, 0, sizeof(play));
    table.IsValidCards(ids.data(), static_cast<int>(ids.size()), &play);
    return play;
}

class PeerCardRules : public ::testing::TestWithParam<int> {};

TEST_P(PeerCardRules, ClassifiesAndBeatsAsTheTable) {
    const std::vector<Case> cases = ServerCases(GetParam(), 150);
    ASSERT_GT(cases.size(), 1000u) << "card_cases.py wrote too little";
    int classified = 0, compared = 0, failures = 0;
    CSKTable table;
    for (const Case& c : cases) {
        if (failures >= 10) break;
        if (c.kind == 'C') {
            const tagUNITE_TYPE play = Classify(c.first);
            ++classified;
            const bool same =
                play.type == c.type && (c.type == 0 || (play.mask == c.mask && play.value == c.value));
            if (!same) ++failures;
            EXPECT_TRUE(same) << c.line << "the table: " << play.type << " " << play.mask << " "
                              << play.value;
        } else {
            const tagUNITE_TYPE standing = Classify(c.first);
            const tagUNITE_TYPE play = Classify(c.second);
            ++compared;
            const int beats = table.CompareCards(standing, play);
            if (beats != c.beats) ++failures;
            EXPECT_EQ(beats, c.beats) << c.line;
        }
    }
    EXPECT_GT(classified, 500);
    EXPECT_GT(compared, 500);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PeerCardRules, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Seed" + std::to_string(info.param);
                         });

}  // namespace
