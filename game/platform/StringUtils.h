// The table of user-visible texts by key, read once from "strings.xml".
#pragma once

#include <map>
#include <string>

class StringUtils {
public:
    // The process-wide table; the first call loads "strings.xml" through the search paths.
    static StringUtils* sharedStringUtils();
    // The text of the key, "" when absent (also when the file could not be read); never null.
    static const char* getStringByKey(const char* key);

    StringUtils() = default;

    // Adds the entries of one XML file: children "string" of the root with a "name" and a text;
    // the first occurrence of a key wins. A missing or malformed file adds nothing.
    void loadString(const char* file);
    const char* valueForKey(const char* key, const char* fallback) const;
    std::size_t size() const { return table_.size(); }

private:
    static StringUtils* s_StringUtils;
    std::map<std::string, std::string> table_;
};
