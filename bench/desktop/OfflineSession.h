// The desktop game headless at its window's size, brought from the start screen to the offline table for
// the benchmarks, with the user's data kept in a scratch folder.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"

namespace deskbench {

struct OfflineSession {
    std::unique_ptr<DesktopHost> host;
    std::unique_ptr<DesktopDriver> driver;
    bool tried = false;
};

inline OfflineSession& session() {
    static OfflineSession s;
    return s;
}

// Started once per process (one application per process, as on a phone), frames of frameSeconds of game
// time; null when the game could not reach the offline table.
inline DesktopDriver* offlineTable(float frameSeconds) {
    OfflineSession& s = session();
    if (s.tried) return s.driver.get();
    s.tried = true;
    char dir[] = "/tmp/ddz_benchXXXXXX";
    if (!mkdtemp(dir)) return nullptr;
    s.host = std::make_unique<DesktopHost>();
    if (!s.host->start(DesktopOptions::offlineHeadless(dir))) return nullptr;
    srand48(20261227);
    auto d = std::make_unique<DesktopDriver>(*s.host, frameSeconds);
    d->frames(30);
    if (!d->goOffline(600)) {
        std::fprintf(stderr, "bench: the start screen did not lead to the offline table\n");
        return nullptr;
    }
    s.driver = std::move(d);
    return s.driver.get();
}

// The benchmarks, then the game ends as the tests' hosts end theirs: before the process's statics go, which
// the game's singletons made during the hands are among.
inline int runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    session().driver.reset();
    session().host.reset();
    benchmark::Shutdown();
    return 0;
}

// Resident and peak resident memory of this process in KiB, from /proc/self/status.
inline void residentKiB(long& rss, long& peak) {
    rss = peak = -1;
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        std::sscanf(line, "VmRSS: %ld", &rss);
        std::sscanf(line, "VmHWM: %ld", &peak);
    }
    std::fclose(f);
}

}  // namespace deskbench
