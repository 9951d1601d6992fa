// Persistent settings store: typed values by key in a small text file in the writable folder.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace eng {

// Every value is kept as text and converted on read; a value that does not read as the asked type
// answers the default. Each set is written to the file at once (through a temporary file and a
// rename), so a setting survives a crash even where a caller forgets flush(); flush() retries a
// write that failed. The file is "settings.txt" in FileUtils' writable folder unless a path is
// given: one header line, then "key=value" lines with every byte outside [A-Za-z0-9._-]
// written as %XX, so keys and values may hold any bytes. Lines may end with LF or CR LF, the last
// one with neither. A file that is not ours, larger than kMaxFileBytes or unreadable is moved
// aside under a ".damaged" name and the store starts empty; a file with malformed lines keeps
// its sound values, is moved aside and written again at once without the damage; each with a
// log line. When the file cannot be moved aside it is never written over. Reading never fails.
//
// Main thread only.
class UserDefault {
public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    static UserDefault& getInstance();

    // A store on an explicit file (tests); the shared instance uses the writable folder.
    explicit UserDefault(std::string filePath);
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    bool getBoolForKey(const std::string& key, bool defaultValue = false);

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setBoolForKey(const std::string& key, bool value);

    bool hasKey(const std::string& key);
    void deleteValueForKey(const std::string& key);

    // Writes the file if a change is not on disk yet; true when the file matches memory.
    bool flush();

private:
    UserDefault();
    void load();
    // Moves the file aside with a log line saying why; false (and the file kept) when it cannot.
    bool keepAside(const char* why);
    void store(const std::string& key, std::string value);
    const std::string* find(const std::string& key);

    std::string path_;
    bool loaded_ = false;
    bool dirty_ = false;
    bool keepFile_ = false;
    std::map<std::string, std::string> values_;
};

}  // namespace eng
