// Wall-clock time and the shared random generator.
#include "engine/base/Clock.h"

#include <mutex>

#include "engine/base/Random.h"

namespace eng {

namespace {
// Answers the time from the system clock or from installed replacements, and holds the shared
// random generator. The replacement state is guarded by g_mutex; in local() a fixed time wins over
// a source, while now() looks only at the source.
std::mutex g_mutex;
std::function<std::time_t()> g_source;
bool g_fixed = false;
LocalTime g_fixedLocal;
}  // namespace

std::time_t WallClock::now() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The source runs with the lock held, so it must not call WallClock itself.
    return g_source ? g_source() : std::time(nullptr);
}

LocalTime WallClock::local() {
    {
        // The inner block frees the lock before now() takes it again; std::mutex is not recursive.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_fixed) return g_fixedLocal;
    }
    std::time_t t = now();
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    return lt;
}

void WallClock::setSource(std::function<std::time_t()> source) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_source = std::move(source);
}

void WallClock::setFixedLocal(const LocalTime& t) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_fixed = true;
    g_fixedLocal = t;
}

void WallClock::clearFixedLocal() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_fixed = false;
}

Random48& Random48::shared() {
    static Random48 instance(0);
    return instance;
}

}  // namespace eng
