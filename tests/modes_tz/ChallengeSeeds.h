// The Challenge server's own valid bodies (challenge_peer.py --seeds), written once per test program into a
// temporary folder that is removed again, and small helpers to damage them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/table/BodyKit.h"
#include "tests/table/PeerSeeds.h"

namespace tztest {

using tabletest::Bytes;
using tabletest::Longer;
using tabletest::Shorter;
using tabletest::WithDouble;
using tabletest::WithWord;
using tabletest::WordAt;

using Seed = tabletest::Seed;

inline std::string sourceDir() {
    return tabletest::seedSourceDir();
}

// Every seed by its file name without ".bin" (say "reply_2000_10_login"); empty when the server could not
// write them (the tests using them then fail on the missing name).
inline const std::map<std::string, Seed>& Seeds() {
    static const std::map<std::string, Seed> seeds =
        tabletest::RunSeeds(sourceDir() + "/tests/peers/challenge_peer.py", "ddz_tz_seeds_XXXXXX");
    return seeds;
}

// The body of one seed; an empty body and a test failure when there is none of that name.
inline Bytes Body(const std::string& name) {
    auto it = Seeds().find(name);
    if (it == Seeds().end()) {
        ADD_FAILURE() << "no seed " << name;
        return {};
    }
    return it->second.body;
}

}  // namespace tztest
