// The sprite sheets the game holds before any table is built: the launch's two, loaded by the
// application, and the start scene's shared ones (the seats' heads come from "role.plist").
#pragma once

namespace gamesheets {

constexpr const char* kLaunch[] = {"all.plist", "g_card.plist"};
constexpr const char* kShared[] = {"guide.plist",     "task.plist",         "number.plist",    "role.plist",
                                   "coachhead.plist", "coach_talent.plist", "worthtitle.plist"};

}  // namespace gamesheets
