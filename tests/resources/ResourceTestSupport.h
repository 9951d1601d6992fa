// Shared pieces of the resource tests: where the source and the generated tree are, and manifest lines.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace restest {

inline std::string envOr(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}
inline std::string sourceDir() {
    return envOr("DDZ_SOURCE_DIR", DDZ_SOURCE_DIR_DEFAULT);
}
inline std::string binaryDir() {
    return envOr("DDZ_BINARY_DIR", DDZ_BINARY_DIR_DEFAULT);
}
inline std::string resourceRoot() {
    return binaryDir() + "/res";
}

// The words of every manifest line of one kind ("sheet", "frame", "sound", ...), the kind included,
// in file order; with `kinds` = {"sheet", "frame"} a frame follows the sheet it belongs to.
inline std::vector<std::vector<std::string>> manifestLines(const std::vector<std::string>& kinds) {
    std::ifstream in(sourceDir() + "/assets/manifest/resources.txt");
    std::vector<std::vector<std::string>> out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (!w.empty() && std::find(kinds.begin(), kinds.end(), w[0]) != kinds.end()) out.push_back(w);
    }
    return out;
}

}  // namespace restest
