// The scaffolding of the modes' reader tests: one read of a body into a marked record with the log captured,
// and the check of a good body and its damaged copies.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace tabletest {

// What one read did: accepted, the log lines it wrote, and whether the record is still as marked.
struct ReadRun {
    bool accepted = false;
    int lines = 0;
    bool untouched = false;
};

// Reads b into a record marked first, so that a refusal is seen to leave it as it was; kept, when given,
// takes the record as the read left it.
template <typename Out, typename Read, typename Mark, typename Marked>
ReadRun RunRead(Read read, const std::vector<char>& b, Mark mark, Marked marked, Out* kept = nullptr) {
    Out out{};
    mark(out);
    eng::LogCapture log;
    ReadRun r;
    r.accepted = read(b.empty() ? nullptr : b.data(), static_cast<int>(b.size()), out);
    r.lines = static_cast<int>(log.lines().size());
    r.untouched = marked(out);
    if (kept) *kept = out;
    return r;
}

using ReadOf = std::function<ReadRun(const std::vector<char>&)>;
// What each damaged body is, and the body.
using Damaged = std::vector<std::pair<const char*, std::vector<char>>>;

// The good body is read without a line; every damaged one is refused with one line and the record as it was.
inline void ExpectReadAndRefused(const char* reader, const std::vector<char>& good, const ReadOf& read,
                                 const Damaged& damaged) {
    const ReadRun ok = read(good);
    EXPECT_TRUE(ok.accepted) << reader;
    EXPECT_EQ(ok.lines, 0) << reader;
    for (const auto& [what, bytes] : damaged) {
        const ReadRun r = read(bytes);
        EXPECT_FALSE(r.accepted) << reader << ": " << what;
        EXPECT_TRUE(r.untouched) << reader << ": " << what;
        EXPECT_EQ(r.lines, 1) << reader << ": " << what;
    }
}

}  // namespace tabletest
