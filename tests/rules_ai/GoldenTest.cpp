// Replays the golden decisions: every position must give exactly the recorded decision.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tests/rules_ai/GoldenFormat.h"

// Reads recorded positions from a text file, rebuilds the seat for each one, and compares its
// decision with the answer on the same line. The second test checks the line format itself, since
// a parsing slip would replay a different position.
TEST(GoldenDecisions, ReplayExactly) {
    const char* root = std::getenv("DDZ_SOURCE_DIR");
#ifdef DDZ_SOURCE_DIR_DEFAULT
    // The environment variable wins over the path built in at compile time.
    if (!root) root = DDZ_SOURCE_DIR_DEFAULT;
#endif
    ASSERT_NE(root, nullptr);
    std::ifstream file(std::string(root) + "/tests/rules_ai/golden_decisions.txt");
    ASSERT_TRUE(file.good());
    std::string line;
    int positions = 0, kinds[3] = {0, 0, 0};
    while (std::getline(file, line)) {
        golden::Position p;
        if (!golden::Parse(line, p)) continue;
        ++positions;
        kinds[p.kind == "bid" ? 0 : p.kind == "rob" ? 1 : 2] += 1;
        EXPECT_EQ(golden::Decide(p), p.answer) << line;
    }
    // Parse skips malformed lines silently, so without these minimums an empty or unreadable
    // listing would pass.
    EXPECT_GT(positions, 100);
    EXPECT_GT(kinds[0], 0);
    EXPECT_GT(kinds[2], 50);
}

TEST(GoldenDecisions, FormatRoundTrip) {
    golden::Position p;
    p.kind = "throw";
    p.me = 2;
    p.banker = 1;
    p.bid = 3;
    p.lead = 0;
    p.seed = 42;
    p.dealt = {1, 2, 3};
    p.bottom = {51, 52, 53};
    p.throws = {{1, {4, 5}}, {2, {6}}};
    p.answer = "pass";
    golden::Position q;
    ASSERT_TRUE(golden::Parse(golden::Format(p), q));
    // Position has no equality operator, so the two are compared as text.
    EXPECT_EQ(golden::Format(q), golden::Format(p));
    EXPECT_FALSE(golden::Parse("# comment", q));
    EXPECT_FALSE(golden::Parse("throw me=1", q));
}
