// Tests of the analytics stand-in: every call as one JSON line, in memory and in the file.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/analytics/MobClickCpp.h"
#include "tests/support/ScratchDir.h"

namespace {

// Checks the JSON line that each analytics call produces, both in the recorded list and in the log
// file. The client is driven through static calls, so its log file, clock and recorded lines are
// shared by the tests: each test sets what it needs first, and the first one restores the defaults
// at its end. This constant clock makes the time stamp predictable, so whole lines can be
// compared.
std::time_t fixedClock() {
    return 1700000000;
}

TEST(Analytics, CallsBecomeJsonLines) {
    const ddztest::ScratchDir dir("ddz_analytics");
    const std::string file = dir.file("events.jsonl");
    umeng::MobClickCpp::setLogFile(file);
    umeng::MobClickCpp::setClock(fixedClock);
    umeng::MobClickCpp::clearRecorded();

    umeng::MobClickCpp::startWithAppkey("key", "chan");
    EXPECT_TRUE(umeng::MobClickCpp::isStarted());
    umeng::MobClickCpp::applicationDidEnterBackground();
    umeng::MobClickCpp::applicationWillEnterForeground();
    umeng::MobClickCpp::event("event:Login");
    umeng::MobClickCpp::event("event:Pay", "label \"q\"");
    // The attributes are given as b, a and expected as a, b: the output is ordered by key, and the
    // non-ASCII value stays unescaped.
    umeng::MobClickCpp::event("event:Mall", {{"b", "2"}, {"a", "中"}}, 0);
    umeng::MobClickCpp::beginEvent("event:Login");
    umeng::MobClickCpp::endEvent("event:Login");
    umeng::MobClickCpp::pay(6, 100, 6);
    umeng::MobClickCpp::end();
    EXPECT_FALSE(umeng::MobClickCpp::isStarted());

    const std::vector<std::string> expected = {
        R"({"t":1700000000,"call":"start","appkey":"key","channel":"chan"})",
        R"({"t":1700000000,"call":"background"})",
        R"({"t":1700000000,"call":"foreground"})",
        R"({"t":1700000000,"call":"event","id":"event:Login"})",
        R"({"t":1700000000,"call":"event","id":"event:Pay","label":"label \"q\""})",
        R"({"t":1700000000,"call":"event","id":"event:Mall","attributes":{"a":"中","b":"2"},"counter":0})",
        R"({"t":1700000000,"call":"beginEvent","id":"event:Login"})",
        R"({"t":1700000000,"call":"endEvent","id":"event:Login"})",
        R"({"t":1700000000,"call":"pay","cash":6,"source":100,"coin":6})",
        R"({"t":1700000000,"call":"end"})",
    };
    EXPECT_EQ(umeng::MobClickCpp::recorded(), expected);
    // The file is read while it is still the log file, so the lines must already have been written
    // out.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    EXPECT_EQ(lines, expected);
    // Later tests must not write into this test's folder or see the fixed time.
    umeng::MobClickCpp::setLogFile("");
    umeng::MobClickCpp::setClock(nullptr);
}

TEST(Analytics, MemoryOnlyAndControlCharacters) {
    umeng::MobClickCpp::setLogFile("");
    umeng::MobClickCpp::clearRecorded();
    umeng::MobClickCpp::event("a\nb", nullptr);
    const auto lines = umeng::MobClickCpp::recorded();
    ASSERT_EQ(lines.size(), 1u);
    // A newline inside an id must be escaped, or one call would span two lines of the log. The
    // real clock runs here, so only the id part is matched.
    EXPECT_NE(lines[0].find(R"("id":"a\u000ab")"), std::string::npos);
}

}  // namespace
