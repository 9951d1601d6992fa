// Reading the deployment settings file.
#include "game/config/GameConfig.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace cfg {
namespace {

// Finds the settings file, parses it into a map of strings and answers lookups with a fallback.
// The first call to shared() tries the possible places in order and stops at the first file that
// opens, so files are never merged. Numbers stay text until getInt converts them.
std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    std::string::size_type b = s.find_first_not_of(ws);
    if (b == std::string::npos) return "";
    std::string::size_type e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::string executableDir() {
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the path is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return "";
    std::string path(buf, static_cast<size_t>(n));
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

GameConfig& GameConfig::shared() {
    // Created once and never deleted, so the reference stays valid until the process ends.
    static GameConfig* config = [] {
        auto* c = new GameConfig();
        if (const char* env = std::getenv("DDZ_CONFIG")) {
            if (c->loadFile(env)) return c;
        }
        if (c->loadFile(executableDir() + "/game.conf")) return c;
#ifdef DDZ_SOURCE_CONFIG
        c->loadFile(DDZ_SOURCE_CONFIG);
#endif
        return c;
    }();
    return *config;
}

bool GameConfig::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    loadText(text.str());
    // Set after loadText, which clears the source.
    source_ = path;
    return true;
}

void GameConfig::loadText(const std::string& text) {
    values_.clear();
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // Splits at the first '=', so "a = b=c" gives key "a" and value "b=c". A repeated key
        // keeps its last value.
        std::string::size_type eq = t.find('=');
        if (eq == std::string::npos) continue;
        std::string key = trim(t.substr(0, eq));
        if (key.empty()) continue;
        values_[key] = trim(t.substr(eq + 1));
    }
    source_.clear();
}

bool GameConfig::has(const std::string& key) const {
    return values_.count(key) != 0;
}

std::string GameConfig::get(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

int GameConfig::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole value must be a number that fits an int: "12" gives 12, while "12x" and an empty
    // value give the fallback.
    if (end == it->second.c_str() || *end != '\0' || v < INT_MIN || v > INT_MAX) return fallback;
    return static_cast<int>(v);
}

void GameConfig::set(const std::string& key, const std::string& value) {
    values_[key] = value;
}

}  // namespace cfg
