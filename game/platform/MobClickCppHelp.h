// The game's analytics calls: events, timed events and payment records, over the analytics SDK.
#pragma once

#include <map>
#include <string>

class MobClickCppHelp {
public:
    // A payment of that much cash, source 100, with the coin amount equal to the cash.
    static void pay(double cash);
    static void logEvent(const char* id);
    static void logEvent(const char* id, std::map<std::string, std::string> attributes);
    static void beginEvent(const char* id);
    static void endEvent(const char* id);
};
