// Reader of the web service's reply envelope: success or failure, message, and the (packed) data.
#pragma once

#include <string>

#include <json/value.h>

#include "game/platform/Singleton.h"

class CBufferMy;

class JsonHelp : public Singleton<JsonHelp> {
public:
    static constexpr int kSuccess = 100;
    // An empty reply, a reply that is not JSON, or packed data that cannot be unpacked.
    static constexpr int kUnreadable = -1;
    // A failure reply whose number would read as success.
    static constexpr int kOtherFailure = 0;
    // Inflated data beyond this many bytes is refused rather than cut.
    static constexpr long kMaxDataBytes = 100000;

    // 100 with data filled; -1 for an unreadable reply; else the failure number of "MsgNo" (data
    // then unchanged). message always receives "Message" ("" when missing). A "Success" or
    // "Compress" that holds no number within int makes the reply unreadable; such a "MsgNo" or
    // "Tick" counts as missing. Each is logged; no exception of the JSON library leaves here.
    int GetData(const std::string& text, Json::Value& data, std::string& message);
    // The same; extra receives the reply's "Tick" (0 when missing), the mail list's change counter.
    int GetData(const std::string& text, Json::Value& data, std::string& message, int& extra);

    std::string SerializeObject(const Json::Value& value);
    // The parsed value, or the integer 0 when the text does not parse.
    Json::Value DeserializeObject(const std::string& text);

private:
    int readEnvelope(const std::string& text, Json::Value& data, std::string& message, int& extra);
};

// zlib inflation of every byte of in, appended to out; false when the stream is damaged.
bool Inflate(CBufferMy& out, CBufferMy& in);

// The one reader of numbers from the web service's JSON. True with out set for a value within int:
// an integer, a finite number (its fraction cut toward zero), a boolean (1 or 0) or a text that is
// wholly such a number. False with out unchanged for null, any other type and a number outside
// int: the value counts as absent. Never throws.
bool readJsonInt(const Json::Value& v, int& out);
