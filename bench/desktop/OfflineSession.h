// The desktop game headless at its window's size, brought from the start screen to the offline table for
// the benchmarks, with the user's data kept in a scratch folder.
#pragma once

#include <stdlib.h>

#include <cstdio>

#include "desktop/DesktopDriver.h"
#include "desktop/DesktopHost.h"

namespace deskbench {

// Started once per process (one application per process, as on a phone), frames of frameSeconds of game
// time; null when the game could not reach the offline table.
inline DesktopDriver* offlineTable(float frameSeconds) {
    static DesktopHost* host = nullptr;
    static DesktopDriver* driver = nullptr;
    if (host) return driver;
    char dir[] = "/tmp/ddz_benchXXXXXX";
    if (!mkdtemp(dir)) return nullptr;
    host = new DesktopHost();
    if (!host->start(DesktopOptions::offlineHeadless(dir))) return nullptr;
    srand48(20261227);
    auto* d = new DesktopDriver(*host, frameSeconds);
    d->frames(30);
    if (!d->goOffline(600)) {
        std::fprintf(stderr, "bench: the start screen did not lead to the offline table\n");
        return nullptr;
    }
    driver = d;
    return driver;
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
