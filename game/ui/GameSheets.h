// The sprite sheets the game holds before any table is built: the launch's two, loaded by the
// application, and the start scene's shared ones (the seats' heads come from "role.plist").
#pragma once

#include "engine/resources/SpriteFrameCache.h"

namespace gamesheets {

constexpr const char* kLaunch[] = {"all.plist", "g_card.plist"};
constexpr const char* kShared[] = {"guide.plist",     "task.plist",         "number.plist",    "role.plist",
                                   "coachhead.plist", "coach_talent.plist", "worthtitle.plist"};

// Both lists loaded at once, as a table or a room built on its own (a benchmark, a test) finds them.
inline void LoadHeldBeforeATable() {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const char* sheet : kLaunch) frames->addSpriteFramesWithFile(sheet);
    for (const char* sheet : kShared) frames->addSpriteFramesWithFile(sheet);
}

}  // namespace gamesheets
