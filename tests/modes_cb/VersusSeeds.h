// The Versus server's own valid bodies (versus_peer.py --seeds), written once per test program into a
// temporary folder that is removed again; none while the server is not there.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace cbtest {

// One seed file: the wait id of a reply or the id of a push, the result (0 for a push) and the body.
struct Seed {
    int id = 0;
    int result = 0;
    std::vector<char> body;
};

inline std::string sourceDir() {
    if (const char* dir = std::getenv("DDZ_SOURCE_DIR")) return dir;
    return DDZ_SOURCE_DIR_DEFAULT;
}

inline std::string peerPath() {
    return sourceDir() + "/tests/peers/versus_peer.py";
}

inline bool PeerPresent() {
    return std::filesystem::exists(peerPath());
}

// Every seed by its file name without ".bin"; empty when the server is missing or wrote none.
inline const std::map<std::string, Seed>& PeerSeeds() {
    static const std::map<std::string, Seed> seeds = [] {
        std::map<std::string, Seed> out;
        if (!PeerPresent()) return out;
        std::string pattern = ::testing::TempDir() + "ddz_cb_seeds_XXXXXX";
        if (!::mkdtemp(pattern.data())) return out;
        const char* py = std::getenv("DDZ_PYTHON");
        const std::string command = std::string("'") + (py ? py : "/usr/bin/python3") + "' '" + peerPath() +
                                    "' --seeds '" + pattern + "' > /dev/null";
        if (std::system(command.c_str()) == 0) {
            for (const auto& entry : std::filesystem::directory_iterator(pattern)) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::vector<char> all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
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

}  // namespace cbtest
