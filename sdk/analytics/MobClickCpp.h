// Stand-in of the analytics SDK's calls that the game makes, recorded instead of sent.
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace umeng {

// Every call becomes one JSON object, e.g. {"t":1700000000,"call":"event","id":"event:Login"},
// appended as a line to "analytics.jsonl" in the writable folder and kept in memory for tests.
// Nothing is sent anywhere. Main thread only.
class MobClickCpp {
public:
    // The app key and channel come from the caller's configuration.
    static void startWithAppkey(const char* appKey, const char* channelId);
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    static void end();

    static void event(const char* eventId, const char* label = nullptr);
    static void event(const char* eventId, const std::map<std::string, std::string>& attributes, int counter);
    static void beginEvent(const char* eventId);
    static void endEvent(const char* eventId);
    static void pay(double cash, int source, double coin);

    // ---- for tests and the host ----
    static std::vector<std::string> recorded();
    static void clearRecorded();
    // Where lines go; "" keeps them in memory only. Default: the writable folder's analytics.jsonl.
    static void setLogFile(const std::string& path);
    static void setClock(std::time_t (*clock)());
    static bool isStarted();
};

}  // namespace umeng
