// The valid bodies a test server writes with --seeds, read once into memory from a temporary folder that is
// removed again; every mode's seed header reads its own server's through these.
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

namespace tabletest {

// One seed file: the wait id of a reply or the id of a push, the result (0 for a push) and the body.
struct Seed {
    int id = 0;
    int result = 0;
    std::vector<char> body;
};

inline std::string seedSourceDir() {
    if (const char* dir = std::getenv("DDZ_SOURCE_DIR")) return dir;
    return DDZ_SOURCE_DIR_DEFAULT;
}

// Runs the server at peer (DDZ_PYTHON, else Debian's python) into a fresh folder named after pattern (a
// mkdtemp pattern under the test's temp folder) and answers every seed by its file name without ".bin";
// empty when the server wrote none.
inline std::map<std::string, Seed> RunSeeds(const std::string& peer, const char* pattern) {
    std::map<std::string, Seed> out;
    std::string folder = ::testing::TempDir() + pattern;
    if (!::mkdtemp(folder.data())) return out;
    const char* py = std::getenv("DDZ_PYTHON");
    const std::string command = std::string("'") + (py ? py : "/usr/bin/python3") + "' '" + peer +
                                "' --seeds '" + folder + "' > /dev/null";
    if (std::system(command.c_str()) == 0) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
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
    std::filesystem::remove_all(folder, ignored);
    return out;
}

}  // namespace tabletest
