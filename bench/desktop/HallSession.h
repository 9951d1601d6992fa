// The desktop game headless at its window's size, logged in by a saved ticket against the test web service
// and the lobby server (serve modes, free ports) and brought to the hall for the benchmarks, with the
// user's data and the servers' settings in a scratch folder.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"
#include "engine/services/UserDefault.h"
#include "engine/widgets/MenuItem.h"
#include "game/lobby/MainScene.h"
#include "game/session/Global.h"
#include "tests/desktop/DesktopServices.h"
#include "tests/support/ScratchDir.h"

namespace deskbench {

struct HallSession {
    std::unique_ptr<ddztest::ScratchDir> dir;
    std::unique_ptr<ddztest::DesktopServices> services;
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<DesktopDriver> driver;
    bool tried = false;
};

inline HallSession& hallSession() {
    static HallSession s;
    return s;
}

// Started once per process (one application per process, as on a phone), frames of frameSeconds of game
// time; null when the game could not reach the hall with its user logged in. challengeSeed >= 0 starts the
// Challenge server too, dealing from that seed.
inline DesktopDriver* hall(float frameSeconds, int challengeSeed = -1) {
    HallSession& s = hallSession();
    if (s.tried) return s.driver.get();
    s.tried = true;
    s.dir = std::make_unique<ddztest::ScratchDir>("ddz_bench_hall");
    s.services = std::make_unique<ddztest::DesktopServices>(s.dir->path(),
                                                            ddztest::ModeServers().challenge(challengeSeed));
    if (!s.services->running()) {
        std::fprintf(stderr, "bench: the test servers did not start\n");
        return nullptr;
    }
    setenv("DDZ_CONFIG", s.services->config().c_str(), 1);
    const std::string data = s.dir->file("data");
    mkdir(data.c_str(), 0700);
    DesktopOptions options;
    options.headless = true;
    options.dataDir = data;
    s.host = std::make_unique<DesktopHost>();
    if (!s.host->start(options)) return nullptr;
    // The test web service's session ticket, as a player who logged in before has it.
    eng::UserDefault::getInstance().setStringForKey("Ticket", "ticket-abc+/=");
    eng::UserDefault::getInstance().flush();
    srand48(20261227);
    auto d = std::make_unique<DesktopDriver>(*s.host, frameSeconds);
    DesktopDriver* raw = d.get();
    if (!d->stepUntil([raw] { return raw->hall() && Global::instance()->IsLogin(); }, 3000)) {
        std::fprintf(stderr, "bench: the start screen did not lead to the hall\n");
        return nullptr;
    }
    s.driver = std::move(d);
    return s.driver.get();
}

// The benchmarks, then the game ends before the process's statics go (the game's singletons made during
// the runs are among them), then the servers.
inline int runHallBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    HallSession& s = hallSession();
    s.driver.reset();
    s.host.reset();
    s.services.reset();
    s.dir.reset();
    benchmark::Shutdown();
    return 0;
}

}  // namespace deskbench
