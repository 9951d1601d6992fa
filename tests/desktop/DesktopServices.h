// The test web service and the lobby server in their serve modes on free ports, as scripts/services runs
// them (and, when asked, the Challenge, League and Versus servers with a fixed seed, named by the web
// service's login reply), with the settings file that names that web service for the game: the desktop
// tests of the hall and the modes and the benchmarks that log in share them.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "desktop/DesktopHost.h"
#include "tests/engine_services/ScriptPeer.h"

namespace ddztest {

// The mode servers a run starts besides the web service and the lobby server: each seed >= 0 starts that
// mode's server, dealing from that seed. The League's plays at the fixed server time kLeagueTime; the
// League's and the Versus' seats move at once. challengeFigures are the Challenge server's --figure settings
// (KEY=N: a room's or a level's figure other than its own for the run). updateOffer, when not empty, is the
// web service's --update-offer (as scripts/services takes it: "optional,held=K" and the like).
struct ModeServers {
    int challengeSeed = -1;
    int leagueSeed = -1;
    int versusSeed = -1;
    std::vector<std::string> challengeFigures;
    std::string updateOffer;

    ModeServers& challenge(int seed, std::vector<std::string> figures = {}) {
        challengeSeed = seed;
        challengeFigures = std::move(figures);
        return *this;
    }
    ModeServers& league(int seed) {
        leagueSeed = seed;
        return *this;
    }
    ModeServers& versus(int seed) {
        versusSeed = seed;
        return *this;
    }
    ModeServers& offerUpdate(std::string offer) {
        updateOffer = std::move(offer);
        return *this;
    }
};

class DesktopServices {
public:
    // The files go into folder (kept by the caller); port() is 0 when a server did not start in time.
    explicit DesktopServices(const std::string& folder, ModeServers modes = {})
        : challengeFigures_(std::move(modes.challengeFigures)) {
        const int challengeSeed = modes.challengeSeed, leagueSeed = modes.leagueSeed;
        const std::string shipped = read(ScriptPeer::sourceDir() + "/assets/game.conf");
        // The shipped settings (the cipher key, the application's texts) with the web service moved; a key
        // given again overrides the earlier one.
        const std::string peers = folder + "/peers.conf";
        write(peers, shipped + "\nweb.service = http://127.0.0.1:0\n");
        lobby_ = std::make_unique<ScriptPeer>(
            "tests/peers/lobby_peer.py",
            std::vector<std::string>{"--serve", "--config", peers, "--port", "0"});
        lobbyPort_ = lobby_->readPort();
        if (lobbyPort_ <= 0) return;
        // No mode's game server but the ones asked for: what listens on the usual addresses of this
        // machine stays out of the run.
        std::vector<std::string> web = {"--serve", "--config", peers, "--chat",
                                        "127.0.0.1:" + std::to_string(lobbyPort_)};
        std::string versusAddress;
        if (modes.versusSeed >= 0) {
            versus_ = std::make_unique<ScriptPeer>(
                "tests/peers/versus_peer.py",
                std::vector<std::string>{"--serve", "--config", peers, "--port", "0", "--seed",
                                         std::to_string(modes.versusSeed), "--delay", "0"});
            versusPort_ = versus_->readPort();
            if (versusPort_ <= 0) return;
            versusAddress = "127.0.0.1:" + std::to_string(versusPort_);
        }
        web.insert(web.end(), {"--compete", versusAddress});
        std::string leagueAddress;
        if (leagueSeed >= 0) {
            league_ = std::make_unique<ScriptPeer>(
                "tests/peers/league_peer.py",
                std::vector<std::string>{"--serve", "--config", peers, "--port", "0", "--seed",
                                         std::to_string(leagueSeed), "--time", kLeagueTime, "--delay", "0"});
            leaguePort_ = league_->readPort();
            if (leaguePort_ <= 0) return;
            leagueAddress = "127.0.0.1:" + std::to_string(leaguePort_);
        }
        web.insert(web.end(), {"--league", leagueAddress});
        std::string challengeAddress;
        if (challengeSeed >= 0) {
            peers_ = peers;
            challengeSeed_ = challengeSeed;
            if (!startChallenge()) return;
            challengeAddress = "127.0.0.1:" + std::to_string(challengePort_);
        }
        web.insert(web.end(), {"--challenge", challengeAddress});
        if (!modes.updateOffer.empty()) web.insert(web.end(), {"--update-offer", modes.updateOffer});
        web_ = std::make_unique<ScriptPeer>("tests/peers/web_service.py", web);
        webPort_ = web_->readPort();
        if (webPort_ <= 0) return;
        config_ = folder + "/game.conf";
        write(config_, shipped + "\nweb.service = http://127.0.0.1:" + std::to_string(webPort_) + "\n");
    }
    ~DesktopServices() { stop(); }
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    // The League server's time in every league info reply: the third of the day's matches plays.
    static constexpr const char* kLeagueTime = "20260101123000";

    bool running() const {
        return lobbyPort_ > 0 && webPort_ > 0 && (!challenge_ || challengePort_ > 0) &&
               (!league_ || leaguePort_ > 0) && (!versus_ || versusPort_ > 0);
    }
    int lobbyPort() const { return lobbyPort_; }
    int challengePort() const { return challengePort_; }
    int leaguePort() const { return leaguePort_; }
    int versusPort() const { return versusPort_; }
    int webPort() const { return webPort_; }
    // The settings file for DDZ_CONFIG; empty while the servers are not running.
    const std::string& config() const { return config_; }

    // Starts the game headless with a new data folder (made here) and the settings that name these servers
    // (the game reads them once, at its start). False when any step fails.
    bool startGame(DesktopHost& host, const std::string& dataDir) const {
        if (config_.empty() || setenv("DDZ_CONFIG", config_.c_str(), 1) != 0) return false;
        if (mkdir(dataDir.c_str(), 0700) != 0) return false;
        DesktopOptions options;
        options.headless = true;
        options.dataDir = dataDir;
        return host.start(options);
    }

    // The Challenge server ended as Ctrl-C ends it (its links drop), and started again on its port (the
    // web service keeps handing out that address): true when it ended cleanly / listens again.
    bool stopChallenge() {
        if (!challenge_) return false;
        const bool clean = challenge_->stop(SIGTERM) == 0;
        challenge_.reset();
        return clean;
    }
    bool startChallenge() {
        if (challenge_ || challengeSeed_ < 0) return false;
        const std::string port = std::to_string(challengePort_);
        std::vector<std::string> args = {
            "--serve", "--config", peers_, "--port", port, "--seed", std::to_string(challengeSeed_)};
        for (const std::string& figure : challengeFigures_) args.insert(args.end(), {"--figure", figure});
        challenge_ = std::make_unique<ScriptPeer>("tests/peers/challenge_peer.py", args);
        const int listening = challenge_->readPort();
        if (listening <= 0 || (challengePort_ > 0 && listening != challengePort_)) return false;
        challengePort_ = listening;
        return true;
    }

    // All asked to end as Ctrl-C ends scripts/services: true when all ended by themselves, cleanly.
    bool stop() {
        bool clean = true;
        for (auto* peer : {&web_, &challenge_, &league_, &versus_, &lobby_}) {
            if (!*peer) continue;
            clean = (*peer)->stop(SIGTERM) == 0 && clean;
            peer->reset();
        }
        return clean;
    }

private:
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::unique_ptr<ScriptPeer> lobby_, web_, challenge_, league_, versus_;
    int lobbyPort_ = 0, webPort_ = 0, challengePort_ = 0, leaguePort_ = 0, versusPort_ = 0;
    int challengeSeed_ = -1;
    std::string peers_, config_;
    std::vector<std::string> challengeFigures_;
};

}  // namespace ddztest
