// The customer-service conversation's requests and replies.
#include "game/session/FeedBackReader.h"

#include <cstring>

#include "engine/base/Log.h"
#include "game/session/WebService.h"

namespace feedback {

namespace {

// Returns a pointer into the element, or null when the key is absent. jsoncpp's find accepts only
// an object or null, so readList tests isObject before any field is read.
const Json::Value* field(const Json::Value& element, const char* key) {
    return element.find(key, key + std::strlen(key));
}

// Cut at a lead byte, so the kept text never ends inside a character.
std::string bounded(const std::string& text, std::size_t limit, bool& cut) {
    if (text.size() <= limit) return text;
    cut = true;
    // text[at] is in range because the text is longer than the limit. With limit 4 and "abc"
    // followed by a two-byte character, index 4 is that character's second byte, so the cut moves
    // back to 3 and "abc" is kept.
    std::size_t at = limit;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return text.substr(0, at);
}

// The two flags are only ever set, not cleared, so one pair can be passed for every field of a
// reply. A missing or null field gives an empty text without counting as damage.
std::string readText(const Json::Value& element, const char* key, std::size_t limit, bool& mistyped,
                     bool& cut) {
    const Json::Value* v = field(element, key);
    if (!v || v->isNull()) return std::string();
    if (!v->isString()) {
        mistyped = true;
        return std::string();
    }
    return bounded(v->asString(), limit, cut);
}

}  // namespace

// Without the encoding, an '&' or '#' typed by the user would end the content parameter early.
std::string sendUrl(const std::string& text) {
    return web::format("%s/Other/FeedBack?sign=%s&content=%s", web::address().c_str(), web::sign().c_str(),
                       web::urlEncode(text).c_str());
}

std::string listUrl(int userId) {
    return web::format("%s/Other/GetFeedBackList?userID=%d", web::address().c_str(), userId);
}

std::vector<Record> readList(const Json::Value& data) {
    std::vector<Record> records;
    if (!data.isArray()) {
        eng::log("feedback list: its data is not a list; no messages read");
        return records;
    }
    // Collected over the whole list and logged after the loop, so a reply with many bad elements
    // still writes one line per kind.
    bool skipped = false, mistyped = false, cut = false, tooMany = false;
    for (const Json::Value& element : data) {
        if (!element.isObject()) {
            skipped = true;
            continue;
        }
        // Checked before adding: exactly 200 objects raise no flag, and the 201st ends the loop.
        // Skipped elements do not count towards the bound.
        if (records.size() == kMaxRecords) {
            tooMany = true;
            break;
        }
        Record r;
        if (const Json::Value* self = field(element, "IsSelf"); self && !self->isNull()) {
            // A flag or a text in its place is a damaged reply, not a number to guess.
            if (self->isInt() && !self->isBool())
                r.IsSelf = self->asInt();
            else
                mistyped = true;
        }
        r.Content = readText(element, "Content", kMaxContent, mistyped, cut);
        r.FeedTime = readText(element, "FeedTime", kMaxFeedTime, mistyped, cut);
        records.push_back(std::move(r));
    }
    if (skipped) eng::log("feedback list: an element that is not an object was skipped");
    if (mistyped) eng::log("feedback list: a field of the wrong type was read as its default");
    if (cut) eng::log("feedback list: a text longer than its bound was cut");
    if (tooMany) eng::log("feedback list: only the first %zu messages are kept", kMaxRecords);
    return records;
}

bool answerSend(int result, const std::string& sent, std::string& box) {
    if (result == web::kResultSuccess) return true;
    // A text typed while the request was running is kept, as putting the old one back would
    // overwrite it.
    if (box.empty()) {
        box = sent;
        eng::log("feedback: the message was not taken (result %d); it is back in the box", result);
    } else {
        eng::log("feedback: the message was not taken (result %d); the box holds a newer text", result);
    }
    return false;
}

}  // namespace feedback
