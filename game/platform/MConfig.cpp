// Configuration of the game: "mconfig.json" and the server addresses named by the login reply.
#include "game/platform/MConfig.h"

#include <memory>
#include <vector>

#include <json/reader.h>
#include <json/value.h>

#include "engine/services/FileUtils.h"

namespace {

// Fills the version and the two polling values from a JSON file. The constructor starts the load,
// and loadConfigure returns early at the first problem, leaving the members not yet assigned as
// they were. The host and port fields are not set here.
int intOr(const Json::Value& object, const char* key, int fallback) {
    if (!object.isObject()) return fallback;
    const Json::Value& v = object[key];
    // 40.5 is cut to 40; a text or a number beyond int gives the fallback.
    return v.isNumeric() && v.isConvertibleTo(Json::intValue) ? v.asInt() : fallback;
}

}  // namespace

MConfig::MConfig() {
    loadConfigure();
}

void MConfig::loadConfigure(const char* file) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(file ? file : "");
    if (path.empty()) return;
    const std::vector<unsigned char> bytes = files.getFileData(path);
    if (bytes.empty()) return;
    Json::CharReaderBuilder builder;
    builder["allowComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    const char* begin = reinterpret_cast<const char*>(bytes.data());
    if (!reader->parse(begin, begin + bytes.size(), &root, &errors) || !root.isObject()) return;
    const Json::Value& version = root["Version"];
    Version = version.isString() ? version.asString() : std::string();
    if (!root.isMember("MainScenePoll")) return;
    const Json::Value& poll = root["MainScenePoll"];
    // A plain 0 is treated like a missing section and keeps the current values.
    if (poll.isNumeric() && poll.asDouble() == 0) return;
    CheckTicket = intOr(poll, "CheckTicket", 120);
    // The fallback 300 applies when the section exists without this key; without the section the
    // member's initial 60 stays.
    CheckNoReadMailCount = intOr(poll, "CheckNoReadMailCount", 300);
}
