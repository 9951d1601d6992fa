// The desktop game's resident memory over 50 offline hands (target: a peak under 150 MB, no growth from
// hand to hand). Prints the figures; exits non-zero when a hand does not end.
#include <cstdio>

#include "bench/desktop/OfflineSession.h"

int main() {
    // 20 frames per second of game time: the same hands in fewer frames; memory does not depend on it.
    DesktopDriver* d = deskbench::offlineTable(0.05f);
    if (!d) return 1;
    long rss = 0, peak = 0;
    deskbench::residentKiB(rss, peak);
    std::printf("offline table entered: rss %.1f MB\n", rss / 1024.0);
    for (int hand = 1; hand <= 50; ++hand) {
        if (!d->playHand(DesktopDriver::Seat::AutoPlay, 60 * 600) || !d->continueHand()) {
            std::fprintf(stderr, "hand %d did not end\n", hand);
            return 1;
        }
        deskbench::residentKiB(rss, peak);
        if (hand == 1 || hand == 10 || hand == 25 || hand == 50)
            std::printf("after hand %2d: rss %.1f MB, peak %.1f MB\n", hand, rss / 1024.0, peak / 1024.0);
    }
    std::printf("peak resident over 50 hands: %.1f MB (target under 150 MB)\n", peak / 1024.0);
    return 0;
}
