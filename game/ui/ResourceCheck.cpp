// Loading and checking a screen's sheets and animation files.
#include "game/ui/ResourceCheck.h"

#include "engine/base/Log.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/platform/StringUtils.h"

namespace {
// The text table may be among the damaged files: the player still reads why nothing goes on.
constexpr const char* kFallbackMessage = "游戏文件已损坏，请重新安装游戏。";
}  // namespace

// Asks the engine's caches for a screen's files and keeps the names of the needed sheets that
// failed. Loading a sheet and checking for one loaded earlier both record a failure through miss,
// and that list alone decides whether the screen counts as damaged. A failed animation file is
// logged and stays off the list.
bool ResourceCheck::sheet(const std::string& plist) {
    if (eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist)) return true;
    miss(plist);
    return false;
}

bool ResourceCheck::loaded(const std::string& plist) {
    if (eng::SpriteFrameCache::getInstance()->isSheetLoaded(plist)) return true;
    miss(plist);
    return false;
}

bool ResourceCheck::animations(const std::string& plist) {
    if (eng::AnimationCache::getInstance()->addAnimationsWithFile(plist)) return true;
    eng::log("%s: animations %s did not load whole; its effects go on without them", m_sScreen.c_str(),
             plist.c_str());
    return false;
}

void ResourceCheck::miss(const std::string& plist) {
    // A sheet asked for twice is listed and logged once, at its first failure.
    for (const std::string& known : m_vMissing)
        if (known == plist) return;
    m_vMissing.push_back(plist);
    eng::log("%s: sheet %s did not load", m_sScreen.c_str(), plist.c_str());
}

void ResourceCheck::logDamage() const {
    if (m_vMissing.empty()) return;
    std::string names;
    // The separator goes in only once a name is there, giving "a.plist, b.plist".
    for (const std::string& name : m_vMissing) names += (names.empty() ? "" : ", ") + name;
    eng::log("%s: the game's files are damaged (%s); the player is told to reinstall", m_sScreen.c_str(),
             names.c_str());
}

const char* ResourceCheck::message() {
    const char* text = StringUtils::getStringByKey(kMessageKey);
    // An empty text selects the built-in message.
    return *text ? text : kFallbackMessage;
}
