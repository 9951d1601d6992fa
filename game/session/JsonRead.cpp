// Lenient readers of web-service JSON.
#include "game/session/JsonRead.h"

#include <cstdio>
#include <cstring>

#include "game/platform/JsonHelp.h"

namespace jsr {

// Reads loosely typed JSON without throwing, by testing the type before each conversion. The keyed
// readers fetch through member, which answers a null value for whatever is missing, and pass it to
// toInt or toText, where null becomes the fallback or "". The result of member refers into the
// value passed in, so it must not outlive it.
const Json::Value& member(const Json::Value& v, const char* key) {
    static const Json::Value kNull;
    if (!v.isObject()) return kNull;
    const Json::Value* found = v.find(key, key + std::strlen(key));
    return found ? *found : kNull;
}

bool isZeroOrNull(const Json::Value& v) {
    if (v.isNull()) return true;
    // Only real numbers count as zero: false and the text "0" do not, so present() is true for
    // them.
    if (v.isNumeric() && !v.isBool()) return v.asDouble() == 0.0;
    return false;
}

bool present(const Json::Value& v, const char* key) {
    if (!v.isObject() || !v.isMember(key)) return false;
    return !isZeroOrNull(member(v, key));
}

int toInt(const Json::Value& v, int fallback) {
    int value = fallback;
    return readJsonInt(v, value) ? value : fallback;
}

int getInt(const Json::Value& v, const char* key, int fallback) {
    return toInt(member(v, key), fallback);
}

bool getBool(const Json::Value& v, const char* key) {
    return getInt(v, key, 0) != 0;
}

std::string toText(const Json::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isBool()) return v.asBool() ? "true" : "false";
    // Whole numbers go first, so 3.0 reads "3"; values above the signed range fall to the unsigned
    // test.
    if (v.isInt64()) return std::to_string(v.asInt64());
    if (v.isUInt64()) return std::to_string(v.asUInt64());
    if (v.isDouble()) {
        char buffer[64];
        // 17 significant digits let any double be read back exactly.
        std::snprintf(buffer, sizeof buffer, "%.17g", v.asDouble());
        return buffer;
    }
    return "";
}

std::string getText(const Json::Value& v, const char* key) {
    return toText(member(v, key));
}

// With size 5 and "ab" plus a three-byte character, n starts at 4, steps back over two
// continuation bytes to 2, and only "ab" is copied. The rest of the array is zeroed, which ends
// the text and clears old bytes.
void copyText(char* dst, std::size_t size, const std::string& text) {
    if (!dst || size == 0) return;
    std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
    if (n < text.size()) {
        // Step back over continuation bytes so no character is cut in half.
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    }
    std::memcpy(dst, text.data(), n);
    std::memset(dst + n, 0, size - n);
}

Json::ArrayIndex arraySize(const Json::Value& v) {
    return v.isArray() ? v.size() : 0;
}

}  // namespace jsr
