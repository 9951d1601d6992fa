// Reader of the web service's reply envelope.
#include "game/platform/JsonHelp.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

#include "engine/base/Log.h"
#include "game/network/CFlate.h"
#include "game/platform/CBufferMy.h"
#include "game/platform/Charset.h"
#include "game/platform/Mybase64.h"

namespace {

// Turns a web reply into a result code, a message and a JSON value. GetData resets message and
// extra and runs readEnvelope under a guard against JSON exceptions. readEnvelope parses the text,
// takes message and tick, decides on success and then copies the data or has unpackData decode it.
// Numbers of the envelope pass through intMember to readJsonInt, so they share one set of range
// rules. parseJson serves the envelope, the unpacked data and DeserializeObject alike.
bool parseJson(const std::string& text, Json::Value* out) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = false;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    try {
        return reader->parse(text.data(), text.data() + text.size(), out, &errors);
    } catch (const Json::Exception&) {
        // The reader throws instead of answering false for a text nested past its depth limit.
        return false;
    }
}

bool intFromDouble(double d, int& out) {
    // Exclusive bounds one past the int range, so the cut toward zero always fits.
    if (!std::isfinite(d) || d <= -2147483649.0 || d >= 2147483648.0) return false;
    // The cast drops the fraction: 2147483647.9 becomes 2147483647 and -2147483648.5 becomes
    // -2147483648, both still within int.
    out = static_cast<int>(d);
    return true;
}

enum class Field { Missing, Read, Unreadable };

// A member that is there but holds no number within int is told apart from a missing one.
Field intMember(const Json::Value& object, const char* key, int& out) {
    // object must be a JSON object, which readEnvelope has checked. find does not add the key when
    // it is missing, unlike operator[] on a non-const value.
    const Json::Value* v = object.find(key, key + std::strlen(key));
    if (!v || v->isNull()) return Field::Missing;
    return readJsonInt(*v, out) ? Field::Read : Field::Unreadable;
}

void logUnreadable(const char* key, const char* consequence) {
    eng::log("web reply: \"%s\" holds no number within range; %s", key, consequence);
}

// Base64 text -> zlib stream -> GBK JSON -> UTF-8 -> value; false when any step fails.
bool unpackData(const Json::Value& packed, Json::Value* data) {
    // Also covers a reply that announces packed data but has none: the missing member is null, not
    // a string.
    if (!packed.isString()) return false;
    const std::string text = packed.asString();
    unsigned char* raw = nullptr;
    const int rawLen = Mybase64::base64DecodeMy(reinterpret_cast<const unsigned char*>(text.data()),
                                                static_cast<unsigned int>(text.size()), &raw);
    if (rawLen <= 0) {
        std::free(raw);
        return false;
    }
    CBufferMy in;
    CBufferMy out;
    in.Write(raw, static_cast<uint32_t>(rawLen));
    std::free(raw);
    // Inflate answers true for empty input, so an empty output is tested separately.
    if (!Inflate(out, in) || out.GetBufferLen() == 0) return false;
    if (out.GetBufferLen() > JsonHelp::kMaxDataBytes) return false;
    const std::string gbk(reinterpret_cast<const char*>(out.GetBuffer()), out.GetBufferLen());
    const std::string utf8 = Charset::convertText(1, gbk.c_str(), JsonHelp::kMaxDataBytes);
    if (utf8.empty()) return false;
    // Parsed into a local first, so that a failure leaves the caller's data untouched.
    Json::Value parsed;
    if (!parseJson(utf8, &parsed)) return false;
    *data = parsed;
    return true;
}

}  // namespace

bool readJsonInt(const Json::Value& v, int& out) {
    if (v.isBool()) {
        out = v.asBool() ? 1 : 0;
        return true;
    }
    if (v.isInt()) {
        out = v.asInt();
        return true;
    }
    // Reached by numbers that are not whole or do not fit int: 12.7 gives 12, while 3000000000 is
    // refused.
    if (v.isNumeric()) return intFromDouble(v.asDouble(), out);
    if (!v.isString()) return false;
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!v.getString(&begin, &end) || begin == end) return false;
    // The copy supplies the terminator that strtod needs.
    const std::string text(begin, end);
    char* stop = nullptr;
    const double d = std::strtod(text.c_str(), &stop);
    // The whole text must be used up: "1e3" gives 1000, "12abc" is refused. A text like "inf"
    // parses but fails the finite test in intFromDouble.
    if (stop != text.c_str() + text.size()) return false;
    return intFromDouble(d, out);
}

bool Inflate(CBufferMy& out, CBufferMy& in) {
    if (in.GetBufferLen() == 0) return true;
    uint8_t* produced = nullptr;
    uint32_t producedLen = 0;
    const int ok = ZubDecompressZip(in.GetBuffer(), in.GetBufferLen(), produced, producedLen);
    bool written = true;
    // A short write counts as failure, as does a result other than 1 from the decompressor.
    if (ok == 1 && produced && producedLen) written = out.Write(produced, producedLen) == producedLen;
    delete[] produced;
    // in is drained on failure as well, so a non-empty input buffer comes back empty either way.
    uint8_t sink[256];
    while (in.GetBufferLen()) in.Read(sink, sizeof(sink));
    return ok == 1 && written;
}

int JsonHelp::GetData(const std::string& text, Json::Value& data, std::string& message) {
    int extra = 0;
    return GetData(text, data, message, extra);
}

int JsonHelp::GetData(const std::string& text, Json::Value& data, std::string& message, int& extra) {
    message.clear();
    extra = 0;
    try {
        return readEnvelope(text, data, message, extra);
    } catch (const Json::Exception& e) {
        // The checks above leave the library nothing to throw for; this is the last guard.
        eng::log("web reply: unreadable (%s)", e.what());
        // readEnvelope may have filled these before the exception, so they are reset again.
        message.clear();
        extra = 0;
        return kUnreadable;
    }
}

int JsonHelp::readEnvelope(const std::string& text, Json::Value& data, std::string& message, int& extra) {
    if (text.empty()) return kUnreadable;
    Json::Value reply;
    if (!parseJson(text, &reply) || !reply.isObject()) {
        eng::log("web reply: not a JSON object (%zu bytes)", text.size());
        return kUnreadable;
    }
    const Json::Value& msg = reply["Message"];
    // A number such as 5 becomes the text "5"; null, arrays and objects leave message empty, since
    // asString would throw for the latter two.
    if (msg.isString()) {
        message = msg.asString();
    } else if (!msg.isNull() && msg.isConvertibleTo(Json::stringValue)) {
        message = msg.asString();
    }
    // Read before the success check, so that failure replies deliver their tick too.
    if (intMember(reply, "Tick", extra) == Field::Unreadable) {
        logUnreadable("Tick", "read as 0");
        extra = 0;
    }
    int success = 0;
    if (intMember(reply, "Success", success) == Field::Unreadable) {
        logUnreadable("Success", "the reply counts as failed");
        return kUnreadable;
    }
    // Only -1 marks a failure. A missing "Success" leaves 0 and goes on to the data like any other
    // number.
    if (success == -1) {
        int number = 0;
        if (intMember(reply, "MsgNo", number) == Field::Unreadable) {
            logUnreadable("MsgNo", "a failure without a number");
            number = 0;
        }
        // A failure numbered 100 would equal kSuccess, so it is returned as 0; 7 stays 7.
        return number == kSuccess ? kOtherFailure : number;
    }
    int compress = 0;
    if (intMember(reply, "Compress", compress) == Field::Unreadable) {
        logUnreadable("Compress", "the reply counts as failed");
        return kUnreadable;
    }
    if (compress == 0) {
        // isMember is asked first because operator[] would add the key as null. Missing data thus
        // becomes the integer 0, while an explicit null stays null.
        data = reply.isMember("Data") ? reply["Data"] : Json::Value(0);
        return kSuccess;
    }
    if (!unpackData(reply["Data"], &data)) {
        eng::log("web reply: packed data cannot be unpacked; the reply counts as failed");
        return kUnreadable;
    }
    return kSuccess;
}

std::string JsonHelp::SerializeObject(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    // An empty indentation puts the output on one line, and emitUTF8 keeps non-ASCII characters
    // instead of escaping them.
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

Json::Value JsonHelp::DeserializeObject(const std::string& text) {
    Json::Value value;
    // A text that is just "0" gives the same value, so callers cannot detect a parse failure from
    // it.
    if (!parseJson(text, &value)) return Json::Value(0);
    return value;
}
