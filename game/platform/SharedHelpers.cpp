// Helpers every screen shares: numbers, the server's date-times, countdowns, property names, strings.
#include "game/platform/SharedHelpers.h"

#include <cstdio>
#include <cstring>

#include "engine/base/Value.h"
#include "game/platform/Charset.h"

namespace {

// Digits first..first+count-1 (1-based) of the decimal text of v; 0 past its end.
int field(long long v, std::size_t first, std::size_t count) {
    const std::string digits = std::to_string(v);
    // In 202403150930 the seconds would start at digit 13 of 12, so they read as 0. A field that
    // is only partly there is read from the digits it has.
    if (first > digits.size()) return 0;
    const std::string part = digits.substr(first - 1, count);
    int value = 0;
    for (const char c : part) {
        // A minus sign takes up a position in the text, and a field containing it reads as 0.
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

struct Property {
    const char* key;
    eng::Color3B colour;
    const char* name;
};

const Property kProperties[] = {
    {"hp", eng::Color3B(201, 46, 44), "体力"},
    {"rp", eng::Color3B(243, 169, 43), "运气"},
    {"combo_win", eng::Color3B(235, 183, 31), "连胜"},
    {"rank_score", eng::Color3B(198, 202, 202), "排位分"},
};

// Returns a pointer into the static table, or null for a null or unknown key.
const Property* findProperty(const char* key) {
    if (!key) return nullptr;
    for (const Property& p : kProperties) {
        if (std::strcmp(p.key, key) == 0) return &p;
    }
    return nullptr;
}

}  // namespace

std::string KorConvertIntToStr(long long v) {
    return std::to_string(v);
}

int GetYear(long long v) {
    return field(v, 1, 4);
}
int GetMonth(long long v) {
    return field(v, 5, 2);
}
int GetDay(long long v) {
    return field(v, 7, 2);
}
int GetHour(long long v) {
    return field(v, 9, 2);
}
int GetMinute(long long v) {
    return field(v, 11, 2);
}
int GetSecond(long long v) {
    return field(v, 13, 2);
}

float I64ToSec(long long v) {
    // The date digits are ignored: 20240315093007 gives 32400 + 1800 + 7 = 34207.
    return static_cast<float>(GetHour(v) * 3600 + GetMinute(v) * 60 + GetSecond(v));
}

struct tm DateTimeToTM(long long v) {
    struct tm t;
    std::memset(&t, 0, sizeof(t));
    t.tm_sec = GetSecond(v);
    t.tm_min = GetMinute(v);
    t.tm_hour = GetHour(v);
    t.tm_mday = GetDay(v);
    // struct tm counts months from 0 and years from 1900, so March 2024 is stored as 2 and 124.
    t.tm_mon = GetMonth(v) - 1;
    t.tm_year = GetYear(v) - 1900;
    return t;
}

double GetSecondDiff(long long a, long long b) {
    struct tm ta = DateTimeToTM(a);
    struct tm tb = DateTimeToTM(b);
    // DateTimeToTM leaves the flag at 0, which would mean standard time. A negative value makes
    // mktime work it out for each date. The result is positive when b is later than a.
    ta.tm_isdst = -1;
    tb.tm_isdst = -1;
    return std::difftime(std::mktime(&tb), std::mktime(&ta));
}

int StrToDay(const char*) {
    return 0;
}

float DayToSec(float days) {
    // SecToDay subtracts the same small offset before dividing, so the two functions undo each
    // other up to float rounding.
    return static_cast<float>(static_cast<double>(days) * 86400.0 + 1.0 / 172800.0);
}
float SecToDay(float secs) {
    return static_cast<float>((static_cast<double>(secs) - 1.0 / 172800.0) / 86400.0);
}

const char* ConvertTime(int secs) {
    char text[64];
    if (secs < 0) {
        std::snprintf(text, sizeof(text), "00 : 00");
    } else {
        // Hours are not wrapped into days: 3661 gives "01 : 01 : 01" and 360000 gives "100 : 00 :
        // 00".
        std::snprintf(text, sizeof(text), "%02d : %02d : %02d", secs / 3600, secs % 3600 / 60, secs % 60);
    }
    return Charset::convert(1, text, sizeof(text))->getCString();
}

eng::Color3B GetPropertyColor(const char* key) {
    const Property* p = findProperty(key);
    // A null or unknown key gets white.
    return p ? p->colour : eng::Color3B(255, 255, 255);
}

const char* GetPropertyName(const char* key) {
    const Property* p = findProperty(key);
    // The fallback is the caller's own pointer, so a null key gives null back.
    return p ? p->name : key;
}

std::string to_hex(const unsigned char* data, int n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (int i = 0; data && i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0xF];
    }
    return out;
}

void StringReplace(std::string& s, std::string from, std::string to) {
    if (from.empty()) return;
    // The search goes on behind the inserted text, so replacing "a" by "aa" ends instead of
    // finding its own output again.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) {
        s.replace(at, from.size(), to);
    }
}

std::string ConvertUserName(const char* text, int len) {
    if (!text) return std::string();
    const std::size_t total = std::strlen(text);
    // Returned whole when it fits, or when len is too small to leave room for a cut.
    if (len < 2 || total <= static_cast<std::size_t>(len)) return text;
    // With len 10, a 13-byte text keeps up to 9 bytes and a 14-byte one up to 8. The dots come on
    // top of that, so the result can be longer than len.
    std::size_t keep = static_cast<std::size_t>(total % 2 ? len - 1 : len - 2);
    // Find where the character that holds byte keep - 1 begins and ends.
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t i = 0;
    while (i < keep) {
        const std::size_t width = s[i] >= 0x81 && i + 1 < total ? 2 : 1;
        // If keep is 8 and a two-byte character starts at byte 7, the cut moves back to 7.
        if (i + width > keep) break;
        i += width;
    }
    keep = i;
    return std::string(text, keep) + "...";
}

std::string UrlUTF8(const char* text) {
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        // The unsigned type matters for "%02X": a negative char would print as eight digits and
        // not fit the buffer.
        const auto c = static_cast<unsigned char>(*p);
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof(hex), "%%%02X", c);
            out += hex;
        }
    }
    return out;
}
