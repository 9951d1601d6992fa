// Configuration of the game: "mconfig.json" and the server addresses named by the login reply.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "game/platform/Singleton.h"

class MConfig : public eng::Ref, public Singleton<MConfig> {
public:
    // Sets the defaults and reads "mconfig.json"; a missing or malformed file keeps the defaults.
    MConfig();

    void loadConfigure() { loadConfigure("mconfig.json"); }
    void loadConfigure(const char* file);

    std::string Version;
    int CheckTicket = 120;
    int CheckNoReadMailCount = 60;
    std::string CompeteHost, CompetePort;
    std::string ChallengeHost, ChallengePort;
    std::string LeagueHost, LeaguePort;
    std::string ChatHost, ChatPort;
};
