// A way to play as the hall, the scene factory and the room base see it (one descriptor, declared in the
// mode's own folder), and the list of them that the application installs at launch.
#pragma once

#include <string>
#include <vector>

#include "game/platform/MConfig.h"
#include "game/session/SessionTypes.h"

namespace eng {
class Scene;
}
class BaseScene;
class CGameNotify;

// Every pointer may be null: a mode whose folder is not part of the build keeps its row (its server, its
// texts) with no scenes, so the hall still tells the player it cannot be entered.
struct GameMode {
    enGAME_TYPE type;
    // The server's host and port as the login reply set them; null for a mode played without a server.
    std::string MConfig::*host;
    std::string MConfig::*port;
    // The notification singleton that hears the mode's connection, and its room scene.
    CGameNotify* (*notify)();
    eng::Scene* (*room)();
    // The table of one visit, pushed by the room that asks for it (restart starts a new match, else the
    // one in progress goes on); a mode without a room opens it with no room.
    eng::Scene* (*table)(BaseScene* room, bool restart);
    // The strings key of the 2 s toast when the mode cannot be entered.
    const char* failureKey;
    // The dialog for a user who is still in this mode and asks for another.
    const char* busyText;
    // The settings key that keeps the coach chosen in the mode's room.
    const char* coachKey;

    // Whether the hall can connect to it and show its room.
    bool built() const { return notify && room; }
};

// The rows in use: the installed list, unless a test put rows of its own here.
std::vector<GameMode>& gameModes();
// The launch hands the application's list in here; the rows in use become that list.
void installGameModes(const std::vector<GameMode>& modes);
// The installed list again (tests).
void resetGameModes();
// The first row of a game type, or null.
const GameMode* findGameMode(int type);
