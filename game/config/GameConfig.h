// Deployment settings of the game (service addresses, the TCP cipher key, analytics keys), read from one
// file.
#pragma once

#include <map>
#include <string>

namespace cfg {

// The file holds "key = value" lines; '#' starts a comment line. Values are
// taken as they stand after trimming. No value here is ever logged, since
// some are secrets shared with the servers.
class GameConfig {
public:
    // The process-wide settings. On first use they are read from the file named
    // by the environment variable DDZ_CONFIG, else from "game.conf" beside the
    // executable, else from the repository's assets/game.conf.
    static GameConfig& shared();

    // Replaces the settings with those of a file; false (and nothing changed)
    // when it cannot be read.
    bool loadFile(const std::string& path);
    // Replaces the settings with those of a text; malformed lines are skipped.
    void loadText(const std::string& text);

    bool has(const std::string& key) const;
    std::string get(const std::string& key, const std::string& fallback = "") const;
    int getInt(const std::string& key, int fallback) const;
    void set(const std::string& key, const std::string& value);

    // Where the settings came from ("" when nothing was found).
    const std::string& source() const { return source_; }

private:
    std::map<std::string, std::string> values_;
    std::string source_;
};

}  // namespace cfg
