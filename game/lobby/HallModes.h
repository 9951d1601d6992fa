// The online modes the hall enters, one row each: where the mode's server is, which notification
// singleton hears its connection, which room scene follows and what the player is told.
#pragma once

#include <string>
#include <vector>

#include "game/platform/MConfig.h"
#include "game/session/SessionTypes.h"

namespace eng {
class Scene;
}
class CGameNotify;

struct HallMode {
    enGAME_TYPE type;
    // The server's host and port as the login reply set them.
    std::string MConfig::*host;
    std::string MConfig::*port;
    // The mode's notification singleton and its room scene; null while the mode is not built.
    CGameNotify* (*notify)();
    eng::Scene* (*room)();
    // The strings key of the 2 s toast when the mode cannot be entered.
    const char* failureKey;
    // The dialog for a user who is still in this mode and asks for another.
    const char* busyText;

    bool built() const { return notify && room; }
};

// The rows in use. A mode fills its notify and room when it lands; tests put rows of their own here.
std::vector<HallMode>& hallModes();
// The built-in rows again (tests).
void resetHallModes();
// The row of a game type, or null.
const HallMode* findHallMode(int type);
