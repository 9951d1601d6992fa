// Stand-in of the analytics SDK's calls that the game makes, recorded instead of sent.
#include "sdk/analytics/MobClickCpp.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/services/FileUtils.h"

namespace umeng {

namespace {

// Turns each analytics call into one line of JSON, kept in memory and, unless the file name is
// empty, appended to a log file. The logging methods format their own fields as text and hand them
// to record(), which adds the time and the name of the call. They share the single State behind
// state(). Its started flag is only reported by isStarted(); recording does not depend on it.
struct State {
    std::vector<std::string> lines;
    std::string file;
    bool fileChosen = false;
    bool started = false;
    std::time_t (*clock)() = nullptr;
};

State& state() {
    static State s;
    return s;
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        // Where char is signed, UTF-8 bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof(escape), "\\u%04x", c);
            out += escape;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

// A std::string must not be built from a null pointer, so null becomes empty text.
std::string text(const char* s) {
    return s ? s : "";
}

// fields: already formatted ",\"key\":value" pieces.
void record(const char* call, const std::string& fields) {
    State& s = state();
    const std::time_t now = s.clock ? s.clock() : std::time(nullptr);
    std::ostringstream line;
    line << "{\"t\":" << static_cast<long long>(now) << ",\"call\":" << quoted(call) << fields << "}";
    s.lines.push_back(line.str());
    // The default path is settled at the first record, so a setLogFile() made before that takes
    // its place.
    if (!s.fileChosen) {
        s.file = eng::FileUtils::getInstance().getWritablePath() + "analytics.jsonl";
        s.fileChosen = true;
    }
    if (!s.file.empty()) {
        // Opened in append mode for each line, so lines of earlier runs stay and each new one is
        // written out when the stream closes.
        std::ofstream out(s.file, std::ios::app | std::ios::binary);
        out << line.str() << "\n";
    }
}

std::string idField(const char* eventId) {
    return ",\"id\":" + quoted(text(eventId));
}

}  // namespace

void MobClickCpp::startWithAppkey(const char* appKey, const char* channelId) {
    state().started = true;
    record("start", ",\"appkey\":" + quoted(text(appKey)) + ",\"channel\":" + quoted(text(channelId)));
}

void MobClickCpp::applicationDidEnterBackground() {
    record("background", "");
}
void MobClickCpp::applicationWillEnterForeground() {
    record("foreground", "");
}

void MobClickCpp::end() {
    state().started = false;
    record("end", "");
}

void MobClickCpp::event(const char* eventId, const char* label) {
    // A null label leaves the field out, while an empty one is written as an empty string.
    record("event", idField(eventId) + (label ? ",\"label\":" + quoted(label) : std::string()));
}

void MobClickCpp::event(const char* eventId, const std::map<std::string, std::string>& attributes,
                        int counter) {
    std::string fields = idField(eventId) + ",\"attributes\":{";
    bool first = true;
    // The map gives its keys in sorted order, so equal attributes always produce the same text.
    for (const auto& kv : attributes) {
        if (!first) fields += ",";
        first = false;
        fields += quoted(kv.first) + ":" + quoted(kv.second);
    }
    fields += "},\"counter\":" + std::to_string(counter);
    record("event", fields);
}

void MobClickCpp::beginEvent(const char* eventId) {
    record("beginEvent", idField(eventId));
}
void MobClickCpp::endEvent(const char* eventId) {
    record("endEvent", idField(eventId));
}

void MobClickCpp::pay(double cash, int source, double coin) {
    std::ostringstream fields;
    fields << ",\"cash\":" << cash << ",\"source\":" << source << ",\"coin\":" << coin;
    record("pay", fields.str());
}

std::vector<std::string> MobClickCpp::recorded() {
    return state().lines;
}
// Forgets only the lines in memory; the log file is left as it is.
void MobClickCpp::clearRecorded() {
    state().lines.clear();
}

void MobClickCpp::setLogFile(const std::string& path) {
    state().file = path;
    state().fileChosen = true;
}

// Null brings back the system time.
void MobClickCpp::setClock(std::time_t (*clock)()) {
    state().clock = clock;
}
bool MobClickCpp::isStarted() {
    return state().started;
}

}  // namespace umeng
