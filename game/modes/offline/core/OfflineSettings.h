// The settings the offline table reads, behind an interface that the engine's settings store implements.
#pragma once

namespace GameOffline {

// Key read: "OfflineCheat" (int, default 0; non-zero deals the pack in order).
class IOfflineSettings {
public:
    virtual ~IOfflineSettings() = default;
    virtual int getIntegerForKey(const char* key, int defaultValue) = 0;
};

}  // namespace GameOffline
