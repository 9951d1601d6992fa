// The settings file: loading that survives damage, escaping that keeps any bytes.
#include "engine/services/UserDefault.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/services/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {

namespace {

// Keeps settings as strings in a sorted map and mirrors them to a small escaped text file. The
// file is read on first use: getters, setters, flush and delete all go through load(), which does
// its work once. Typed getters parse the stored text and fall back to the default, while setters
// format to text and end in store(), which writes the whole file on a change. dirty_ marks changes
// that are not on disk yet, and keepFile_ blocks writing for good once a damaged file could not be
// moved aside.
const char kHeader[] = "# ddz settings 1";

// Shared by both directions: escape() encodes every other byte, and unescape() treats such a byte
// standing raw as damage. Since '=', '%' and line ends are not plain, they can serve as the file's
// own marks.
bool isPlain(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
}

std::string escape(const std::string& raw) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15. Byte 0xE9 becomes %E9,
    // and the text "a b=1" becomes a%20b%3D1.
    for (unsigned char c : raw) {
        if (isPlain(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

// Lower-case digits are read as well, though escape() writes only upper-case ones. -1 means not a
// hex digit.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes text[begin, end) and gives false on the first malformed byte; out may then hold a
// partial result.
bool unescape(const std::string& text, std::size_t begin, std::size_t end, std::string& out) {
    out.clear();
    for (std::size_t i = begin; i < end; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '%') {
            // The look-ahead stops at end, not at the end of the text, so a cut "%4" is refused
            // instead of borrowing from the next field. For %3D the result is 3 * 16 + 13 = 61,
            // which is '='.
            int high = i + 1 < end ? hexValue(text[i + 1]) : -1;
            int low = i + 2 < end ? hexValue(text[i + 2]) : -1;
            if (high < 0 || low < 0) return false;
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else if (isPlain(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

UserDefault& UserDefault::getInstance() {
    static UserDefault instance;
    return instance;
}

UserDefault::UserDefault() = default;

// Only notes the path; the file is not touched before the first access.
UserDefault::UserDefault(std::string filePath) : path_(std::move(filePath)) {}

void UserDefault::load() {
    if (loaded_) return;
    // Set before any work: the flush() further down calls load() again, which must return at once.
    // It also means a failed load is not repeated.
    loaded_ = true;
    if (path_.empty()) path_ = FileUtils::getInstance().getWritablePath() + "settings.txt";
    std::string text;
    switch (FileUtils::getInstance().readFileUpTo(path_, kMaxFileBytes, text)) {
        case FileUtils::ReadResult::Missing:
            return;
        case FileUtils::ReadResult::TooLarge:
            keepAside("is larger than 1 MiB");
            return;
        case FileUtils::ReadResult::Failed:
            keepAside("cannot be read");
            return;
        case FileUtils::ReadResult::Ok:
            break;
    }
    // An empty file counts as a store without settings, not as damage, so nothing is moved aside.
    if (text.empty()) return;
    // One pass over the lines; a line may end with CR LF, the last one with no line end at all.
    int skipped = 0;
    bool header = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = text.find('\n', pos);
        if (next == std::string::npos) next = text.size();
        std::size_t end = next;
        // The test against pos keeps an empty line from looking at the byte before its start.
        if (end > pos && text[end - 1] == '\r') --end;
        if (header) {
            // The first line must equal the header exactly; otherwise no line is read and the
            // whole file is put aside.
            if (text.compare(pos, end - pos, kHeader) != 0) {
                keepAside("is not a settings file");
                return;
            }
            // Empty lines after the header are passed over without being counted as damage.
            header = false;
        } else if (end > pos) {
            // Looked for within the line only: a search to the file's end made the load quadratic.
            const void* found = std::memchr(text.data() + pos, '=', end - pos);
            const std::size_t equals =
                found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data()) : end;
            std::string key, value;
            // A line without '=' has equals == end and is counted as damaged. A second '=' is
            // damage too, as it is not plain: "a=b=c" fails in the value.
            if (equals >= end || !unescape(text, pos, equals, key) ||
                !unescape(text, equals + 1, end, value)) {
                ++skipped;
            } else {
                // When a key appears twice, the later line wins.
                values_[key] = value;
            }
        }
        pos = next + 1;
    }
    if (skipped == 0) return;
    eng::log("UserDefault: skipped %d damaged line(s) in %s", skipped, path_.c_str());
    // What was read is written back at once, with the damaged file kept beside it.
    if (keepAside("has damaged lines")) {
        // The values came from the file, so nothing has marked them as changed; without this
        // flush() would return before writing.
        dirty_ = true;
        flush();
    }
}

bool UserDefault::keepAside(const char* why) {
    const std::string aside = FileUtils::getInstance().keepDamaged(path_);
    if (aside.empty()) {
        eng::log("UserDefault: %s %s and cannot be kept aside; it is not written over", path_.c_str(), why);
        // Not cleared again in this object: from here on changes live in memory only and flush()
        // answers false for them.
        keepFile_ = true;
        return false;
    }
    eng::log("UserDefault: %s %s; kept as %s, starting with %s", path_.c_str(), why, aside.c_str(),
             values_.empty() ? "no settings" : "the settings read from it");
    return true;
}

bool UserDefault::flush() {
    // Loads first, so that a write cannot replace a file whose settings have not been read.
    load();
    if (!dirty_) return true;
    if (keepFile_) return false;
    std::string text = kHeader;
    text.push_back('\n');
    for (const auto& entry : values_) {
        text += escape(entry.first);
        text.push_back('=');
        text += escape(entry.second);
        text.push_back('\n');
    }
    if (!FileUtils::getInstance().writeFile(path_, text)) {
        eng::log("UserDefault: cannot save settings to %s", path_.c_str());
        return false;
    }
    // Cleared only after a successful write. After a failure the next flush() or changed value
    // writes the whole map again.
    dirty_ = false;
    return true;
}

void UserDefault::store(const std::string& key, std::string value) {
    load();
    auto found = values_.find(key);
    // An unchanged value costs no write. It also does not retry an earlier failed one; that takes
    // flush() or a real change.
    if (found != values_.end() && found->second == value) return;
    values_[key] = std::move(value);
    dirty_ = true;
    flush();
}

// The pointer goes into the map, so it must be used before the key is set again or deleted.
const std::string* UserDefault::find(const std::string& key) {
    load();
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    const std::string* value = find(key);
    return value ? *value : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    const std::string* value = find(key);
    if (!value || value->empty()) return defaultValue;
    char* end = nullptr;
    // strtol reports overflow through errno but does not reset it on success, so an old error must
    // be cleared first.
    errno = 0;
    long parsed = std::strtol(value->c_str(), &end, 10);
    // The whole text must be a number: "12abc" gives the default. The INT limits matter where long
    // is wider than int.
    if (*end != '\0' || errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return defaultValue;
    return static_cast<int>(parsed);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const std::string* value = find(key);
    if (!value || value->empty()) return defaultValue;
    char* end = nullptr;
    double parsed = std::strtod(value->c_str(), &end);
    // Refuses overflow to infinity as well as texts such as "inf" and "nan", so callers get a
    // finite number or their own default.
    if (*end != '\0' || !std::isfinite(parsed)) return defaultValue;
    return parsed;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    return static_cast<float>(getDoubleForKey(key, defaultValue));
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const std::string* value = find(key);
    if (!value) return defaultValue;
    // Only these two exact words count; "1" or "TRUE" gives the default.
    if (*value == "true") return true;
    if (*value == "false") return false;
    return defaultValue;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    store(key, value);
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    store(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    char text[32];
    // Nine significant digits are enough to get the same float back: 0.1f is stored as
    // 0.100000001. A NaN or infinity is stored as a word that the getter answers with the default.
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    store(key, text);
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    char text[40];
    // A double needs 17 digits for the same round trip.
    std::snprintf(text, sizeof text, "%.17g", value);
    store(key, text);
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    store(key, value ? "true" : "false");
}

bool UserDefault::hasKey(const std::string& key) {
    return find(key) != nullptr;
}

void UserDefault::deleteValueForKey(const std::string& key) {
    // Without this a delete as first call would search an empty map and leave the key in the file.
    load();
    if (values_.erase(key) == 0) return;
    dirty_ = true;
    flush();
}

}  // namespace eng
