// Local wall-clock time, replaceable so tests can fix the hour shown by clocks on screen.
#pragma once

#include <ctime>
#include <functional>

namespace eng {

struct LocalTime {
    int year = 1970, month = 1, day = 1;  // month 1..12
    int hour = 0, minute = 0, second = 0;
    // HHMMSS as one number, e.g. 93005 for 09:30:05.
    int hhmmss() const { return hour * 10000 + minute * 100 + second; }
};

class WallClock {
public:
    // Seconds since the epoch; the real clock unless a source is installed.
    static std::time_t now();
    static LocalTime local();
    // An empty function restores the real clock.
    static void setSource(std::function<std::time_t()> source);
    // Fixes the local time answered (tests); unset with clearFixedLocal().
    static void setFixedLocal(const LocalTime& t);
    static void clearFixedLocal();
};

}  // namespace eng
