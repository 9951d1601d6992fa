// What a screen loaded of the sheets and animation files it needs, so that a screen whose files are
// damaged tells the player instead of waiting for pictures that will never come.
#pragma once

#include <string>
#include <utility>
#include <vector>

class ResourceCheck {
public:
    // The screen's name, for the log.
    explicit ResourceCheck(std::string screen) : m_sScreen(std::move(screen)) {}

    // Loads a sheet the screen cannot do without; false, remembered and logged by name when it does
    // not load.
    bool sheet(const std::string& plist);
    // A sheet loaded before (the application's shared sheets at launch) that the screen needs.
    bool loaded(const std::string& plist);
    // Animation files are effects the screen can do without: one that does not load is logged, the
    // effects go on with the pictures they have, and the screen does not count as damaged.
    bool animations(const std::string& plist);

    bool damaged() const { return !m_vMissing.empty(); }
    // The needed files that did not load, in the order they were asked for.
    const std::vector<std::string>& missing() const { return m_vMissing; }
    // One log line naming every missing file; nothing when none is missing.
    void logDamage() const;

    // The player's message: the game's files are damaged and the game should be reinstalled.
    static const char* message();
    static constexpr const char* kMessageKey = "Resource_Damaged";

private:
    void miss(const std::string& plist);

    std::string m_sScreen;
    std::vector<std::string> m_vMissing;
};
