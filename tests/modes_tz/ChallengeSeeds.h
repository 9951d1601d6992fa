// The Challenge server's own valid bodies (challenge_peer.py --seeds), written once per test program into a
// temporary folder that is removed again, and small helpers to damage them.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace tztest {

using Bytes = std::vector<char>;

// One seed file: the wait id of a reply or the id of a push, the result (0 for a push) and the body.
struct Seed {
    int id = 0;
    int result = 0;
    Bytes body;
};

inline std::string sourceDir() {
    if (const char* dir = std::getenv("DDZ_SOURCE_DIR")) return dir;
    return DDZ_SOURCE_DIR_DEFAULT;
}

// Every seed by its file name without ".bin" (say "reply_2000_10_login"); empty when the server could not
// write them (the tests using them then fail on the missing name).
inline const std::map<std::string, Seed>& Seeds() {
    static const std::map<std::string, Seed> seeds = [] {
        std::map<std::string, Seed> out;
        std::string pattern = ::testing::TempDir() + "ddz_tz_seeds_XXXXXX";
        if (!::mkdtemp(pattern.data())) return out;
        const char* py = std::getenv("DDZ_PYTHON");
        const std::string command = std::string("'") + (py ? py : "/usr/bin/python3") + "' '" + sourceDir() +
                                    "/tests/peers/challenge_peer.py' --seeds '" + pattern + "' > /dev/null";
        if (std::system(command.c_str()) == 0) {
            for (const auto& entry : std::filesystem::directory_iterator(pattern)) {
                std::ifstream in(entry.path(), std::ios::binary);
                Bytes all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                if (all.size() < 8) continue;
                Seed seed;
                std::memcpy(&seed.id, all.data(), 4);
                std::memcpy(&seed.result, all.data() + 4, 4);
                seed.body.assign(all.begin() + 8, all.end());
                out[entry.path().stem().string()] = seed;
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(pattern, ignored);
        return out;
    }();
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

inline int WordAt(const Bytes& body, std::size_t offset) {
    int value = 0;
    if (offset + 4 <= body.size()) std::memcpy(&value, body.data() + offset, 4);
    return value;
}

inline Bytes WithWord(Bytes body, std::size_t offset, int value) {
    if (offset + 4 <= body.size()) std::memcpy(body.data() + offset, &value, 4);
    return body;
}

inline Bytes WithDouble(Bytes body, std::size_t offset, double value) {
    if (offset + 8 <= body.size()) std::memcpy(body.data() + offset, &value, 8);
    return body;
}

inline Bytes Shorter(Bytes body) {
    if (!body.empty()) body.pop_back();
    return body;
}

inline Bytes Longer(Bytes body, std::size_t extra = 1) {
    body.insert(body.end(), extra, 0);
    return body;
}

}  // namespace tztest
