// Sprite frames by name, loaded from sheet property lists.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    // Drops every frame (tests; the director's teardown).
    static void destroyInstance();

    // The sheet's frames; its texture is the one the sheet names, beside the sheet. Frames already
    // known by name are replaced. False (and a log line) when the sheet or texture is unusable.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Removes the frames that sheet added.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    // Null when unknown, and a log line the first time a name is missed: a screen that asks every
    // frame for the same missing picture logs it once. A name that is added and later removed
    // again is reported again; destroyInstance forgets every report.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    SpriteFrame* getSpriteFrameByName(const std::string& name) const { return spriteFrameByName(name); }
    bool hasFrame(const std::string& name) const { return frames_.count(name) > 0; }
    // True while the frames of a sheet that loaded are in the cache (a sheet loaded at launch,
    // checked by the screen that needs it); false for one that never loaded or was removed.
    bool isSheetLoaded(const std::string& plist) const { return bySheet_.count(plist) > 0; }

    ~SpriteFrameCache();

private:
    bool load(const std::string& plist, const std::string& textureFile);
    std::map<std::string, SpriteFrame*> frames_;
    std::map<std::string, std::vector<std::string>> bySheet_;
    // Names already reported missing; bounded, since names may be built from outside data.
    mutable std::set<std::string> reported_;
};

}  // namespace eng
