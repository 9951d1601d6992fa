// What the table fixtures fix alike: the wall clock at one evening time (the table's clock shows it, so
// pictures stay the same), and the five clubs the bars and rankings name. Header-only: it reaches the
// engine and the session (see CMakeLists.txt).
#pragma once

#include <json/value.h>

#include "engine/base/Clock.h"
#include "game/session/Club.h"

namespace testworld {

// 20:minute local time until clearFixedLocal.
inline void FixEvening(int minute = 30) {
    eng::LocalTime evening;
    evening.hour = 20;
    evening.minute = minute;
    eng::WallClock::setFixedLocal(evening);
}

// Clubs 1 to 5 by name; ForgetClubs empties the list again.
inline void ListClubs() {
    Json::Value clubs(Json::arrayValue);
    const char* const names[] = {"", "青龙俱乐部", "白虎", "朱雀", "玄武", "麒麟"};
    for (int id = 1; id <= 5; ++id) {
        Json::Value c;
        c["ClubID"] = id;
        c["Name"] = names[id];
        clubs.append(c);
    }
    Club::instance()->setClubNameList(clubs);
}

inline void ForgetClubs() {
    Club::instance()->setClubNameList(Json::Value(Json::arrayValue));
}

}  // namespace testworld
