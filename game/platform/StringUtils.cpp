// The table of user-visible texts by key, read once from "strings.xml".
#include "game/platform/StringUtils.h"

#include <vector>

#include <tinyxml2.h>

#include "engine/services/FileUtils.h"

// Holds the one shared table, which sharedStringUtils creates and fills on first use and which is
// not freed here. Lookups through getStringByKey go to valueForKey with "" as the fallback.
StringUtils* StringUtils::s_StringUtils = nullptr;

StringUtils* StringUtils::sharedStringUtils() {
    if (!s_StringUtils) {
        s_StringUtils = new StringUtils();
        s_StringUtils->loadString("strings.xml");
    }
    return s_StringUtils;
}

const char* StringUtils::getStringByKey(const char* key) {
    return sharedStringUtils()->valueForKey(key, "");
}

void StringUtils::loadString(const char* file) {
    if (!file) return;
    eng::FileUtils& files = eng::FileUtils::getInstance();
    const std::string path = files.fullPathForFilename(file);
    if (path.empty()) return;
    const std::vector<unsigned char> bytes = files.getFileData(path);
    if (bytes.empty()) return;
    // Whitespace is preserved so that leading and trailing spaces stay part of a text.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(reinterpret_cast<const char*>(bytes.data()), bytes.size()) != tinyxml2::XML_SUCCESS) return;
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) return;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) != "string") continue;
        const char* name = e->Attribute("name");
        const char* text = e->GetText();
        // An entry without a name or with an empty text is left out, so its key gets the fallback.
        if (!name || !text || !*text) continue;
        table_.emplace(name, text);
    }
}

const char* StringUtils::valueForKey(const char* key, const char* fallback) const {
    if (!key) return fallback;
    const auto it = table_.find(key);
    // The pointer refers to the text inside the map. Loading another file later does not
    // invalidate it, since map entries stay in place.
    return it == table_.end() ? fallback : it->second.c_str();
}
