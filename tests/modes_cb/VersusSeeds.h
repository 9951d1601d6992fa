// The Versus server's own valid bodies (versus_peer.py --seeds), written once per test program into a
// temporary folder that is removed again; none while the server is not there.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "tests/table/PeerSeeds.h"

namespace cbtest {

using tabletest::Seed;

inline std::string peerPath() {
    return tabletest::seedSourceDir() + "/tests/peers/versus_peer.py";
}

inline bool PeerPresent() {
    return std::filesystem::exists(peerPath());
}

// Every seed by its file name without ".bin"; empty when the server is missing or wrote none.
inline const std::map<std::string, Seed>& PeerSeeds() {
    static const std::map<std::string, Seed> seeds =
        PeerPresent() ? tabletest::RunSeeds(peerPath(), "ddz_cb_seeds_XXXXXX")
                      : std::map<std::string, Seed>();
    return seeds;
}

}  // namespace cbtest
