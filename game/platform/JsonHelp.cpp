// Reader of the web service's reply envelope.
#include "game/platform/JsonHelp.h"

#include <cstdlib>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

#include "game/network/CFlate.h"
#include "game/platform/CBufferMy.h"
#include "game/platform/Charset.h"
#include "game/platform/Mybase64.h"

namespace {

bool parseJson(const std::string& text, Json::Value* out) {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = false;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    return reader->parse(text.data(), text.data() + text.size(), out, &errors);
}

int intMember(const Json::Value& object, const char* key, int fallback) {
    const Json::Value& v = object[key];
    if (v.isInt()) return v.asInt();
    if (v.isUInt() || v.isDouble() || v.isBool()) return v.asInt();
    return fallback;
}

// Base64 text -> zlib stream -> GBK JSON -> UTF-8 -> value; false when any step fails.
bool unpackData(const Json::Value& packed, Json::Value* data) {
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
    if (!Inflate(out, in) || out.GetBufferLen() == 0) return false;
    if (out.GetBufferLen() > JsonHelp::kMaxDataBytes) return false;
    const std::string gbk(reinterpret_cast<const char*>(out.GetBuffer()), out.GetBufferLen());
    const std::string utf8 = Charset::convertText(1, gbk.c_str(), JsonHelp::kMaxDataBytes);
    if (utf8.empty()) return false;
    Json::Value parsed;
    if (!parseJson(utf8, &parsed)) return false;
    *data = parsed;
    return true;
}

}  // namespace

bool Inflate(CBufferMy& out, CBufferMy& in) {
    if (in.GetBufferLen() == 0) return true;
    uint8_t* produced = nullptr;
    uint32_t producedLen = 0;
    const int ok = ZubDecompressZip(in.GetBuffer(), in.GetBufferLen(), produced, producedLen);
    bool written = true;
    if (ok == 1 && produced && producedLen) written = out.Write(produced, producedLen) == producedLen;
    delete[] produced;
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
    if (text.empty()) return kUnreadable;
    Json::Value reply;
    if (!parseJson(text, &reply) || !reply.isObject()) return kUnreadable;
    const Json::Value& msg = reply["Message"];
    if (msg.isString()) {
        message = msg.asString();
    } else if (!msg.isNull() && msg.isConvertibleTo(Json::stringValue)) {
        message = msg.asString();
    }
    extra = intMember(reply, "Tick", 0);
    if (intMember(reply, "Success", 0) == -1) {
        const int number = intMember(reply, "MsgNo", 0);
        return number == kSuccess ? kOtherFailure : number;
    }
    if (intMember(reply, "Compress", 0) == 0) {
        data = reply.isMember("Data") ? reply["Data"] : Json::Value(0);
        return kSuccess;
    }
    return unpackData(reply["Data"], &data) ? kSuccess : kUnreadable;
}

std::string JsonHelp::SerializeObject(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    builder["emitUTF8"] = true;
    return Json::writeString(builder, value);
}

Json::Value JsonHelp::DeserializeObject(const std::string& text) {
    Json::Value value;
    if (!parseJson(text, &value)) return Json::Value(0);
    return value;
}
